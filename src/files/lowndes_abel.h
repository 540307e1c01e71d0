#pragma once
// Lowndes text files and Abel striking files.
namespace tanvo {
struct Program;

void mnuOpenL_Click(Program& p);
void mnuOpenAbel_Click(Program& p);
void mnuExpLowndes_Click(Program& p);

}  // namespace tanvo
