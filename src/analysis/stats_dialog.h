#pragma once
// The statistics range dialog StatsDialog.
#include "forms/form.h"

namespace tanvo {

class StatsDialogForm : public forms::Form {
public:
    explicit StatsDialogForm(forms::Platform& platform);
    forms::Label lblFrom{*this, "lblFrom", "From row"};
    forms::TextBox txtStatsFrom{*this, "txtStatsFrom", "1"};
    forms::Label lblTo{*this, "lblTo", "To row"};
    forms::TextBox txtStatsTo{*this, "txtStatsTo", "End"};
    forms::CommandButton OKButton{*this, "OKButton", "OK"};
    forms::CommandButton CancelButton{*this, "CancelButton", "Cancel"};
};

}  // namespace tanvo
