#pragma once
// Calls put into the method rows at a row, touch discovery (which follows a
// touch lead by lead and makes its calls here), and the call dialog's
// handlers. Discovery and the calls call each other ("Work out touch"), so
// they share this header.
#include <cstdint>
#include <string>
#include <string_view>

namespace tanvo {
struct Program;

// call: place notation, changes separated by ","; other: "Rounds!", "Go
// again", "Change Method", "Work out touch" or "" for a call. For a call at
// a lead end, row is the lead head: the call replaces the change before it.
// Stedman, Erin and Cloisters: principles, whose calls are placed freely
// rather than at a lead end.
bool IsStedmanLike(std::string_view methodName);

void ImplementCall(Program& p, const std::string& call, const std::string& other, int16_t row);

// Follows the calls of the touch lead by lead once its method is set.
// startRow: the lead-head row to start from as decimal text, "" for the
// method's start.
void DiscoverTouch(Program& p, const std::string& startRow);

void cmdAllow_Click(Program& p);
void cmdDoneChooseCall_Click(Program& p);
void cmdQuit_Click(Program& p);
void WireCallDialog(Program& p);

}  // namespace tanvo
