#pragma once
// The sound control: a mixer on QAudioSink with every sound decoded once
// into memory.
#include <memory>

#include "forms/sound_control.h"

namespace tanvo::platform {

std::unique_ptr<forms::SoundControl> MakeSoundControl();

}  // namespace tanvo::platform
