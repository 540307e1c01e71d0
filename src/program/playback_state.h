#pragma once
#include <cstdint>

#include "core/table.h"

namespace tanvo {

struct PlaybackState {
    core::Table1<int32_t> HandSounds{1, 12};
    core::Table1<int32_t> BackSounds{1, 12};
    // By bell: the next sensor-driven sound uses HandSounds when set,
    // BackSounds when clear.
    core::Table1<bool> SoundStroke{1, 12};
    bool RingCancelled = false;
};

}  // namespace tanvo
