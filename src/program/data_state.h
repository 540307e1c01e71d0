#pragma once
// The ringing as struck, the blow list of a recording, the undo copy, the
// snapshot of the last complete touch, and the counts that describe them.
#include <array>
#include <cstdint>
#include <string>

#include "core/table.h"

namespace tanvo {

struct BlowRecord {
    char bell = '\0';  // the bell symbol; NUL marks an empty place
    int32_t time = 0;  // ms
    bool Empty() const { return bell == '\0'; }
    bool operator==(const BlowRecord&) const = default;
};

constexpr int kMaxRingingRow = 6502;
constexpr int kMaxFittedRow = kMaxRingingRow;
constexpr int kMaxPlaces = 12;
// As many blows as the rows hold, so that every opened file can be sorted.
constexpr int kDingArraySize = kMaxRingingRow * kMaxPlaces;

struct DataState {
    core::Table2<BlowRecord> RingingData{0, kMaxRingingRow, 1, kMaxPlaces};
    core::Table1<BlowRecord> DingArray{1, kDingArraySize};
    core::Table2<BlowRecord> UndoData{1, kMaxRingingRow, 1, kMaxPlaces};

    core::Table2<BlowRecord> SnapshotRingingData{0, kMaxRingingRow, 1, kMaxPlaces};
    core::Table2<char> SnapshotMethodRows{0, kMaxFittedRow, 1, kMaxPlaces};
    core::Table1<std::string> SnapshotPNList{0, kMaxFittedRow};
    int16_t SnapshotNoOfRows = 0;
    uint8_t SnapshotNoOfBells = 0;
    bool SnapshotMethodKnown = false;
    int32_t SnapshotBlowCount = 0;
    int16_t SnapshotLargeChange = 0;

    uint8_t NoOfBells = 0;
    int16_t NoOfRows = 0;
    int32_t BlowCount = 0;
    uint8_t LowestBell = 0;
    bool LowndesData = false;

    // Stroke state while blows are dealt into rows.
    bool RowParity = true;
    core::Table1<bool> BellStroke{1, kMaxPlaces};
    std::array<uint8_t, 2> NextPlaceCounters{1, 1};  // [0] backstroke, [1] handstroke
    uint8_t& NextPlace(bool stroke) { return NextPlaceCounters[stroke ? 1 : 0]; }
    bool BellMissing = false;
};

}  // namespace tanvo
