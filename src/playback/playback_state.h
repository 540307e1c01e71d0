/*
 * Keeps two tables, each built with the bounds 1 and 12, and two flags that start false.
 */
#pragma once
#include <cstdint>

#include "core/table.h"

namespace tanvo {

struct PlaybackState {
    core::Table1<int32_t> HandSounds{1, 12};
    core::Table1<int32_t> BackSounds{1, 12};
    bool SoundStroke = false;
    bool RingCancelled = false;
};

}  // namespace tanvo
