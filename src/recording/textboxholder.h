#pragma once
// The text window of the reports and of keyboard recording.
#include "forms/form.h"

namespace tanvo {

class TextboxholderForm : public forms::Form {
public:
    explicit TextboxholderForm(forms::Platform& platform);
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton cmdClose{*this, "cmdClose", "Close"};
};

}  // namespace tanvo
