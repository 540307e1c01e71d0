/*
 * Links sound files, the mixer and the audio output. Loading a file makes a mixer voice, whose
 * index the later calls take. The output is opened by the first play or by an explicit
 * initialisation, and from then on pulls from a source that mixes on each read and converts the
 * float stereo to the output's sample format and channel count. Loaded files are remembered by
 * path, size and modification time.
 */
#include "platform/sound/mixer_sound_control.h"

#include <sys/stat.h>

#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/errors.h"
#include "platform/sound/wav_reader.h"

namespace tanvo::platform {

// The pull source the output reads: every read is mixed on the spot, so a
// voice started by a play is heard in the next buffer the output asks for.
class MixerSource : public QIODevice {
public:
    MixerSource(Mixer& mixer, const QAudioFormat& format) : mixer_(mixer), format_(format)
    {
        // Unbuffered: a read-ahead buffer would delay every play.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // The stream has no end: with no voice sounding, a read gives silence.
    qint64 bytesAvailable() const override { return std::numeric_limits<int>::max(); }

protected:
    qint64 readData(char* data, qint64 maxlen) override
    {
        const int frameBytes = format_.bytesPerFrame();
        // Only whole frames are delivered: 1023 bytes asked for at 4 bytes a frame give 255
        // frames, or 1020 bytes.
        if (frameBytes <= 0 || maxlen < frameBytes) return 0;
        const auto frames = static_cast<size_t>(maxlen / frameBytes);
        mix_.resize(frames * 2);
        mixer_.Mix(mix_.data(), frames);
        const int channels = format_.channelCount();
        const int sampleBytes = format_.bytesPerSample();
        for (size_t i = 0; i < frames; ++i) {
            const float left = mix_[2 * i], right = mix_[2 * i + 1];
            for (int c = 0; c < channels; ++c) {
                // One channel takes both sides; beyond two, silence.
                const float v = channels == 1 ? 0.5f * (left + right) : c == 0 ? left : c == 1 ? right : 0.0f;
                Write(data + (i * channels + c) * sampleBytes, v);
            }
        }
        return static_cast<qint64>(frames) * frameBytes;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void Write(char* to, float v) const
    {
        // The mixer adds voices without a limit, so two loud ones can pass 1.0; the sum is cut
        // here.
        v = std::clamp(v, -1.0f, 1.0f);
        switch (format_.sampleFormat()) {
        case QAudioFormat::Int16: {
            // Full scale would overflow: 1.0 gives 32768, held to 32767, while -1.0 gives -32768,
            // which fits.
            const auto s = static_cast<int16_t>(std::min(std::lrint(v * 32768.0f), 32767L));
            std::memcpy(to, &s, sizeof s);
            break;
        }
        case QAudioFormat::Int32: {
            // Worked out in double, because a float cannot hold 2147483647 exactly.
            const auto s = static_cast<int32_t>(std::llrint(std::min(v * 2147483648.0, 2147483647.0)));
            std::memcpy(to, &s, sizeof s);
            break;
        }
        case QAudioFormat::Float: std::memcpy(to, &v, sizeof v); break;
        default: std::memset(to, 0, format_.bytesPerSample()); break;
        }
    }

    Mixer& mixer_;
    QAudioFormat format_;
    std::vector<float> mix_;
};

MixerSoundControl::MixerSoundControl(OutputFactory openOutput) : openOutput_(std::move(openOutput)) {}

MixerSoundControl::~MixerSoundControl()
{
    output_.reset();
    source_.reset();
}

int32_t MixerSoundControl::InitializeSound()
{
    if (output_) return 0;
    std::unique_ptr<AudioOutput> output = openOutput_ ? openOutput_() : nullptr;
    if (!output) core::Raise(core::errSoundDevice, "No audio output device was found");
    const QAudioFormat format = output->Format();
    const auto sampleFormat = format.sampleFormat();
    if (format.sampleRate() <= 0 || format.channelCount() <= 0 ||
        (sampleFormat != QAudioFormat::Int16 && sampleFormat != QAudioFormat::Int32 &&
         sampleFormat != QAudioFormat::Float))
        core::Raise(core::errSoundDevice, "The audio output device offers no format this program can play");
    // Converts the sounds loaded so far; those added later are converted as they arrive.
    mixer_.SetOutputRate(format.sampleRate());
    auto source = std::make_unique<MixerSource>(mixer_, format);
    if (!output->Start(source.get())) {
        // Must go before the raise: unwinding would destroy the source first, as it was declared
        // later, while the output still refers to it.
        output.reset();
        core::Raise(core::errSoundDevice, "The audio output device could not be started");
    }
    // The members are set only after a successful start, so a failed attempt leaves output_ empty
    // and the next call tries again.
    source_ = std::move(source);
    output_ = std::move(output);
    return 0;
}

int32_t MixerSoundControl::CreateStaticSound(const std::string& path)
{
    struct stat st {};
    // The stamp is taken before the file is read. If the file changes in between, the stored stamp
    // is the older one and the next load decodes the file afresh.
    const bool found = ::stat(path.c_str(), &st) == 0;
    const int64_t modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (found) {
        auto it = loaded_.find(path);
        if (it != loaded_.end() && it->second.size == st.st_size && it->second.modifiedNs == modified)
            return mixer_.Duplicate(it->second.index);
    }
    DecodedSound sound = ReadWavFile(path);
    const int32_t index = mixer_.Add(std::move(sound.stereo), sound.sampleRate);
    // Replaces the entry of a changed file; voices made from the earlier contents keep their own
    // samples.
    if (found) loaded_[path] = {static_cast<int64_t>(st.st_size), modified, index};
    return index;
}

int32_t MixerSoundControl::DuplicateStaticSound(int32_t index) { return mixer_.Duplicate(index); }

int32_t MixerSoundControl::PlayStaticSound(int32_t index, int32_t)
{
    // Checked first, so that an unknown index does not open the device.
    if (!mixer_.Known(index)) return 0;
    if (!output_) InitializeSound();
    mixer_.Play(index);
    output_->Wake();
    return 0;
}

std::unique_ptr<forms::SoundControl> MakeSoundControl()
{
    return std::make_unique<MixerSoundControl>([] { return OpenDefaultAudioOutput(); });
}

}  // namespace tanvo::platform
