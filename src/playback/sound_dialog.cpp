/*
 * Lays out a small fixed dialog with three bell sounds in a column, 420 apart, above one button.
 * One sound is chosen at the start, so the dialog opens with an answer.
 */
#include "playback/sound_dialog.h"

namespace tanvo {

SoundDialogForm::SoundDialogForm(forms::Platform& platform) : forms::Form(platform, "SoundDialog", "Choose Sound")
{
    Move(0, 0, 3300, 2700);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);
    optRingDing.Move(360, 240, 1815, 375);
    optRingDong.Move(360, 660, 1815, 375);
    optRingXyl.Move(360, 1080, 1815, 375);
    optRingDong.SetValue(true);
    cmdChooseSound.Move(1000, 1680, 1215, 375);
    cmdChooseSound.SetDefault(true);
}

}  // namespace tanvo
