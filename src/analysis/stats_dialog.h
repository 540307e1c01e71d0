#pragma once
// The statistics range dialog StatsDialog: the rows from and to which the
// striking is judged. Hidden, never destroyed, so its boxes keep their text.
#include "forms/form.h"

namespace tanvo {

class StatsDialogForm : public forms::Form {
public:
    explicit StatsDialogForm(forms::Platform& platform);
    forms::Label lblFrom{*this, "lblFrom", "Calculate statistics from row"};
    forms::TextBox txtStatsFrom{*this, "txtStatsFrom", "1"};
    forms::Label lblTo{*this, "lblTo", "to"};
    forms::TextBox txtStatsTo{*this, "txtStatsTo", "End"};
    forms::CommandButton OKButton{*this, "OKButton", "OK"};
    forms::CommandButton cmdQuit{*this, "cmdQuit", "Quit"};
};

// A range box read as a row number: its leading number rounded halves to
// even; beyond the 16-bit range is an overflow.
int16_t StatsBoxRow(const forms::TextBox& box);
// The end box reads "END" in any case: to the end of the data.
bool StatsBoxIsEnd(const forms::TextBox& box);

}  // namespace tanvo
