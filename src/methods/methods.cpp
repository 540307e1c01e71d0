/*
 * Defines four of the method commands as empty functions that leave Program untouched.
 */
#include "methods/methods.h"

#include "program/program.h"

namespace tanvo {

void SetSettings(Program&) {}
void mnuDetectMethod_Click(Program&) {}
void mnuSetMethod_Click(Program&) {}
void mnuDiagrams_Click(Program&) {}

}  // namespace tanvo
