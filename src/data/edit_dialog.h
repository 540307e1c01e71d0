/*
 * Declares a window whose controls are public members, so the handlers in editing.cpp read and
 * fill them directly; the class adds no state beyond them.
 */
#pragma once
// The edit dialog: adds or deletes one blow at a place of a row.
#include "forms/form.h"

namespace tanvo {

class EditDialogForm : public forms::Form {
public:
    explicit EditDialogForm(forms::Platform& platform);
    // The form base is built before these members, so each can take *this; the constructor's body
    // runs after them and can place them.
    forms::Label lblRow{*this, "lblRow", "Row Number:"};
    forms::TextBox txtEditRowNo{*this, "txtEditRowNo"};
    forms::Label lblPos{*this, "lblPos", "Position:"};
    forms::ComboBox cmbChoosePos{*this, "cmbChoosePos", forms::ComboStyle::DropDownList};
    forms::Label lblBell{*this, "lblBell", "Bell:"};
    forms::ComboBox cmbChooseBell{*this, "cmbChooseBell", forms::ComboStyle::DropDownCombo};
    forms::Label lblTime{*this, "lblTime", "Time:"};
    forms::TextBox txtEditTime{*this, "txtEditTime"};
    forms::OptionButton optAdd{*this, "optAdd", "Add"};
    forms::OptionButton optDelete{*this, "optDelete", "Delete"};
    forms::CommandButton CancelButton{*this, "CancelButton", "Cancel"};
    forms::CommandButton OKButton{*this, "OKButton", "OK"};
};

}  // namespace tanvo
