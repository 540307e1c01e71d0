/*
 * Loads a set of twelve bell sounds and sounds single bells as their timers fire. Loading stores
 * two voice indices for each sound, one per stroke, and sounding a bell picks between them by a
 * flag that flips at each blow.
 */
#include "playback/bell_sounds.h"

#include <exception>

#include "core/errors.h"
#include "core/numbers.h"
#include "program/program.h"

namespace tanvo {

void SoundBell(Program& p, int bell)
{
    int bellsInTower = p.SettingsDialog.BellsInTower();
    // Aligns the highest bell with sound 12: with 8 bells, bell 1 takes sound 5 and bell 8 takes
    // sound 12.
    int sound = bell + 12 - bellsInTower;
    bool hand = p.SoundStroke(bell);
    int32_t index = hand ? p.HandSounds(sound) : p.BackSounds(sound);
    // Flipped before the play, so the strokes keep alternating even without a sound control or
    // when the play fails.
    p.SoundStroke(bell) = !hand;
    if (p.ESound1) p.ESound1->PlayStaticSound(index, 0);
}

void LoadSoundSet(Program& p, const std::string& stem)
{
    if (!p.ESound1) return;  // no sound control on this machine: nothing to load
    // A failure partway leaves the sounds before it replaced and the rest as they were.
    for (int i = 1; i <= 12; ++i) {
        p.HandSounds(i) = p.ESound1->CreateStaticSound(p.paths.In(stem + std::to_string(i) + ".wav"));
        // A voice restarts when played again, so the second voice lets one stroke ring on under
        // the next.
        p.BackSounds(i) = p.ESound1->DuplicateStaticSound(p.HandSounds(i));
    }
}

void Timer1_Timer(Program& p, int index)
{
    try {
        SoundBell(p, index);
    } catch (const std::exception& e) {
        // Stop the timer first, or its next tick would report the same fault.
        p.Form1.Timer1(index).SetEnabled(false);
        p.MsgBox("Problem sounding bell " + std::to_string(index) + ": " + core::DescriptionOf(e));
        return;
    }
    // Makes each start of the timer give a single blow.
    p.Form1.Timer1(index).SetEnabled(false);
}

const char* ChosenSoundSet(const forms::OptionButton& handbell, const forms::OptionButton& xylophone)
{
    if (handbell.Value()) return "ding";
    if (xylophone.Value()) return "xylo";
    return "dong";
}

void cmdChooseSound_Click(Program& p)
{
    SoundDialogForm& d = p.SoundDialog;
    try {
        LoadSoundSet(p, ChosenSoundSet(d.optRingDing, d.optRingXyl));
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
