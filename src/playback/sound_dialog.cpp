#include "playback/sound_dialog.h"

#include <exception>

#include "core/errors.h"
#include "playback/bell_sounds.h"
#include "program/program.h"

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

void cmdChooseSound_Click(Program& p)
{
    SoundDialogForm& d = p.SoundDialog;
    const char* stem = d.optRingDing.Value() ? "ding" : d.optRingXyl.Value() ? "xylo" : "dong";
    try {
        LoadSoundSet(p, stem);
    } catch (const std::exception& e) {
        p.MsgBox("Problem loading bell sounds: " + core::DescriptionOf(e));
    }
    d.Hide();
}

void WireSoundDialog(Program& p)
{
    p.SoundDialog.cmdChooseSound.Click = [&p] { cmdChooseSound_Click(p); };
}

}  // namespace tanvo
