#include "recording/sensor_tests.h"

#include "app/program.h"

namespace tanvo {

void mnuTestB_Click(Program&) {}
void mnuTestOddness_Click(Program&) {}
void mnuWait_Click(Program&) {}
void tmrTestABell_Timer(Program&) {}

}  // namespace tanvo
