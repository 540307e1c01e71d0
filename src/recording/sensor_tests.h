#pragma once
// Tests of the bell sensors.
namespace tanvo {
struct Program;

void mnuTestB_Click(Program& p);
void mnuTestOddness_Click(Program& p);
void mnuWait_Click(Program& p);
void tmrTestABell_Timer(Program& p);

}  // namespace tanvo
