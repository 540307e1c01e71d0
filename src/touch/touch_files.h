#pragma once
// The touch-information file beside a data file (the method and the change
// made at every row), and touch collections (titled touches, replayed over
// ringing or drawn).
namespace tanvo {
struct Program;

// Reads the file DataFileName names into the method state. False, with the
// message shown and the method state untouched, when the file cannot be
// read or holds no touch that fits the ringing loaded.
bool LoadTouchInfo(Program& p);
// Writes the method and its rows' changes beside the data file; DataFileName
// becomes the touch-information path.
void SaveTouchInfo(Program& p);
// Data saved without a touch: a touch-information file beside it, written
// for earlier data, is removed, so that no open offers its calls.
void RemoveTouchInfoBeside(Program& p);

void mnuLoadTouch_Click(Program& p);
void mnuSaveTouch_Click(Program& p);

// The touch-selection window: a title chosen, "Run in Diagrams?", Done
// (the replay of the chosen touch) and Quit.
void lstTitles_Click(Program& p);
void chkRunInDiagrams_Click(Program& p);
void cmdDoneTouchSelect_Click(Program& p);
void cmdQuitTouchSelect_Click(Program& p);
void WireTouchDialog(Program& p);

}  // namespace tanvo
