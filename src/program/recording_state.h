#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace tanvo {

// A byte from the port with its arrival on the program's clock.
struct StampedByte {
    uint8_t byte = 0;
    uint32_t arrival = 0;
};

// The own interface box's byte stream: the bytes taken from the port that
// are not yet part of a blow, and the time line its messages continue, so
// that a stray, lost or doubled byte costs at most the blow it touches.
struct BoxStreamState {
    std::deque<StampedByte> pending;
    // A blow has been taken since the interface check: the next must
    // continue its counter.
    bool anchored = false;
    int32_t lastCounter = 0;  // the counter of that blow as received
    uint32_t lastArrival = 0;
    int32_t lastTime = 0;  // its time as given out
    // Added to the counter (modulo 2^24) once the box's counter has
    // restarted within the recording, so that the times run on.
    int32_t offset = 0;
    // Bytes dropped since the interface check.
    int32_t dropped = 0;
};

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
    // Failures met while a bell recording runs that do not stop it, said
    // once at its end so that no message box holds up the next touch.
    std::string HeldNotices;
    BoxStreamState BoxStream;
    // Bytes the port dropped since the interface check, its queue full.
    int64_t InputOverrun = 0;

    // Keyboard recording.
    bool KbdRecording = false;
    // A non-bell key has ended it; keys record nothing until Close.
    bool KbdEnded = false;
    // Keys of the next row, echoed once the current row is complete.
    std::string HeldBackEcho;
    // The clock's time at the last key as received, and whether the
    // recording has passed the clock's 2^31 crossing.
    int32_t KbdLastKeyTime = 0;
    bool KbdClockCrossed = false;
};

}  // namespace tanvo
