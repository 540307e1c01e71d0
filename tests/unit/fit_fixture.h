#pragma once
// Rows put straight into the ringing table, as a reader leaves them, for the
// fitting tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/program.h"

namespace tanvo::test {

struct Row {
    std::string bells;
    std::vector<int32_t> times;
};

inline void Load(Program& p, const std::vector<Row>& rows, int32_t offset = 0)
{
    p.NoOfBells = static_cast<uint8_t>(rows.front().bells.size());
    p.BlowCount = 0;
    long r = 1;
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.times.size(); ++i) {
            p.RingingData(r, static_cast<long>(i + 1)) = {row.bells[i], row.times[i] + offset};
            ++p.BlowCount;
        }
        ++r;
    }
    p.NoOfRows = static_cast<int16_t>(rows.size());
}

// Rounds struck evenly: `interval` between blows, `gap` before each handstroke.
inline void LoadEven(Program& p, int bells, int rows, int32_t interval, int32_t gap, int32_t start = 0)
{
    const std::string rounds = std::string("1234567890ET").substr(0, static_cast<size_t>(bells));
    std::vector<Row> data;
    int32_t t = start;
    for (int r = 1; r <= rows; ++r) {
        if (r > 1) t += (r % 2 != 0) ? gap : interval;
        Row row{rounds, {}};
        for (int q = 1; q <= bells; ++q) {
            if (q > 1) t += interval;
            row.times.push_back(t);
        }
        data.push_back(row);
    }
    Load(p, data);
}

inline bool FitControlsEnabled(Program& p)
{
    return p.Form1.VScroll.Enabled() && p.Form1.HScroll.Enabled() && p.Form1.mnuSJ.Enabled() && p.Form1.mnuPrint.Enabled();
}

// A blow as the fit should leave it: the fitted bell and time, and its
// struck and fitted x.
struct ExpectedBlow {
    char bell;
    int32_t time;
    int32_t actual, ideal;
};

// Checks every place of the rows given: the fit's tables as expected, and
// the ringing's times left as struck (relative to the first blow).
inline void ExpectFit(const Program& p, const std::vector<std::vector<ExpectedBlow>>& expected, const std::vector<Row>& struck)
{
    for (size_t r = 0; r < expected.size(); ++r) {
        for (size_t q = 0; q < expected[r].size(); ++q) {
            const ExpectedBlow& b = expected[r][q];
            const long row = static_cast<long>(r + 1), place = static_cast<long>(q + 1);
            SCOPED_TRACE("row " + std::to_string(row) + " place " + std::to_string(place));
            EXPECT_EQ(p.CorrectedData(row, place), (BlowRecord{b.bell, b.time}));
            EXPECT_EQ(p.FittedPositions(row, place), (FittedPosition{b.actual, b.ideal}));
            EXPECT_EQ(p.RingingData(row, place).time, struck[r].times[q]);
        }
    }
}

}  // namespace tanvo::test
