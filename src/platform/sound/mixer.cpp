/*
 * Mixes any number of sounds into one stereo stream. Voices sit in a list that grows and does not
 * shrink, so an index, which is the list position plus one, keeps its meaning. Starting a voice
 * just rewinds and flags it; the next mixing pass adds its samples and moves it on. Voices may
 * share a sample buffer, and a rate change swaps buffers rather than altering them.
 */
#include "platform/sound/mixer.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/sound/wav_reader.h"

namespace tanvo::platform {

int32_t Mixer::Add(std::vector<float> stereo, int sampleRate)
{
    // Resampled before taking the lock: the audio thread must not wait on it.
    const int rate = OutputRate();
    auto samples = std::make_shared<Samples>();
    if (rate > 0 && rate != sampleRate) {
        samples->stereo = ResampleStereo(stereo, sampleRate, rate);
        samples->rate = rate;
    } else {
        // While the output rate is still 0, the sound keeps its own rate; SetOutputRate converts
        // it later.
        samples->stereo = std::move(stereo);
        samples->rate = sampleRate;
    }
    std::lock_guard lock(mutex_);
    voices_.push_back({std::move(samples)});
    return static_cast<int32_t>(voices_.size());
}

int32_t Mixer::Duplicate(int32_t index)
{
    std::lock_guard lock(mutex_);
    if (index < 1 || static_cast<size_t>(index) > voices_.size()) return 0;
    voices_.push_back({voices_[index - 1].samples});
    return static_cast<int32_t>(voices_.size());
}

bool Mixer::Known(int32_t index) const
{
    std::lock_guard lock(mutex_);
    return index >= 1 && static_cast<size_t>(index) <= voices_.size();
}

bool Mixer::Play(int32_t index)
{
    std::lock_guard lock(mutex_);
    if (index < 1 || static_cast<size_t>(index) > voices_.size()) return false;
    Voice& v = voices_[index - 1];
    v.position = 0;
    v.sounding = true;
    return true;
}

int Mixer::OutputRate() const
{
    std::lock_guard lock(mutex_);
    return outputRate_;
}

void Mixer::SetOutputRate(int rate)
{
    // Only before the output starts pulling, so resampling under the lock
    // holds up nobody.
    std::lock_guard lock(mutex_);
    outputRate_ = rate;
    // Keyed by the old buffer, so that voices which shared one share its resampled copy too.
    std::map<const Samples*, std::shared_ptr<const Samples>> done;
    for (Voice& v : voices_) {
        if (v.samples->rate == rate) continue;
        auto& resampled = done[v.samples.get()];
        if (!resampled)
            resampled = std::make_shared<Samples>(Samples{ResampleStereo(v.samples->stereo, v.samples->rate, rate), rate});
        v.samples = resampled;
        // The position counts frames of the old buffer and has no meaning in the new one.
        v.position = 0;
        v.sounding = false;
    }
}

size_t Mixer::SampleBytes() const
{
    std::lock_guard lock(mutex_);
    std::set<const Samples*> seen;
    size_t bytes = 0;
    for (const Voice& v : voices_)
        if (seen.insert(v.samples.get()).second) bytes += v.samples->stereo.size() * sizeof(float);
    return bytes;
}

void Mixer::Mix(float* stereo, size_t frames)
{
    std::fill(stereo, stereo + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.sounding) continue;
        const std::vector<float>& s = v.samples->stereo;
        // The position cannot pass the end, so this does not wrap. With 1000 frames, 960 played
        // and 480 asked for, 40 are added and the voice stops.
        const size_t left = s.size() / 2 - v.position;
        const size_t n = std::min(frames, left);
        const float* from = s.data() + v.position * 2;
        for (size_t i = 0; i < n * 2; ++i) stereo[i] += from[i];
        v.position += n;
        if (v.position * 2 >= s.size()) v.sounding = false;
    }
}

}  // namespace tanvo::platform
