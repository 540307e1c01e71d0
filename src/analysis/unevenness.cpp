#include "analysis/unevenness.h"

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

    const float mean = core::CSng(core::Divide(static_cast<double>(p.AvHG) + t(blows) - t(1), blows));

    // Intervals in place of times; the first blow is taken to follow a
    // handstroke gap of the average size.
    for (long i = blows; i >= 2; --i) t(i) = core::Sub(t(i), t(i - 1));
    t(1) = core::CLng(p.AvHG);

    float sum = 0;
    for (long i = 1; i <= blows; ++i) {
        const double d = t(i) - static_cast<double>(mean);
        sum = core::CSng(sum + d * d / blows);
    }
    const double spread = std::sqrt(static_cast<double>(sum));

    mnuRowSort_Click(p);
    p.Form1.lblSorted.SetCaption(p.MethodName);
    p.DoEvents();

    // A whole pull of 2n intervals holds one handstroke gap.
    const double hg = p.AvHG;
    const double gap = p.AvGap;
    const double pull = 2.0 * n;
    const double u = (gap * (pull - 1) + hg) / pull;
    const double expected = std::sqrt(((u - hg) * (u - hg) + (gap - u) * (gap - u) * (pull - 1)) / pull);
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
