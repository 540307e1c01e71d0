#pragma once
// The settings file and the settings dialog's handlers.
namespace tanvo {
struct Program;

// Fills the dialog's controls from the settings file, then applies them (OK).
// Raises on a file that is missing, empty, short or holds an impossible delay,
// before any control is touched.
void ReadSettingsFile(Program& p);
void OKButton_Click(Program& p);
// The four values that OK copies from the dialog (Alpha, Beta, the fault
// threshold and the time-out) into the program's own.
void CopySettings(Program& p);
void CancelButton_Click(Program& p);
void cmdSaveSettings_Click(Program& p);
void chkBold_Click(Program& p);
void chkMBI_Click(Program& p);
void chkSounds_Click(Program& p);
void txtAlpha_Validate(Program& p, bool& cancel);
void txtBeta_Validate(Program& p, bool& cancel);
void txtErrorThresh_Validate(Program& p, bool& cancel);
void txtTimeOut_Validate(Program& p, bool& cancel);
void mnuSettings_Click(Program& p);
void WireSettingsDialog(Program& p);

}  // namespace tanvo
