#include "app/settings.h"

#include "app/program.h"

namespace tanvo {

void ReadSettingsFile(Program&) {}
void OKButton_Click(Program& p) { p.SettingsDialog.Hide(); }
void CancelButton_Click(Program& p) { p.SettingsDialog.Hide(); }
void cmdSaveSettings_Click(Program&) {}
void chkBold_Click(Program&) {}
void chkMBI_Click(Program&) {}
void chkSounds_Click(Program&) {}
void mnuSettings_Click(Program& p) { p.SettingsDialog.Show(true); }

void WireSettingsDialog(Program& p)
{
    auto& d = p.SettingsDialog;
    d.OKButton.Click = [&p] { OKButton_Click(p); };
    d.CancelButton.Click = [&p] { CancelButton_Click(p); };
    d.cmdSaveSettings.Click = [&p] { cmdSaveSettings_Click(p); };
    d.chkBold.Click = [&p] { chkBold_Click(p); };
    d.chkMBI.Click = [&p] { chkMBI_Click(p); };
    d.chkSounds.Click = [&p] { chkSounds_Click(p); };
}

}  // namespace tanvo
