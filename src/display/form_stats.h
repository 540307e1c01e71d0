#pragma once
// The statistics window FormStats: the overall figures of the judged rows.
#include "forms/form.h"

namespace tanvo {

class FormStatsForm : public forms::Form {
public:
    explicit FormStatsForm(forms::Platform& platform);
    forms::Label lblStats{*this, "lblStats"};
    forms::Label lblWarning{*this, "lblWarning", "Touch analysis incomplete"};
    forms::CommandButton cmdOK{*this, "cmdOK", "OK"};
};

}  // namespace tanvo
