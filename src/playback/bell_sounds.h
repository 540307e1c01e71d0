#pragma once
// Bell sounds while blows are read, and the twelve bell timers.
namespace tanvo {
struct Program;

void Timer1_Timer(Program& p, int index);

}  // namespace tanvo
