#pragma once
// The sound-choice dialog: which set the bells sound with.
#include "forms/form.h"

namespace tanvo {
struct Program;

class SoundDialogForm : public forms::Form {
public:
    explicit SoundDialogForm(forms::Platform& platform);
    forms::OptionButton optRingDing{*this, "optRingDing", "   Handbell:"};
    forms::OptionButton optRingDong{*this, "optRingDong", " Tower bell:"};
    forms::OptionButton optRingXyl{*this, "optRingXyl", "  Xylophone:"};
    forms::CommandButton cmdChooseSound{*this, "cmdChooseSound", "Done"};
};

// "Done": loads the chosen set and hides the dialog.
void cmdChooseSound_Click(Program& p);
void WireSoundDialog(Program& p);

}  // namespace tanvo
