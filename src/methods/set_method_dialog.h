#pragma once
// The set-method dialog.
#include "forms/form.h"

namespace tanvo {

class SetMethodDialogForm : public forms::Form {
public:
    explicit SetMethodDialogForm(forms::Platform& platform);
    forms::Label lblStage{*this, "lblStage", "No of bells"};
    forms::ComboBox cmbNoOfChBells{*this, "cmbNoOfChBells", forms::ComboStyle::DropDownCombo};
    // The row at which the method's changes start.
    forms::TextBox txtStartRow{*this, "txtStartRow", "1"};
};

}  // namespace tanvo
