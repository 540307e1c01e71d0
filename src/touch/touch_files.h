#pragma once
// The touch-information file beside a data file, and touch collections.
namespace tanvo {
struct Program;

void LoadTouchInfo(Program& p);
void SaveTouchInfo(Program& p);
void mnuLoadTouch_Click(Program& p);
void mnuSaveTouch_Click(Program& p);

}  // namespace tanvo
