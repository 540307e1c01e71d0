#pragma once
// The steps both fitting filters share.
#include <cstdint>
#include <limits>
#include <optional>

#include "core/numbers.h"

namespace tanvo {
struct Program;
struct FilterStep;

// Empties the fitted tables, rows 1 to 6500, keeping the struck bells.
void ClearFit(Program& p);
// Makes the times relative to the first blow (outside diagrams mode) over the
// first BlowCount places and sets NoOfRows to the last row holding a blow.
void MakeTimesRelative(Program& p);
// Bell symbols compared as the method comparison does, ignoring case.
bool SameBell(char a, char b);
// A row whose bells are not the method's is judged against the method: the
// method's bells, spaced by AvGap from the row's first fitted time.
void JudgeAgainstMethod(Program& p, long row, int bells);
// A finished fit lets the user scroll, judge and print.
void EnableFitControls(Program& p);
// The first and last rows whose method rows changed since the last complete
// fit (first > last: none).
struct RowSpan {
    long first = std::numeric_limits<long>::max();
    long last = 0;
    bool Empty() const { return first > last; }
};
// A whole fit by the filter begins: its trail (nothing to start from until
// the fit ends), the fitted tables emptied and the times made relative.
// False, told, when the number of bells is none the filters fit.
bool BeginWholeFit(Program& p, bool alphaBeta);
// What the fit fits, once its times and settings are final.
void NoteFitInputs(Program& p);
// Where the filter stands before the row (pull) it starts.
void NoteFilterStep(Program& p, long row, const FilterStep& step);
// The fit reached its end: the method rows it judged against are kept.
void EndTrail(Program& p);
// Where the last complete fit by this filter fitted the times now struck,
// with the same settings (and, after calcHG, the same gap ratio and
// average gap): the method rows changed since. Nothing when the whole fit
// must run.
std::optional<RowSpan> ChangedMethodRows(const Program& p, bool alphaBeta);
// The gap ratio and average gap just measured are the last complete fit's.
bool SameGaps(const Program& p);
// A row back to what ClearFit leaves in it.
void ClearFittedRow(Program& p, long row);

// Rounded as CLng rounds, its overflow included, but kept as a double: the
// fits carry their times from blow to blow without converting them.
inline double RoundedLong(double x)
{
    const double r = core::RoundHalfEven(x);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        core::Raise(core::errOverflow);
    return r;
}

}  // namespace tanvo
