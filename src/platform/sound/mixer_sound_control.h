#pragma once
// The sound control: our own mixer on QAudioSink with every sound decoded
// once into memory, so that a play starts a voice at once.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "forms/sound_control.h"
#include "platform/sound/audio_output.h"
#include "platform/sound/mixer.h"

namespace tanvo::platform {

class MixerSource;

class MixerSoundControl : public forms::SoundControl {
public:
    // Gives the output to play on, or nullptr when there is no device.
    using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

    explicit MixerSoundControl(OutputFactory openOutput);
    ~MixerSoundControl() override;

    void SetWindow(intptr_t handle) override { window_ = handle; }
    // Raises errSoundDevice when there is no output device or it will not
    // start. Once started, further calls do nothing.
    int32_t InitializeSound() override;
    // Raises errFileNotFound or kErrBadSoundFile, naming the file, when the
    // file cannot be read or is not a WAV sound. Every sound set is loaded
    // again for each playback and no sound is released, so a file loaded
    // before and unchanged since shares the samples decoded then.
    int32_t CreateStaticSound(const std::string& path) override;
    // 0 for an unknown index.
    int32_t DuplicateStaticSound(int32_t index) override;
    // An unknown index does nothing. A play before the device has started
    // starts it first (raising errSoundDevice when it cannot). The sound
    // plays once whatever the loop flag.
    int32_t PlayStaticSound(int32_t index, int32_t loop) override;

    // Memory the decoded samples take.
    size_t SoundBytes() const { return mixer_.SampleBytes(); }

private:
    struct Loaded {
        int64_t size;
        int64_t modifiedNs;
        int32_t index;
    };

    OutputFactory openOutput_;
    std::map<std::string, Loaded> loaded_;
    intptr_t window_ = 0;
    Mixer mixer_;
    std::unique_ptr<MixerSource> source_;
    // Declared last: destroyed first, so it stops pulling before the source
    // and the mixer go.
    std::unique_ptr<AudioOutput> output_;
};

// The sound control on the system's default audio output.
std::unique_ptr<forms::SoundControl> MakeSoundControl();

}  // namespace tanvo::platform
