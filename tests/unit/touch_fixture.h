#pragma once
// A small touch of rounds struck exactly to the fit: blows 200 ms apart,
// 400 ms before each handstroke row. Tests put known errors on single blows.
#include "data/ringing_data.h"
#include "program/program.h"

namespace tanvo::test {

inline void LoadRounds(Program& p, int bells, int rows)
{
    p.NoOfBells = static_cast<uint8_t>(bells);
    p.NoOfRows = static_cast<int16_t>(rows);
    p.BlowCount = bells * rows;
    int32_t t = 0;
    for (int row = 1; row <= rows; ++row) {
        if (row > 1) t += row % 2 == 1 ? 400 : 200;
        for (int place = 1; place <= bells; ++place) {
            if (place > 1) t += 200;
            p.RingingData(row, place) = BlowRecord{BellSymbol(p, place), t};
            const int32_t x = kLeftMargin + (place - 1) * 200;
            p.FittedPositions(row, place) = FittedPosition{x, x};
            p.CorrectedData(row, place) = p.RingingData(row, place);
        }
    }
    p.FaultThreshold = 50;
    p.StatsStartRow = 1;
    p.StatsEndRow = static_cast<int16_t>(rows);
    p.AvGap = 200;
    p.AvHG = 400;
    p.GapRatio = 2;
    p.Form1.mnuSJ.SetEnabled(true);
}

// The blow of bell (in rounds, at its own place) at row struck e ms off the fit.
inline void SetError(Program& p, int row, int bell, int32_t e)
{
    FittedPosition& fp = p.FittedPositions(row, bell);
    fp.actual = fp.ideal + e;
}

}  // namespace tanvo::test
