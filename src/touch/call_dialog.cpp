/*
 * Builds the call dialog as a fixed-size window centred on its owner: four rows of label and list,
 * Done and Quit below them, and cmdAllow, which starts hidden.
 */
#include "touch/call_dialog.h"

namespace tanvo {

CallDialogForm::CallDialogForm(forms::Platform& platform) : forms::Form(platform, "CallDialog", "Call Options")
{
    Move(0, 0, 4455, 3480);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);
    lblAtRow.Move(240, 120, 3855, 285);
    int top = 540;
    // Each pass moves down 450, so the rows start at 540, 990, 1440 and 1890; the last list ends
    // at 2205, clear of the buttons at 2400.
    for (auto [label, list] : {std::pair{&lblBob, &cmbBob}, {&lblSingle, &cmbSingle}, {&lblNormal, &cmbNormal}, {&lblOther, &cmbOther}}) {
        label->Move(240, top + 30, 855, 285);
        label->SetAlignment(forms::Alignment::Right);
        list->Move(1215, top, 1695, 315);
        top += 450;
    }
    cmdDoneChooseCall.Move(240, 2400, 1215, 375);
    cmdDoneChooseCall.SetDefault(true);
    cmdQuit.Move(1695, 2400, 1215, 375);
    cmdQuit.SetCancel(true);
    cmdAllow.Move(3090, 540, 1095, 375);
    cmdAllow.SetFont(forms::Font{"MS Sans Serif", 9.75, false});
    cmdAllow.SetVisible(false);
}

}  // namespace tanvo
