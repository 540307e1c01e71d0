#pragma once
#include <cstdint>
#include <string>

namespace tanvo {

struct RecordingState {
    bool Running = false;
    bool Recording = false;
    bool BlowSeen = false;
    bool TanvoIFB = false;
    bool RecContinuous = false;
    bool RecTouch = false;
    int32_t BlowTime = 0;
    // The sensor wait failed in a way that would repeat at every call (the
    // port closed or unreadable): the loops that poll it stop.
    bool SensorWaitFailed = false;
    // What that failure was, held while a bell recording runs: the recording
    // reports it once, with what became of the touch.
    std::string SensorProblem;

    // Keyboard recording.
    bool KbdRecording = false;
    // A non-bell key has ended it; keys record nothing until Close.
    bool KbdEnded = false;
    // Keys of the next row, echoed once the current row is complete.
    std::string HeldBackEcho;
};

}  // namespace tanvo
