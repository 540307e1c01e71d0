#pragma once
// The Hawkear filter: a whole pull fitted at a time with fixed gains.
#include <cstdint>

namespace tanvo {
struct Program;

void PrepSFAnalyse(Program& p);
// PrepSFAnalyse after the method rows changed: where the last whole fit
// fitted the same times with the same settings, only the pulls whose method
// rows changed are fitted again, from where the filter stood before them.
// The filter follows the struck times alone, so every figure is the whole
// fit's.
void PrepSFAnalyseChangedMethodRows(Program& p);
void SFAnalyse(Program& p, int32_t start, float interval, float gap);
// Fills the five gain tables (start-up).
void FillHawkearGains(Program& p);

}  // namespace tanvo
