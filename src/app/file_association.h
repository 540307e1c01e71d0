#pragma once
namespace tanvo {
struct Program;

void mnuSetFileAss_Click(Program& p);

}  // namespace tanvo
