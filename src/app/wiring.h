#pragma once
namespace tanvo {
struct Program;

// Connects every form's events to the program's handlers. Called once a
// Program is built: by main and by the tests' harness.
void WireForms(Program& p);

}  // namespace tanvo
