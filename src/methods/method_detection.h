#pragma once
// Working out from the rows as struck which method was rung: the change
// between two rows, where the changes start, a cover bell behind, the lead
// length and one lead's changes. Touch discovery uses them too.
#include <cstdint>
#include <string>

namespace tanvo {
struct Program;

std::string GetChangeNotation(Program& p, int16_t row);
void FindStartRow(Program& p, int16_t row);
bool CheckCover(Program& p);
int16_t FindLeadLength(Program& p, int16_t row, uint8_t stage);
bool GetLeadNotation(Program& p, int16_t row, int16_t count);

}  // namespace tanvo
