/*
 * Flags and a blow time for recording, each starting false or zero.
 */
#pragma once
#include <cstdint>

namespace tanvo {

struct RecordingState {
    bool Running = false;
    bool Recording = false;
    bool BlowSeen = false;
    bool TanvoIFB = false;
    bool RecContinuous = false;
    bool RecTouch = false;
    int32_t BlowTime = 0;
};

}  // namespace tanvo
