#pragma once
// Striking judgments over a range of rows and the per-bell errors.
#include <cstdint>

namespace tanvo {
struct Program;

void mnuSJ_Click(Program& p);
void calcStrikingErrors(Program& p, uint8_t bell);
void cmdCloseFrame_Click(Program& p);

}  // namespace tanvo
