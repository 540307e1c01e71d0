#include "analysis/fit_steps.h"

#include <algorithm>
#include <cctype>

#include "program/program.h"

namespace tanvo {

bool SameBell(char a, char b)
{
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

void ClearFit(Program& p)
{
    // Row 0 is not the fit's: it stays.
    p.FittedPositions.ClearRows(1, kMaxFittedRow);

    // Past the rows written in either table every record is empty, and the
    // bell copied there would be an empty one.
    const core::Table2<BlowRecord>& struck = p.RingingData;
    const long rows = std::min<long>(kMaxFittedRow, struck.UsedRows());
    p.CorrectedData.ClearRows(std::max(rows, 0L) + 1, kMaxFittedRow);
    for (long row = 1; row <= rows; ++row)
        for (int place = 1; place <= kMaxPlaces; ++place) p.CorrectedData(row, place) = {struck(row, place).bell, 0};
}

void MakeTimesRelative(Program& p)
{
    const int32_t first = p.DiagramMode ? 0 : p.RingingData(1, 1).time;
    // A bell count the table cannot hold is walked over the places it has, so
    // that it ends in the wrong-format message rather than past the table.
    const int places = std::clamp<int>(p.NoOfBells, 1, kMaxPlaces);
    int32_t count = 0;
    long row = 1;
    for (;; ++row) {
        bool done = false;
        for (int place = 1; place <= places && !done; ++place) {
            BlowRecord& blow = p.RingingData(row, place);
            blow.time = core::Sub(blow.time, first);
            ++count;
            done = count >= p.BlowCount;
        }
        if (done) break;
    }
    if (!p.DiagramMode) p.NoOfRows = static_cast<int16_t>(p.RingingData(row, 1).Empty() ? row - 1 : row);
}

void JudgeAgainstMethod(Program& p, long row, int bells)
{
    const double scale = p.AvGap;
    for (int place = 1; place <= bells; ++place) {
        p.CorrectedData(row, place) = {p.MethodRows(row, place),
                                       core::CLng(p.CorrectedData(row, 1).time + (place - 1) * scale)};
        const char struck = p.RingingData(row, place).bell;
        for (int q = 1; q <= bells; ++q) {
            if (SameBell(p.MethodRows(row, q), struck)) {
                p.FittedPositions(row, place).ideal = kLeftMargin + core::CLng((q - 1) * scale);
                break;
            }
        }
    }
}

void EnableFitControls(Program& p)
{
    p.Form1.VScroll.SetEnabled(true);
    p.Form1.HScroll.SetEnabled(true);
    p.Form1.mnuSJ.SetEnabled(true);
    p.Form1.mnuPrint.SetEnabled(true);
}

}  // namespace tanvo
