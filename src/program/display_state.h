/*
 * Display switches and sizes that Program inherits.
 */
#pragma once
#include <cstdint>

#include "core/table.h"

namespace tanvo {

struct DisplayState {
    // The bound 12 equals kMaxPlaces but is written out separately.
    core::Table1<bool> ShowBellLine{1, 12};
    bool ShowCorrected = false;
    bool DataReady = false;
    int16_t RowHeight = 0;
    int16_t RowsOnScreen = 0;
    float DiagramFontSize = 12.0f;
    bool AllLinesOn = false;
};

}  // namespace tanvo
