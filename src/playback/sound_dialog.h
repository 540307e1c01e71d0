#pragma once
// The sound-choice dialog: which set the bells sound with.
#include "forms/form.h"

namespace tanvo {

class SoundDialogForm : public forms::Form {
public:
    explicit SoundDialogForm(forms::Platform& platform);
    forms::OptionButton optRingDing{*this, "optRingDing", "   Handbell:"};
    forms::OptionButton optRingDong{*this, "optRingDong", " Tower bell:"};
    forms::OptionButton optRingXyl{*this, "optRingXyl", "  Xylophone:"};
    forms::CommandButton cmdChooseSound{*this, "cmdChooseSound", "Done"};
};

}  // namespace tanvo
