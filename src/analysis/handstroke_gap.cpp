#include "analysis/handstroke_gap.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/numbers.h"
#include "core/text.h"
#include "data/sorting.h"
#include "program/program.h"

namespace tanvo {

namespace {

bool RowComplete(const Program& p, int16_t row, int bells)
{
    for (int place = 1; place <= bells; ++place)
        if (p.RingingData(row, place).Empty()) return false;
    return true;
}

// Rows in the statistics range; a 16-bit count like every row count.
int16_t StatsRowCount(const Program& p)
{
    return core::Add<int16_t>(core::Sub<int16_t>(p.StatsEndRow, p.StatsStartRow), 1);
}

// Striking error of one blow: struck position less fitted position.
long long StrikingError(const Program& p, long row, int place)
{
    const FittedPosition& fp = p.FittedPositions(row, place);
    return static_cast<long long>(fp.actual) - fp.ideal;
}

// A 32-bit float as the program writes it into a message: up to 7
// significant digits, no trailing zeros.
std::string SingleText(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

}  // namespace

void calcHG(Program& p)
{
    try {
        const int n = p.NoOfBells;
        int16_t r = p.NoOfRows;
        if (r < 2) return;

        // The last complete row, taken down to a backstroke so that the range
        // ends on whole pulls. Running out of rows raises subscript out of range.
        while (!RowComplete(p, r, n)) r = core::Sub<int16_t>(r, 1);
        if (r % 2 != 0) r = core::Sub<int16_t>(r, 1);

        int16_t rows;
        if (p.Form1.mnuSJ.Enabled()) {
            if (core::UCase(p.StatsDialog.txtStatsTo.Text()) == "END") p.StatsEndRow = r;
            rows = StatsRowCount(p);
        } else {
            p.StatsEndRow = r;
            rows = r;
        }

        const int16_t gaps = core::CInt(rows / 2.0 - 1);
        if (gaps < 1) return;

        const int16_t start = p.StatsStartRow;
        int32_t gapSum = 0;
        for (int16_t i = 1; i <= gaps; ++i) {
            const int16_t hand = core::Add<int16_t>(start, core::Mul<int16_t>(2, i));
            const int16_t back = core::Sub<int16_t>(hand, 1);
            gapSum = core::Add(gapSum, core::Sub(p.RingingData(hand, 1).time, p.RingingData(back, n).time));
        }
        const int32_t span = core::Sub(p.RingingData(p.StatsEndRow, n).time, p.RingingData(start, 1).time);

        // The other intervals: every interval of the range but the gaps, and
        // the one before the range's first blow is not in it.
        const long long others = static_cast<long long>(n) * rows - gaps - 1;
        const float average =
            core::CSng(core::Divide(static_cast<double>(core::Sub(span, gapSum)), static_cast<double>(others)));

        p.AvHG = core::CSng(static_cast<double>(gapSum) / gaps);
        p.GapRatio = core::CSng(core::Divide(p.AvHG, average));
        if (p.GapRatio > 2.5 || p.GapRatio < 0.8f) p.GapRatio = 2.0f;
        p.AvGap = average;
    } catch (const std::exception& e) {
        p.MsgBox("Error calculating handstroke gap: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

float CalcRMSStriking(Program& p)
{
    try {
        if (StatsRowCount(p) < 2) return 0;
        int32_t sum = 0;
        int32_t count = 0;
        for (long row = p.StatsStartRow; row <= p.StatsEndRow; ++row) {
            for (int place = 1; place <= p.NoOfBells; ++place) {
                const long long e = StrikingError(p, row, place);
                sum = core::Checked<int32_t>(sum + e * e);
                count = core::Add(count, int32_t{1});
            }
        }
        return core::CSng(std::sqrt(core::Divide(sum, count)));
    } catch (const std::exception& e) {
        if (!p.RecContinuous && !p.RecTouch) p.MsgBox("CalcRMSStriking Error: " + core::DescriptionOf(e));
        p.RedrawAllowed = true;
        return -1;
    }
}

float calcRMSStrikingForRow(Program& p, int16_t row)
{
    try {
        int32_t sum = 0;
        for (int place = 1; place <= p.NoOfBells; ++place) {
            const long long e = StrikingError(p, row, place);
            sum = core::Checked<int32_t>(sum + e * e);
        }
        return core::CSng(std::sqrt(core::Divide(sum, p.NoOfBells)));
    } catch (const std::exception& e) {
        p.MsgBox("calcRMSStrikingForRow Error: " + core::DescriptionOf(e));
        return 0;
    }
}

float CalcMeanAbsStriking(Program& p)
{
    try {
        if (StatsRowCount(p) < 2) return 0;
        int32_t sum = 0;
        int32_t count = 0;
        for (long row = p.StatsStartRow; row <= p.StatsEndRow; ++row) {
            for (int place = 1; place <= p.NoOfBells; ++place) {
                sum = core::Checked<int32_t>(sum + std::llabs(StrikingError(p, row, place)));
                count = core::Add(count, int32_t{1});
            }
        }
        return core::CSng(core::Divide(sum, count));
    } catch (const std::exception&) {
        return -1;
    }
}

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
