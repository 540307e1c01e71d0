#pragma once
// The touch-information file beside a data file, and touch collections.
namespace tanvo {
struct Program;

// Whether touch-information files can be read yet. Until they can, no open
// offers to load one: the offer would set the method as known with no rows
// of it.
inline constexpr bool kTouchInfoCanBeRead = false;

void LoadTouchInfo(Program& p);
void SaveTouchInfo(Program& p);
void mnuLoadTouch_Click(Program& p);
void mnuSaveTouch_Click(Program& p);

}  // namespace tanvo
