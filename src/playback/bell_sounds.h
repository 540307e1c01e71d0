#pragma once
// Bell sounds while blows are read, and the twelve bell timers.
#include <string>

namespace forms {
class OptionButton;
}

namespace tanvo {
struct Program;

// Sounds bell b by the number of bells in the tower: sound b + 12 - bells,
// the hand or back copy by the bell's SoundStroke, which is then inverted.
// A sound number outside 1 to 12 raises "Subscript out of range".
void SoundBell(Program& p, int bell);
// Loads sound set "ding", "dong" or "xylo" (files <stem>1.wav to <stem>12.wav
// in the program folder) into HandSounds and a duplicate of each into BackSounds.
void LoadSoundSet(Program& p, const std::string& stem);
// The set a dialog's sound buttons choose: "ding" (handbell), "xylo"
// (xylophone), else "dong" (tower bell).
const char* ChosenSoundSet(const forms::OptionButton& handbell, const forms::OptionButton& xylophone);
// Tick of bell timer i: sounds bell i after its sensor-to-strike delay.
void Timer1_Timer(Program& p, int index);

// The sound-choice dialog's "Done": loads the chosen set and hides the dialog.
void cmdChooseSound_Click(Program& p);
void WireSoundDialog(Program& p);

}  // namespace tanvo
