#include "platform/sound/mixer_sound_control.h"

namespace tanvo::platform {

std::unique_ptr<forms::SoundControl> MakeSoundControl() { return nullptr; }

}  // namespace tanvo::platform
