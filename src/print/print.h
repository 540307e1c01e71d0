#pragma once
namespace tanvo {
struct Program;

void mnuPrint_Click(Program& p);

}  // namespace tanvo
