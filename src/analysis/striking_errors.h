#pragma once
// The striking errors of one bell over the statistics range, shown in the
// striking errors frame (unless a recording, the judgments or printing is
// collecting them).
#include <cstdint>

namespace tanvo {
struct Program;

void calcStrikingErrors(Program& p, uint8_t bell);
// The frame's Close button.
void cmdCloseFrame_Click(Program& p);

}  // namespace tanvo
