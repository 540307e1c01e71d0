#pragma once
// Calls put into the method rows at a row, and the call dialog's handlers.
#include <cstdint>
#include <string>

namespace tanvo {
struct Program;

// call: place notation, changes separated by ","; other: "Rounds!", "Go
// again", "Change Method", "Work out touch" or "" for a call. For a call at
// a lead end, row is the lead head: the call replaces the change before it.
void ImplementCall(Program& p, const std::string& call, const std::string& other, int16_t row);

void cmdAllow_Click(Program& p);
void cmdDoneChooseCall_Click(Program& p);
void cmdQuit_Click(Program& p);
void WireCallDialog(Program& p);

}  // namespace tanvo
