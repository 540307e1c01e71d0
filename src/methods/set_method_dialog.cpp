/*
 * Lays out the set-method dialog as a fixed-size window and sets which controls show at first. The
 * search box, title list and starting-change box begin hidden, and the handlers in set_method.cpp
 * reveal them as the user goes on.
 */
#include "methods/set_method_dialog.h"

namespace tanvo {

SetMethodDialogForm::SetMethodDialogForm(forms::Platform& platform) : forms::Form(platform, "SetMethodDialog", "Set Method")
{
    Move(0, 0, 5040, 3420);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    for (forms::Label* l : {&Label4, &lblMethodName, &lblChooseMethod, &lblChanges}) l->SetAlignment(forms::Alignment::Right);
    Label4.Move(120, 150, 2295, 285);
    cmbNoOfChBells.Move(2520, 120, 855, 315);
    lblMethodName.Move(120, 570, 2295, 285);
    txtMethodSearch.Move(2520, 540, 2295, 315);
    txtMethodSearch.SetVisible(false);
    lblChooseMethod.Move(120, 990, 2295, 285);
    // This height is only a start: the search sets a new one to suit the number of titles found.
    lstChooseMethod.Move(2520, 960, 2295, 300);
    lstChooseMethod.SetVisible(false);
    lblChanges.Move(120, 1410, 2295, 285);
    txtStartRow.Move(2520, 1380, 855, 315);
    ChkStartRounds.Move(120, 1830, 2055, 315);
    ChkStartRounds.SetCaptionLeft(true);
    // Ticked at the start, which agrees with Label5 and TxtStartChange being hidden below;
    // ChkStartRounds_Click keeps the three in step afterwards.
    ChkStartRounds.SetValue(1);
    Label5.Move(2280, 1860, 900, 285);
    Label5.SetVisible(false);
    TxtStartChange.Move(3240, 1830, 1575, 315);
    TxtStartChange.SetVisible(false);
    TxtStartChange.SetToolTip("Enter starting change");
    cmdDoneMethodChoose.Move(120, 2400, 1335, 435);
    cmdQuitDiagrams.Move(1740, 2400, 1455, 435);
    cmdQuitMethodChoose.Move(3480, 2400, 1335, 435);
    cmdQuitMethodChoose.SetCancel(true);
}

}  // namespace tanvo
