#include "analysis/hawkear.h"

#include "app/program.h"

namespace tanvo {

void PrepSFAnalyse(Program&) {}
void SFAnalyse(Program&, int32_t, float, float) {}
void FillHawkearGains(Program&) {}

}  // namespace tanvo
