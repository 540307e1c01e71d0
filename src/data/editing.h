#pragma once
// The Edit menu's checks, deletes and Undo, and the edit dialog's handlers.
namespace tanvo {
struct Program;

void mnuCheckMissing_Click(Program& p);
void mnuCheckDouble_Click(Program& p);
void mnuDelete_Click(Program& p);
void mnuDeleteTo_Click(Program& p);
// Puts back the undo copy taken before the last destructive edit.
void mnuUndo_Click(Program& p);

// The edit dialog: the blow shown for a chosen position, OK (add or delete
// one blow) and Cancel. The undo copy is taken by whoever opens the dialog.
void EditDialog_cmbChoosePos_Click(Program& p);
void EditDialog_OKButton_Click(Program& p);
void EditDialog_CancelButton_Click(Program& p);
void WireEditDialog(Program& p);

}  // namespace tanvo
