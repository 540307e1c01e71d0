#pragma once
// The sound-choice dialog.
#include "forms/form.h"

namespace tanvo {

class SoundDialogForm : public forms::Form {
public:
    explicit SoundDialogForm(forms::Platform& platform);
    forms::CommandButton cmdChooseSound{*this, "cmdChooseSound", "Done"};
};

}  // namespace tanvo
