#pragma once
// The handstroke gap, the average gap and the striking figures of a fit.
#include <cstdint>

namespace tanvo {
struct Program;

void calcHG(Program& p);
// Rows in the statistics range; a 16-bit count like every row count.
int16_t StatsRowCount(const Program& p);
float CalcRMSStriking(Program& p);
float calcRMSStrikingForRow(Program& p, int16_t row);
float CalcMeanAbsStriking(Program& p);

}  // namespace tanvo
