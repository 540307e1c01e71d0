#include "playback/sound_dialog.h"

namespace tanvo {

SoundDialogForm::SoundDialogForm(forms::Platform& platform) : forms::Form(platform, "SoundDialog", "Bell sounds")
{
    Move(0, 0, 4000, 3000);
    cmdChooseSound.Move(1400, 2200, 1215, 375);
}

}  // namespace tanvo
