/*
 * Lays out the touch-selection window when the form is built: a fixed dialog centred on its owner,
 * with the titles on top, the diagram option and start row below them, and the buttons at the
 * foot.
 */
#include "touch/touch_dialog.h"

namespace tanvo {

TouchDialogForm::TouchDialogForm(forms::Platform& platform) : forms::Form(platform, "TouchDialog", "Select touch")
{
    Move(0, 0, 4680, 4020);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);
    lstTitles.Move(120, 120, 4335, 1815);
    chkRunInDiagrams.Move(120, 2100, 2295, 315);
    lblChanges.Move(120, 2580, 2295, 285);
    lblChanges.SetAlignment(forms::Alignment::Right);
    txtStartRow.Move(2520, 2550, 855, 315);
    cmdDoneTouchSelect.Move(120, 3060, 1335, 435);
    cmdDoneTouchSelect.SetDefault(true);
    // Done starts disabled, so being the default button has no effect until it is enabled.
    cmdDoneTouchSelect.SetEnabled(false);
    cmdQuit.Move(3120, 3060, 1335, 435);
    cmdQuit.SetCancel(true);
}

}  // namespace tanvo
