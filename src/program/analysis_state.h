#pragma once
// The fit and the figures measured from it.
#include <cstdint>
#include <vector>

#include "core/table.h"
#include "program/data_state.h"

namespace tanvo {

struct FittedPosition {
    int32_t actual = 0;  // x where the bell struck
    int32_t ideal = 0;   // x where the fit puts it
    bool operator==(const FittedPosition&) const = default;
};

constexpr int kLeftMargin = 850;

// Where a filter stood before a row (alpha-beta) or a pull (Hawkear): the
// fitted time carried on (the pull's start), the interval and the gap.
struct FilterStep {
    double time = 0;
    float interval = 0;
    double gap = 0;
};

// The last fit that ran to its end, as far as a refit after a call needs
// it: what it fitted, the method rows it judged against and where the
// filter stood before each row. A filter's steps follow the struck times
// alone, so while those and the settings stay, a refit can start at the
// first method row that changed.
struct FitTrail {
    bool complete = false;
    bool alphaBeta = false;
    float alpha = 0, beta = 0, gapRatio = 0, avGap = 0;
    uint8_t bells = 0;
    int16_t rows = 0;
    int32_t blows = 0;
    bool methodKnown = false;
    bool diagramMode = false;
    core::Table2<BlowRecord> ringing{0, kMaxRingingRow, 1, kMaxPlaces};
    core::Table2<char> methodRows{0, kMaxFittedRow, 1, kMaxPlaces};
    std::vector<FilterStep> before;  // by row: alpha-beta from row 2, Hawkear at each pull's handstroke
    long reached = 0;                // the last row (pull) the filter started
};

struct AnalysisState {
    core::Table2<FittedPosition> FittedPositions{0, kMaxFittedRow, 1, kMaxPlaces};
    core::Table2<BlowRecord> CorrectedData{0, kMaxFittedRow, 1, kMaxPlaces};
    int16_t StatsStartRow = 1;
    int16_t StatsEndRow = 0;
    float AvHG = 0;
    float AvGap = 0;
    float GapRatio = 0;
    FitTrail LastFit;

    // Copied from the settings dialog by its OK.
    float Alpha = 0;
    float Beta = 0;
    uint8_t FaultThreshold = 0;
    int16_t TimeOutMs = 0;

    // Gains of the Hawkear filter, [row 1..3][blow 1..2n].
    core::Table2<float> HawkearGains4{1, 3, 1, 8};
    core::Table2<float> HawkearGains6{1, 3, 1, 12};
    core::Table2<float> HawkearGains8{1, 3, 1, 16};
    core::Table2<float> HawkearGains10{1, 3, 1, 20};
    core::Table2<float> HawkearGains12{1, 3, 1, 24};

    bool SJMode = false;
    bool StatsCancelled = false;

    // The bell last analysed by calcStrikingErrors: fault counts (each blow
    // counts its error in whole thresholds), faulty blows and RMS error (ms).
    int32_t LateHandFaults = 0;
    int32_t LateBackFaults = 0;
    int32_t EarlyHandFaults = 0;
    int32_t EarlyBackFaults = 0;
    int32_t FaultyBlows = 0;
    float BellRMS = 0;
    // FaultyBlows summed over the bells by DrawStatsFrame.
    int32_t TotalFaults = 0;
};

}  // namespace tanvo
