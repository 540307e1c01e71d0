#include "touch/calls.h"

#include "program/program.h"

namespace tanvo {

void ImplementCall(Program&, const std::string&, const std::string&, int16_t) {}

}  // namespace tanvo
