/*
 * Measures the rhythm of the ringing from the struck times, and the size of the striking errors
 * from a finished fit. calcHG is called by the filters and turns the pauses before handstrokes
 * into AvHG, GapRatio and AvGap, which set the filters' starting gap and the spacing of rows
 * judged against the method. The other figures read FittedPositions, so they need a fit first, and
 * they cover the range StatsStartRow to StatsEndRow or a single row.
 */
#include "analysis/handstroke_gap.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/stats_dialog.h"
#include "core/numbers.h"
#include "program/program.h"

namespace tanvo {

namespace {

bool RowComplete(const Program& p, int16_t row, int bells)
{
    for (int place = 1; place <= bells; ++place)
        if (p.RingingData(row, place).Empty()) return false;
    return true;
}

// Striking error of one blow: struck position less fitted position.
long long StrikingError(const Program& p, long row, int place)
{
    const FittedPosition& fp = p.FittedPositions(row, place);
    return static_cast<long long>(fp.actual) - fp.ideal;
}

}  // namespace

int16_t StatsRowCount(const Program& p)
{
    return core::Add<int16_t>(core::Sub<int16_t>(p.StatsEndRow, p.StatsStartRow), 1);
}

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
        // Once a fit has enabled mnuSJ the range belongs to the dialog: an end box reading End
        // follows the data, while a number keeps the StatsEndRow already set. Before that the
        // range runs to the last whole pull.
        if (p.Form1.mnuSJ.Enabled()) {
            if (StatsBoxIsEnd(p.StatsDialog.txtStatsTo)) p.StatsEndRow = r;
            rows = StatsRowCount(p);
        } else {
            p.StatsEndRow = r;
            rows = r;
        }

        // Ten rows are five whole pulls with 4 gaps between them; two rows have none, and the
        // earlier figures then stay.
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
        // Six bells over 10 rows have 60 - 4 - 1 = 55 such intervals; a span of 12600 with gaps
        // totalling 1600 gives an average of 200, and 400 / 200 makes the ratio 2.
        const float average =
            core::CSng(core::Divide(static_cast<double>(core::Sub(span, gapSum)), static_cast<double>(others)));

        p.AvHG = core::CSng(static_cast<double>(gapSum) / gaps);
        p.GapRatio = core::CSng(core::Divide(p.AvHG, average));
        // A ratio outside 0.8 to 2.5 is replaced by 2, while AvHG keeps the measured gap.
        if (p.GapRatio > 2.5 || p.GapRatio < 0.8f) p.GapRatio = 2.0f;
        p.AvGap = average;
    } catch (const std::exception& e) {
        p.MsgBox("Error calculating handstroke gap: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

// Errors of 30 and -40 give sqrt(2500 / 2), about 35.4. Zero also stands for a range under two
// rows, and -1 for a failure such as a sum of squares past 32 bits.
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

// Unlike the range figure, a failure here returns 0 after its message.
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

// Errors of 30 and -40 average 35, since their signs are dropped; a failure gives -1 with no
// message.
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

}  // namespace tanvo
