#pragma once
// The handstroke gap, the average gap and the striking figures of a fit.
#include <cstdint>

namespace tanvo {
struct Program;

void calcHG(Program& p);
float CalcRMSStriking(Program& p);
float calcRMSStrikingForRow(Program& p, int16_t row);
float CalcUnevenness(Program& p);
float CalcMeanAbsStriking(Program& p);
void mnuGapsSD_Click(Program& p);

}  // namespace tanvo
