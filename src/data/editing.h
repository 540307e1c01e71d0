#pragma once
// The Edit menu's checks and deletes.
namespace tanvo {
struct Program;

void mnuCheckMissing_Click(Program& p);
void mnuCheckDouble_Click(Program& p);
void mnuDelete_Click(Program& p);
void mnuDeleteTo_Click(Program& p);

}  // namespace tanvo
