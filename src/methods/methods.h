#pragma once
// The method commands: Set method..., Diagrams... and Auto-detect method,
// and the set-method dialog's handlers.
#include "methods/row_generation.h"

namespace tanvo {
struct Program;
class SetMethodDialogForm;

void mnuSetMethod_Click(Program& p);
void mnuDiagrams_Click(Program& p);
void mnuDetectMethod_Click(Program& p);

// The set-method dialog's Done, also run as a procedure by detection, touch
// discovery and the touch replay once they have filled the dialog's boxes.
// False when the method was not set (refused, not found or failed: the
// message has been shown).
bool cmdDoneMethodChoose_Click(Program& p);
void cmbNoOfChBells_Click(Program& p);
void txtMethodSearch_KeyPress(Program& p, int16_t& keyAscii);
void lstChooseMethod_MouseDown(Program& p);
void ChkStartRounds_Click(Program& p);
void cmdQuitMethodChoose_Click(Program& p);
void cmdQuitDiagrams_Click(Program& p);
void WireSetMethodDialog(Program& p);
// The main window's label shows the method in force.
void ShowMethodName(Program& p);
// Empties the set-method dialog's title list: Done waits for a title chosen.
void ClearMethodTitles(SetMethodDialogForm& d);

}  // namespace tanvo
