#pragma once
// The unevenness of the gaps: how far their spread is beyond that of even
// ringing with the same handstroke gap. It sorts the rows by time and back.
namespace tanvo {
struct Program;

float CalcUnevenness(Program& p);
void mnuGapsSD_Click(Program& p);

}  // namespace tanvo
