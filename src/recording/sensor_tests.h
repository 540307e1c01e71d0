#pragma once
// Tests of the bell sensors.
namespace tanvo {
struct Program;

void mnuTestB_Click(Program& p);
void mnuTestOddness_Click(Program& p);
void mnuWait_Click(Program& p);
void tmrTestABell_Timer(Program& p);
// Writes the text window's text to the pulse listing, pulses.txt in the
// program folder.
void SavePulses(Program& p);

}  // namespace tanvo
