#pragma once
// The statistics window FormStats.
#include "forms/form.h"

namespace tanvo {

class FormStatsForm : public forms::Form {
public:
    explicit FormStatsForm(forms::Platform& platform);
    forms::CommandButton cmdOK{*this, "cmdOK", "OK"};
};

}  // namespace tanvo
