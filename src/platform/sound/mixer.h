#pragma once
// The voices of the sound control and their mixing. Play is called from the
// window's thread, Mix from the audio thread; a mutex keeps them apart (both
// are short).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tanvo::platform {

class Mixer {
public:
    // A new voice for a decoded sound at its own rate; gives its index,
    // 1, 2, ...
    int32_t Add(std::vector<float> stereo, int sampleRate);
    // A second voice sharing the samples of `index`; 0 for an unknown index.
    int32_t Duplicate(int32_t index);
    bool Known(int32_t index) const;
    // Starts the voice from its beginning (restarting it when it sounds).
    // False for an unknown index.
    bool Play(int32_t index);

    // The rate every sound is brought to, now and when added later.
    void SetOutputRate(int rate);
    int OutputRate() const;

    // Bytes held by the distinct sample buffers.
    size_t SampleBytes() const;

    // Fills `frames` stereo frames with the sum of the sounding voices.
    void Mix(float* stereo, size_t frames);

private:
    struct Samples {
        std::vector<float> stereo;
        int rate;
    };
    struct Voice {
        std::shared_ptr<const Samples> samples;
        size_t position = 0;
        bool sounding = false;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int outputRate_ = 0;
};

}  // namespace tanvo::platform
