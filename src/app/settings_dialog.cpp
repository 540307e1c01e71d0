/*
 * Builds the settings dialog's layout from the top down with one running height, y, so a row added
 * near the top pushes down what follows it. The outer size is a fixed number and does not follow
 * y. Six rows of 420 from 240 put the frame at 2760, the check boxes at 3495 and the buttons at
 * 5595, ending at 5970 of the 6690.
 */
#include "app/settings_dialog.h"

#include "core/numbers.h"

namespace tanvo {

SettingsDialogForm::SettingsDialogForm(forms::Platform& platform)
    : forms::Form(platform, "SettingsDialog", "Settings Options")
{
    // Outer size: the buttons' bottom edge plus a margin, the title bar and the borders.
    Move(0, 0, 6240, 6690);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);

    const int labelLeft = 240, fieldLeft = 3960, fieldWidth = 1215, rowHeight = 420;
    int y = 240;
    auto row = [&](forms::Label& label, forms::Control& field, int width) {
        label.Move(labelLeft, y + 30, 3600, 285);
        field.Move(fieldLeft, y, width, 315);
        y += rowHeight;
    };
    row(lblCOMport, cmbCOMport, 1575);
    row(lblAlpha, txtAlpha, fieldWidth);
    row(lblBeta, txtBeta, fieldWidth);
    row(lblErrorThresh, txtErrorThresh, 735);
    // The unit label shares the threshold's row, so it takes its height from the box just placed;
    // y has already moved on.
    lblMs.Move(fieldLeft + 800, txtErrorThresh.Top() + 30, 400, 285);
    row(lblTimeOut, txtTimeOut, fieldWidth);
    row(lblBellsInTower, txtBellsInTower, fieldWidth);

    fraAlgorithm.Move(labelLeft, y, 5655, 615);
    optAB.SetContainer(&fraAlgorithm);
    optAB.Move(240, 240, 1815, 285);
    optKF.SetContainer(&fraAlgorithm);
    optKF.Move(2520, 240, 1815, 285);
    optAB.SetValue(true);
    y += 735;

    for (forms::CheckBox* c : {&chkShowGraphics, &chkBold, &chkSounds, &chkDelay, &chkMBI, &chkTanvoMBI}) {
        c->Move(labelLeft, y, 4215, 315);
        c->SetCaptionLeft(true);
        y += 330;
    }
    y += 120;
    OKButton.Move(labelLeft, y, 1215, 375);
    OKButton.SetDefault(true);
    CancelButton.Move(labelLeft + 1455, y, 1215, 375);
    CancelButton.SetCancel(true);
    cmdSaveSettings.Move(labelLeft + 2910, y, 1215, 375);
}

// Text with no leading number counts as 0, and "300" raises an overflow instead of wrapping.
uint8_t SettingsDialogForm::BellsInTower() const { return core::CByte(core::Val(txtBellsInTower.Text())); }

}  // namespace tanvo
