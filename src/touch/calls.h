#pragma once
// Calls put into the method rows at a row.
#include <cstdint>
#include <string>

namespace tanvo {
struct Program;

void ImplementCall(Program& p, const std::string& call, const std::string& other, int16_t row);

}  // namespace tanvo
