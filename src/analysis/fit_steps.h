#pragma once
// The steps both fitting filters share.
#include <cstdint>
#include <limits>

#include "core/numbers.h"

namespace tanvo {
struct Program;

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
