#pragma once
// The call dialog: the calls of the method (filled when a method is set up)
// and the other choices, from which a call at a row is picked.
#include "forms/form.h"

namespace tanvo {

class CallDialogForm : public forms::Form {
public:
    explicit CallDialogForm(forms::Platform& platform);
    forms::Label lblAtRow{*this, "lblAtRow", "Call at row "};
    forms::Label lblBob{*this, "lblBob", "Bob"};
    forms::ComboBox cmbBob{*this, "cmbBob"};
    forms::Label lblSingle{*this, "lblSingle", "Single"};
    forms::ComboBox cmbSingle{*this, "cmbSingle"};
    forms::Label lblNormal{*this, "lblNormal", "Normal"};
    forms::ComboBox cmbNormal{*this, "cmbNormal"};
    forms::Label lblOther{*this, "lblOther", "Other"};
    forms::ComboBox cmbOther{*this, "cmbOther"};
    forms::CommandButton cmdDoneChooseCall{*this, "cmdDoneChooseCall", "Done"};
    forms::CommandButton cmdQuit{*this, "cmdQuit", "Quit"};
    // Lets a call be made at a row that is no lead end.
    forms::CommandButton cmdAllow{*this, "cmdAllow", "ALLOW"};
};

}  // namespace tanvo
