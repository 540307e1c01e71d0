#pragma once
// Where the mixed sound goes: the system's audio output on QAudioSink, or a
// test's memory.
#include <QAudioDevice>
#include <QAudioFormat>
#include <memory>

class QIODevice;

namespace tanvo::platform {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The format the output takes: Int16, Int32 or Float samples, any rate,
    // one or more channels.
    virtual QAudioFormat Format() const = 0;
    // Starts pulling sound from the source, which stays alive until the
    // output is destroyed. False when the device will not start.
    virtual bool Start(QIODevice* source) = 0;
    // The source has new sound (a voice started): take it now rather than
    // at the next top-up. Safe from any thread.
    virtual void Wake() {}
};

// How far ahead of the loudspeaker the sound is mixed: short, since a bell
// must sound as it is struck, yet long enough not to break up when the
// machine is busy (the pump tops it up every 5 ms).
inline constexpr int kOutputBufferMs = 15;

// An output on the given device; nullptr for a null device.
std::unique_ptr<AudioOutput> OpenAudioOutput(const QAudioDevice& device);
// An output on the system's default device; nullptr when there is none.
std::unique_ptr<AudioOutput> OpenDefaultAudioOutput();

}  // namespace tanvo::platform
