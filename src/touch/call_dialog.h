#pragma once
// The call dialog.
#include "forms/form.h"

namespace tanvo {

class CallDialogForm : public forms::Form {
public:
    explicit CallDialogForm(forms::Platform& platform);
    forms::Label lblAtRow{*this, "lblAtRow"};
    forms::ComboBox cmbBob{*this, "cmbBob"};
    forms::ComboBox cmbSingle{*this, "cmbSingle"};
    forms::ComboBox cmbNormal{*this, "cmbNormal"};
    forms::ComboBox cmbOther{*this, "cmbOther"};
    forms::CommandButton cmdAllow{*this, "cmdAllow", "ALLOW"};
};

}  // namespace tanvo
