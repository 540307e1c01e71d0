#pragma once
// The settings file and the settings dialog's handlers.
namespace tanvo {
struct Program;

void ReadSettingsFile(Program& p);
void OKButton_Click(Program& p);
void CancelButton_Click(Program& p);
void cmdSaveSettings_Click(Program& p);
void chkBold_Click(Program& p);
void chkMBI_Click(Program& p);
void chkSounds_Click(Program& p);
void mnuSettings_Click(Program& p);
void WireSettingsDialog(Program& p);

}  // namespace tanvo
