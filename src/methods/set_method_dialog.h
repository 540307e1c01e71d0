#pragma once
// The set-method dialog: the stage, the method's title found by typing, the
// row at which its changes start and the row they start from.
#include "forms/form.h"

namespace tanvo {

class SetMethodDialogForm : public forms::Form {
public:
    explicit SetMethodDialogForm(forms::Platform& platform);
    forms::Label Label4{*this, "Label4", "Number of bells changing"};
    forms::ComboBox cmbNoOfChBells{*this, "cmbNoOfChBells", forms::ComboStyle::DropDownCombo};
    forms::Label lblMethodName{*this, "lblMethodName", "Method Name"};
    forms::TextBox txtMethodSearch{*this, "txtMethodSearch", "Start typing method name"};
    forms::Label lblChooseMethod{*this, "lblChooseMethod", "Choose method"};
    forms::Label lblChanges{*this, "lblChanges", "Changes start at row..."};
    // The row at which the method's changes start.
    forms::TextBox txtStartRow{*this, "txtStartRow"};
    forms::CheckBox ChkStartRounds{*this, "ChkStartRounds", "Start from rounds?"};
    forms::Label Label5{*this, "Label5", "Start with:"};
    forms::TextBox TxtStartChange{*this, "TxtStartChange"};
    forms::CommandButton cmdDoneMethodChoose{*this, "cmdDoneMethodChoose", "Done"};
    forms::CommandButton cmdQuitDiagrams{*this, "cmdQuitDiagrams", "Quit Diagrams"};
    forms::CommandButton cmdQuitMethodChoose{*this, "cmdQuitMethodChoose", "Quit"};
    // Last, so that it lies over the controls below it as it grows.
    forms::ListBox lstChooseMethod{*this, "lstChooseMethod"};
};

}  // namespace tanvo
