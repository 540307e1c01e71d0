#pragma once
// Lowndes text files and Abel striking files.
#include <cstdint>
#include <string>

namespace tanvo {
struct Program;

void mnuOpenL_Click(Program& p);
void mnuOpenAbel_Click(Program& p);
void mnuExpLowndes_Click(Program& p);

// One hexadecimal digit, upper case, for 0 to 15; empty for anything else.
std::string HexDigit(uint8_t n);

}  // namespace tanvo
