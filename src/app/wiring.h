#pragma once
namespace tanvo {
struct Program;

// Connects every form's events to the program's handlers.
void WireForms(Program& p);

}  // namespace tanvo
