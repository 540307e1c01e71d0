#pragma once
// The Hawkear filter: a whole pull fitted at a time with fixed gains.
#include <cstdint>

namespace tanvo {
struct Program;

void PrepSFAnalyse(Program& p);
void SFAnalyse(Program& p, int32_t start, float interval, float gap);
// Fills the five gain tables (start-up).
void FillHawkearGains(Program& p);

}  // namespace tanvo
