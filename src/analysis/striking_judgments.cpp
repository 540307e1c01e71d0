#include "analysis/striking_judgments.h"

#include "app/program.h"

namespace tanvo {

void mnuSJ_Click(Program&) {}
void calcStrikingErrors(Program&, uint8_t) {}
void cmdCloseFrame_Click(Program&) {}

}  // namespace tanvo
