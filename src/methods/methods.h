#pragma once
// Method state reset, setting a method, diagrams and detection.
namespace tanvo {
struct Program;

// Forgets the method and touch.
void SetSettings(Program& p);
void mnuDetectMethod_Click(Program& p);
void mnuSetMethod_Click(Program& p);
void mnuDiagrams_Click(Program& p);

}  // namespace tanvo
