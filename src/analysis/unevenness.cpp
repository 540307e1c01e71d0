#include "analysis/unevenness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/handstroke_gap.h"
#include "core/numbers.h"
#include "data/sorting.h"
#include "program/program.h"

namespace tanvo {

namespace {

// A 32-bit float as the program writes it into a message: up to 7
// significant digits, no trailing zeros.
std::string SingleText(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

// The mean square deviation from mean of values whose mean is meanOfValues
// and whose squares' mean is meanOfSquares.
double SpreadSquared(double meanOfSquares, double meanOfValues, double mean)
{
    return std::max(0.0, meanOfSquares - 2 * mean * meanOfValues + mean * mean);
}

}  // namespace

float CalcUnevenness(Program& p)
{
    const int n = p.NoOfBells;
    mnuSort_Click(p);

    const int16_t rows = StatsRowCount(p);
    if (rows < 3) return 0;

    // Counted in 32 bits: a peal of Major alone has 40,320 blows.
    const int32_t blows = core::Mul<int32_t>(n, rows);
    core::Table1<int32_t> t(1, blows);
    long k = 1;
    for (long row = p.StatsStartRow; row <= p.StatsEndRow; ++row)
        for (int place = 1; place <= n; ++place) t(k++) = p.RingingData(row, place).time;

    // The spread is worked from the sums of the intervals and of their
    // squares, each divided once, in the same steps as the spread that the
    // averages give below: for even ringing the two fractions are equal, so
    // the two spreads are equal to the last bit and the unevenness is 0.
    const double mean = core::Divide(static_cast<double>(p.AvHG) + t(blows) - t(1), blows);

    // Intervals in place of times; the first blow is taken to follow a
    // handstroke gap of the average size.
    for (long i = blows; i >= 2; --i) t(i) = core::Sub(t(i), t(i - 1));
    t(1) = core::CLng(p.AvHG);

    double sum = 0, squares = 0;
    for (long i = 1; i <= blows; ++i) {
        sum += t(i);
        squares += static_cast<double>(t(i)) * t(i);
    }
    const double spread = std::sqrt(SpreadSquared(squares / blows, sum / blows, mean));

    mnuRowSort_Click(p);
    p.Form1.lblSorted.SetCaption(p.MethodName);
    p.DoEvents();

    // A whole pull of 2n intervals holds one handstroke gap.
    const double hg = p.AvHG;
    const double gap = p.AvGap;
    const double pull = 2.0 * n;
    const double u = (gap * (pull - 1) + hg) / pull;
    const double expected = std::sqrt(SpreadSquared((gap * gap * (pull - 1) + hg * hg) / pull, u, u));
    return core::CSng(spread - expected);
}

void mnuGapsSD_Click(Program& p)
{
    try {
        calcHG(p);
        const float unevenness = CalcUnevenness(p);
        p.MsgBox("Gaps SD is " + SingleText(unevenness));
    } catch (const std::exception& e) {
        p.MsgBox("Gaps SD Error: " + core::DescriptionOf(e));
    }
}

}  // namespace tanvo
