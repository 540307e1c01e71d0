#pragma once
// Recording from the bells and from the keyboard.
namespace tanvo {
struct Program;

void mnuRecC_Click(Program& p);
void mnuRecB_Click(Program& p);
void mnuRecK_Click(Program& p);

}  // namespace tanvo
