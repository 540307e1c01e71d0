#include "analysis/handstroke_gap.h"

#include "app/program.h"

namespace tanvo {

void calcHG(Program&) {}
float CalcRMSStriking(Program&) { return 0; }
float calcRMSStrikingForRow(Program&, int16_t) { return 0; }
float CalcUnevenness(Program&) { return 0; }
float CalcMeanAbsStriking(Program&) { return 0; }
void mnuGapsSD_Click(Program&) {}

}  // namespace tanvo
