#pragma once
// The call dialog: the calls of the method (filled when a method is set up)
// and the other choices, from which a call at a row is picked.
#include <string>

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

// A call list's item, "" past its end: most methods have one bob and one
// single, some none.
inline std::string CallListItem(const forms::ComboBox& list, int index)
{
    return index < list.ListCount() ? list.List(index) : std::string();
}

}  // namespace tanvo
