/*
 * Tests the sound control from the WAV bytes it reads to the samples it hands to an output. The
 * helpers build WAV files in memory, the fixture writes them to a temporary folder, and the
 * control loads them by path and returns indices counted from 1. Most tests give the control an
 * output that plays nothing: the test pulls frames from it by hand, so timing is exact and each
 * sample can be compared. Further tests feed the decoder damaged files, and the last one plays
 * through a PulseAudio server and examines what its monitor recorded. An output must be started
 * before frames are pulled from it.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIODevice>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/errors.h"
#include "platform/pulse_server.h"
#include "platform/sound/audio_output.h"
#include "platform/sound/mixer_sound_control.h"
#include "platform/sound/wav_reader.h"

namespace tanvo::test {
namespace {

namespace fs = std::filesystem;
using platform::DecodeWav;
using platform::MixerSoundControl;

// --- WAV files written by the tests -------------------------------------

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    // Low byte first, as WAV wants; bits above the sixteenth are dropped, so 0xFFFE is stored as
    // FE FF.
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutId(std::vector<uint8_t>& b, const char* id)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The defaults match the 48000 Hz outputs used below, so a sound loaded with {} needs no rate
// conversion and can be compared sample for sample.
struct WavLayout {
    uint16_t tag = 1;  // 1 PCM, 3 float
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
    // Moves the tag into the header's extension and writes 0xFFFE in its usual place.
    bool extensible = false;
    bool oddChunkBeforeData = false;  // an odd-sized chunk, padded
    bool longFormat = false;          // a format header with cbSize 0
};

// Samples in [-1, 1], interleaved, encoded in the layout given.
std::vector<uint8_t> Encode(const WavLayout& s, const std::vector<double>& samples)
{
    std::vector<uint8_t> b;
    for (double v : samples) {
        // Float samples take four bytes each whatever bits says, so a float layout has to set bits
        // to 32 for the header to agree.
        if (s.tag == 3) {
            const float f = static_cast<float>(v);
            uint32_t u;
            std::memcpy(&u, &f, 4);
            Put32(b, u);
        } else if (s.bits == 8) {
            // 8-bit WAV is unsigned around 128: -1 becomes 0, 0.5 becomes 192, and 1 would be 256,
            // so it is held at 255.
            b.push_back(static_cast<uint8_t>(std::clamp(std::lround(v * 128 + 128), 0L, 255L)));
        } else {
            // At 16 bits the scale is 32768: 0.5 becomes 16384, and 1.0 is held at 32767 because
            // 32768 does not fit.
            const double scale = std::ldexp(1.0, s.bits - 1);
            const auto i = static_cast<int64_t>(std::clamp<double>(std::round(v * scale), -scale, scale - 1));
            // Taken as unsigned for the shifts, then written low byte first; -1.0 at 24 bits comes
            // out as 00 00 80.
            for (int k = 0; k < s.bits / 8; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(i) >> (8 * k)));
        }
    }
    return b;
}

std::vector<uint8_t> Wav(const WavLayout& s, const std::vector<uint8_t>& data)
{
    // Built apart from the body because its length goes in front of it: 16 bytes plain, 18 with
    // cbSize, 40 when extensible.
    std::vector<uint8_t> fmt;
    Put16(fmt, s.extensible ? 0xFFFE : s.tag);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Bytes per second; the next field is bytes per frame. For 48000 Hz 16-bit stereo they are
    // 192000 and 4.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, s.channels * s.bits / 8);
    Put16(fmt, s.bits);
    if (s.extensible) {
        // Length of the extension after this field: 2 for the valid bits, 4 for the speaker mask
        // and 16 for the subformat.
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        // Speaker mask: front left and front right for stereo, front centre for mono.
        Put32(fmt, s.channels == 2 ? 3 : 4);
        // The real tag forms the first two bytes of the sixteen-byte subformat; the fixed tail
        // completes it.
        Put16(fmt, s.tag);
        const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), tail, tail + 14);
    } else if (s.longFormat) {
        Put16(fmt, 0);
    }
    std::vector<uint8_t> body;
    PutId(body, "WAVE");
    PutId(body, "fmt ");
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (s.oddChunkBeforeData) {
        PutId(body, "LIST");
        // The size leaves out the padding byte, so a reader that skips just 3 bytes lands one
        // short of the next chunk.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    PutId(body, "data");
    // Like the chunk above, the data size does not count a padding byte, though the RIFF size
    // below does.
    Put32(body, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    if (data.size() & 1) body.push_back(0);
    std::vector<uint8_t> file;
    PutId(file, "RIFF");
    // The body begins with WAVE, so its length is what RIFF asks for: all that follows the first
    // eight bytes.
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> Wav(const WavLayout& s, const std::vector<double>& samples) { return Wav(s, Encode(s, samples)); }

// --- An output that keeps what it is given ------------------------------

QAudioFormat MakeFormat(QAudioFormat::SampleFormat sample, int rate, int channels)
{
    QAudioFormat f;
    f.setSampleFormat(sample);
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    return f;
}

// Takes the place of a device without a thread or clock of its own: Start keeps the source, and
// data moves only when a test calls Pull.
class MemoryOutput : public platform::AudioOutput {
public:
    explicit MemoryOutput(QAudioFormat format, bool starts = true) : format_(format), starts_(starts) {}
    QAudioFormat Format() const override { return format_; }
    bool Start(QIODevice* source) override
    {
        if (!starts_) return false;
        // Borrowed, not owned: the source must still exist at each Pull.
        source_ = source;
        return true;
    }

    // Pulls `frames` frames as the device would, each sample in [-1, 1].
    std::vector<double> Pull(size_t frames)
    {
        const int bpf = format_.bytesPerFrame();
        std::vector<char> bytes(frames * bpf);
        // Needs a successful Start first, since source_ is used unchecked. The full count is
        // expected even when nothing plays, so the source must fill up with silence instead of
        // returning less.
        EXPECT_EQ(source_->read(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
        std::vector<double> out;
        for (size_t i = 0; i < frames * format_.channelCount(); ++i) {
            const char* p = bytes.data() + i * format_.bytesPerSample();
            switch (format_.sampleFormat()) {
            case QAudioFormat::Int16: {
                int16_t v;
                std::memcpy(&v, p, 2);
                // Dividing by a power of two is exact in a double, which lets tests compare 16-bit
                // output with ASSERT_EQ.
                out.push_back(v / 32768.0);
                break;
            }
            case QAudioFormat::Int32: {
                int32_t v;
                std::memcpy(&v, p, 4);
                out.push_back(v / 2147483648.0);
                break;
            }
            // Float, in these tests: the one other format used, UInt8, is expected to fail at
            // InitializeSound and is not pulled.
            default: {
                float v;
                std::memcpy(&v, p, 4);
                out.push_back(v);
            }
            }
        }
        return out;
    }

    bool Started() const { return source_ != nullptr; }

private:
    QAudioFormat format_;
    bool starts_;
    QIODevice* source_ = nullptr;
};

class SoundControlTest : public ::testing::Test {
protected:
    SoundControlTest()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tanvo-sound-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    ~SoundControlTest() override { fs::remove_all(dir); }

    void UseOutput(QAudioFormat format, bool starts = true)
    {
        // The control runs this when it wants its output, and out is set only then. A test that
        // loads sounds first still has a null out.
        control = std::make_unique<MixerSoundControl>([this, format, starts] {
            auto o = std::make_unique<MemoryOutput>(format, starts);
            out = o.get();
            return o;
        });
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    int32_t Load(const std::string& name, const WavLayout& layout, const std::vector<double>& samples)
    {
        return control->CreateStaticSound(WriteFile(name, Wav(layout, samples)));
    }

    fs::path dir;
    std::unique_ptr<MixerSoundControl> control;
    // Points into the output handed to the control, so it is good only while that control holds
    // it.
    MemoryOutput* out = nullptr;
};

// Starts at one step, not zero, and gives each frame its own value, so a lost, late or repeated
// frame shows up in a comparison.
std::vector<double> Ramp(int n, double step)
{
    std::vector<double> v;
    for (int i = 1; i <= n; ++i) v.push_back(i * step);
    return v;
}

// A ramp of 500 such steps peaks at 32000 of 32768, just under full scale.
constexpr double kStep = 64 / 32768.0;  // exact in 16 bits

TEST_F(SoundControlTest, PlayedSoundArrivesAtOnceWholeAndAtItsLevel)
{
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2));
    control->SetWindow(1234);
    EXPECT_EQ(control->InitializeSound(), 0);
    const int32_t bell = Load("dong1.wav", {}, Ramp(500, kStep));
    EXPECT_EQ(bell, 1);

    // With nothing playing the output still gets its frames, all zero.
    for (double v : out->Pull(100)) ASSERT_EQ(v, 0.0);
    control->PlayStaticSound(bell, 0);
    // 600 stereo frames hold the 500 of the ramp and 100 of silence. The first frame pulled must
    // already be the first step, so no lead-in is allowed, and mono goes to both sides at full
    // level.
    const std::vector<double> got = out->Pull(600);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(got[2 * i], (i + 1) * kStep) << "frame " << i;
        ASSERT_EQ(got[2 * i + 1], (i + 1) * kStep) << "frame " << i;
    }
    for (size_t i = 1000; i < got.size(); ++i) ASSERT_EQ(got[i], 0.0) << "after the end, sample " << i;
    // Played once: nothing more comes.
    for (double v : out->Pull(100)) ASSERT_EQ(v, 0.0);
}

// Both strokes of one bell: the duplicate sounds over the first copy, and a
// copy played again while sounding starts again from its beginning.
TEST_F(SoundControlTest, DuplicateOverlapsAndReplayRestarts)
{
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2));
    control->InitializeSound();
    // Even both 400-frame ramps at their tops make only 25600 of 32768, so clipping cannot hide a
    // wrong sum.
    constexpr double kHalf = kStep / 2;  // two ramps add up below full scale
    const int32_t hand = Load("dong1.wav", {}, Ramp(400, kHalf));
    const int32_t back = control->DuplicateStaticSound(hand);
    EXPECT_EQ(back, 2);
    // The expected value at a frame, zero outside the sound, so the sums below stay right once one
    // copy has ended.
    auto ramp = [](int frame) { return frame >= 0 && frame < 400 ? (frame + 1) * kHalf : 0.0; };

    control->PlayStaticSound(hand, 0);
    out->Pull(100);
    control->PlayStaticSound(back, 0);
    // The first copy is 100 frames in when the duplicate starts, so frame 0 here is 101 + 1 half
    // steps.
    std::vector<double> got = out->Pull(100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(got[2 * i], ramp(100 + i) + ramp(i)) << i;

    // After 200 frames the first copy goes back to its start while the duplicate carries on from
    // 100. Had the replay been added as another voice, ramp(200 + i) would be in the sum too.
    control->PlayStaticSound(hand, 0);
    got = out->Pull(400);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(got[2 * i], ramp(i) + ramp(100 + i)) << i;
}

struct FormatCase {
    const char* name;
    QAudioFormat::SampleFormat sample;
    int channels;
};

// GoogleTest prints a failing parameter through this, by name instead of as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class SoundMixFormatTest : public SoundControlTest, public ::testing::WithParamInterface<FormatCase> {};

// Left and right kept apart, voices summed, and a sum beyond full scale
// clipped (never wrapped round to the other sign).
TEST_P(SoundMixFormatTest, VoicesMixIntoTheOutputFormat)
{
    const FormatCase& c = GetParam();
    UseOutput(MakeFormat(c.sample, 44100, c.channels));
    control->InitializeSound();
    WavLayout stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    WavLayout mono;
    mono.rate = 44100;
    // Two stereo frames, left 0.5 and right -0.25. With b's 0.25 on both sides the sums are 0.75
    // and 0, so mixed-up sides would be seen.
    const int32_t a = Load("a.wav", stereo, {0.5, -0.25, 0.5, -0.25});
    const int32_t b = Load("b.wav", mono, {0.25, 0.25});
    const int32_t loud = Load("c.wav", mono, {0.75, 0.75});

    control->PlayStaticSound(a, 0);
    control->PlayStaticSound(b, 0);
    // Two frames use up both sounds, so the second round starts from silence.
    std::vector<double> got = out->Pull(2);
    // One 16-bit step is allowed, because a sum clipped at 1.0 can only be written as 32767 /
    // 32768.
    const double tolerance = c.sample == QAudioFormat::Int16 ? 1 / 32768.0 : 1e-6;
    // The sums before clipping; one channel takes the mean of both sides.
    auto expectFrame = [&](size_t frame, double left, double right) {
        auto clip = [](double v) { return std::clamp(v, -1.0, 1.0); };
        // The mean comes before the clip: 1.5 and 0.75 average 1.125 and give 1.0, while clipping
        // each side first would give 0.875.
        if (c.channels == 1) {
            EXPECT_NEAR(got[frame], clip((left + right) / 2), tolerance);
            return;
        }
        EXPECT_NEAR(got[frame * c.channels], clip(left), tolerance);
        EXPECT_NEAR(got[frame * c.channels + 1], clip(right), tolerance);
        // Channels beyond the front pair must stay silent.
        for (int ch = 2; ch < c.channels; ++ch) EXPECT_EQ(got[frame * c.channels + ch], 0.0);
    };
    expectFrame(0, 0.75, 0.0);
    expectFrame(1, 0.75, 0.0);

    control->PlayStaticSound(a, 0);
    control->PlayStaticSound(b, 0);
    control->PlayStaticSound(loud, 0);
    got = out->Pull(1);
    // Left is 0.5 + 0.25 + 0.75 and right is -0.25 + 0.25 + 0.75, so only the left one clips.
    expectFrame(0, 1.5, 0.75);
}

INSTANTIATE_TEST_SUITE_P(Outputs, SoundMixFormatTest,
                         ::testing::Values(FormatCase{"Int16Stereo", QAudioFormat::Int16, 2},
                                           FormatCase{"Int32Stereo", QAudioFormat::Int32, 2},
                                           FormatCase{"FloatStereo", QAudioFormat::Float, 2},
                                           FormatCase{"Int16Mono", QAudioFormat::Int16, 1},
                                           FormatCase{"FloatSurround", QAudioFormat::Float, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sounds loaded before the device starts (the sound dialog can come first)
// and sounds at other rates are brought to the output's rate: same pitch,
// same level, same length in time.
TEST_F(SoundControlTest, SoundsAtOtherRatesKeepPitchLevelAndLength)
{
    UseOutput(MakeFormat(QAudioFormat::Float, 48000, 2));
    WavLayout layout;
    layout.rate = 24000;
    std::vector<double> tone;
    // 2400 samples at 24000 Hz last 0.1 s, which is 4800 frames at the output's 48000.
    for (int i = 0; i < 2400; ++i) tone.push_back(0.5 * std::sin(2 * M_PI * 1000.0 * i / 24000.0));
    // Loaded and duplicated while the output's rate is still unknown, so both indices depend on
    // conversion after the device starts.
    const int32_t early = Load("tone.wav", layout, tone);
    const int32_t earlyCopy = control->DuplicateStaticSound(early);
    control->InitializeSound();
    layout.rate = 44100;
    const int32_t late = Load("level.wav", layout, std::vector<double>(4410, 0.25));

    for (int32_t index : {early, earlyCopy}) {
        control->PlayStaticSound(index, 0);
        // More than the 4800 frames expected, so each copy has ended before the next one is
        // played.
        const std::vector<double> got = out->Pull(6000);
        size_t length = 0, crossings = 0;
        double peak = 0;
        for (size_t i = 0; i < 6000; ++i) {
            if (got[2 * i] != 0.0) length = i + 1;
            peak = std::max(peak, std::abs(got[2 * i]));
            // A zero sample counts as positive, so passing exactly through zero is one crossing,
            // not two.
            if (i > 0 && (got[2 * i - 2] < 0) != (got[2 * i] < 0)) ++crossings;
        }
        EXPECT_NEAR(static_cast<double>(length), 4800, 2);
        EXPECT_NEAR(peak, 0.5, 0.01);
        EXPECT_NEAR(static_cast<double>(crossings), 200, 3);  // 100 cycles of 1 kHz in 0.1 s
    }

    control->PlayStaticSound(late, 0);
    const std::vector<double> got = out->Pull(5000);
    // 4410 samples at 44100 Hz also become 4800 frames. Frames 4790 to 4801 go unchecked, leaving
    // room for how the converter ends the sound.
    for (size_t i = 0; i < 4790; ++i) ASSERT_NEAR(got[2 * i], 0.25, 1e-6) << i;
    for (size_t i = 4802; i < 5000; ++i) ASSERT_EQ(got[2 * i], 0.0) << i;
}

// Each playback loads its sound set again and nothing is released: loading
// an unchanged file again must not take the memory of its samples again,
// while a file that has changed is read afresh.
TEST_F(SoundControlTest, ReloadingAnUnchangedFileSharesItsSamples)
{
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2));
    control->InitializeSound();
    const std::string path = WriteFile("dong1.wav", Wav(WavLayout{}, std::vector<double>(1000, 0.25)));
    const int32_t first = control->CreateStaticSound(path);
    // The size with one copy loaded; the hundred loads below each take a new index but must leave
    // this figure alone.
    const size_t bytes = control->SoundBytes();
    int32_t last = first;
    for (int i = 0; i < 100; ++i) {
        const int32_t index = control->CreateStaticSound(path);
        EXPECT_EQ(index, last + 1);
        last = index;
    }
    EXPECT_EQ(control->SoundBytes(), bytes);
    control->PlayStaticSound(last, 0);
    EXPECT_EQ(out->Pull(1)[0], 0.25);
    // Runs out the rest of the 1000 frames, so the mix checked below holds no leftover from this
    // play.
    out->Pull(1000);

    // Half as long as before, so the file differs in size even if both writes fall within one tick
    // of its timestamp.
    WriteFile("dong1.wav", Wav(WavLayout{}, std::vector<double>(500, -0.5)));
    const int32_t changed = control->CreateStaticSound(path);
    EXPECT_GT(control->SoundBytes(), bytes);
    control->PlayStaticSound(changed, 0);
    control->PlayStaticSound(first, 0);
    // -0.5 from the new file plus 0.25 from the old: the earlier index keeps its samples after its
    // file is overwritten.
    EXPECT_EQ(out->Pull(1)[0], -0.25);
}

TEST_F(SoundControlTest, UnknownIndicesDoNothing)
{
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2));
    control->InitializeSound();
    const int32_t bell = Load("dong1.wav", {}, Ramp(10, kStep));
    // Indices start at 1, so these are zero, negative, one past the last and far past it.
    for (int32_t index : {0, -1, bell + 1, 1000000}) {
        EXPECT_EQ(control->PlayStaticSound(index, 0), 0);
        EXPECT_EQ(control->DuplicateStaticSound(index), 0);
    }
    for (double v : out->Pull(20)) ASSERT_EQ(v, 0.0);
}

TEST_F(SoundControlTest, PlayBeforeInitializeStartsTheDevice)
{
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2));
    const int32_t bell = Load("dong1.wav", {}, Ramp(10, kStep));
    control->PlayStaticSound(bell, 0);
    // Stops the test here if the play did not open the output, since the next lines go through the
    // pointer.
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Started());
    EXPECT_EQ(out->Pull(1)[0], kStep);
}

// --- No device ------------------------------------------------------------

void ExpectSoundDeviceError(MixerSoundControl& control)
{
    // Any other exception type is not caught and fails the calling test. The text is only required
    // not to be empty.
    try {
        control.InitializeSound();
        FAIL() << "started";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), core::errSoundDevice);
        EXPECT_FALSE(e.Description().empty());
    }
}

TEST_F(SoundControlTest, NoDeviceGivesTheSoundDeviceError)
{
    // Three ways to have no usable output: a factory that gives none, a default-built
    // QAudioDevice, which is the null device, and a sample format that is refused.
    MixerSoundControl none([] { return nullptr; });
    ExpectSoundDeviceError(none);

    MixerSoundControl nullDevice([] { return platform::OpenAudioOutput(QAudioDevice()); });
    ExpectSoundDeviceError(nullDevice);

    // This output is willing to start, so the error has to come from its UInt8 format.
    UseOutput(MakeFormat(QAudioFormat::UInt8, 48000, 2));
    ExpectSoundDeviceError(*control);

    // A device that will not start: sounds still load, a play reports the
    // device instead of passing in silence.
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2), false);
    ExpectSoundDeviceError(*control);
    // Loading works without a device, and the failed start has used up no index.
    const int32_t bell = Load("dong1.wav", {}, Ramp(10, kStep));
    EXPECT_EQ(bell, 1);
    try {
        control->PlayStaticSound(bell, 0);
        FAIL();
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), core::errSoundDevice);
    }
    // An unknown index returns 0 even here, where a known one throws: with nothing to play, the
    // device is not reported.
    EXPECT_EQ(control->PlayStaticSound(7, 0), 0);
}

// --- The WAV reader -------------------------------------------------------

struct DecodeCase {
    const char* name;
    WavLayout layout;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class WavDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecodeTest, DecodesEverySampleExactly)
{
    const WavLayout& layout = GetParam().layout;
    // Values every format holds exactly, full scale negative included.
    const std::vector<double> left = {0.5, -0.5, 0.25, -1.0, 0.0, 0.75};
    // Differs from left in each frame, so swapped or copied channels are caught. 1.0 is absent
    // from both because integer formats cannot hold it.
    const std::vector<double> right = {-0.25, 0.75, 0.0, 0.5, -0.5, -1.0};
    std::vector<double> samples;
    for (size_t i = 0; i < left.size(); ++i) {
        samples.push_back(left[i]);
        if (layout.channels == 2) samples.push_back(right[i]);
    }
    const platform::DecodedSound sound = DecodeWav(Wav(layout, samples));
    // The decoder reports the file's own rate; bringing sounds to the output's rate is left to the
    // control.
    EXPECT_EQ(sound.sampleRate, static_cast<int>(layout.rate));
    ASSERT_EQ(sound.Frames(), left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(sound.stereo[2 * i], left[i]) << "frame " << i;
        // A mono file must come out as the same value on both sides.
        EXPECT_EQ(sound.stereo[2 * i + 1], layout.channels == 2 ? right[i] : left[i]) << "frame " << i;
    }
}

WavLayout Layout(uint16_t tag, uint16_t bits, uint16_t channels, uint32_t rate = 44100)
{
    WavLayout s;
    s.tag = tag;
    s.bits = bits;
    s.channels = channels;
    s.rate = rate;
    return s;
}
// Takes its layout by value, as does WithOddChunk, so calls can be nested without touching a
// shared layout.
WavLayout Extensible(WavLayout s)
{
    s.extensible = true;
    return s;
}
// Puts a padded chunk before the data and cbSize in the format header, so a reader with fixed
// offsets would miss the samples.
WavLayout WithOddChunk(WavLayout s)
{
    s.oddChunkBeforeData = true;
    s.longFormat = true;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecodeTest,
    ::testing::Values(DecodeCase{"Pcm8Mono", Layout(1, 8, 1, 11025)}, DecodeCase{"Pcm8Stereo", Layout(1, 8, 2)},
                      DecodeCase{"Pcm16Mono", Layout(1, 16, 1)}, DecodeCase{"Pcm16Stereo", Layout(1, 16, 2, 48000)},
                      DecodeCase{"Pcm24Mono", Layout(1, 24, 1, 96000)}, DecodeCase{"Pcm24Stereo", Layout(1, 24, 2)},
                      DecodeCase{"Pcm32Mono", Layout(1, 32, 1)}, DecodeCase{"Pcm32Stereo", Layout(1, 32, 2)},
                      DecodeCase{"Float32Mono", Layout(3, 32, 1)}, DecodeCase{"Float32Stereo", Layout(3, 32, 2, 22050)},
                      DecodeCase{"ExtensiblePcm24", Extensible(Layout(1, 24, 2))},
                      DecodeCase{"ExtensibleFloat", Extensible(Layout(3, 32, 1))},
                      DecodeCase{"Pcm8OddChunkAndPad", WithOddChunk(Layout(1, 8, 1))}),
    [](const auto& info) { return std::string(info.param.name); });

// Four stereo frames at 16 bits: 44 bytes of header and 16 of samples, 60 in all.
std::vector<uint8_t> Good() { return Wav(Layout(1, 16, 2), std::vector<double>(8, 0.5)); }

// Overwrites and does not insert, so the file's length and the offsets stay put; the patch has to
// fit inside the 60 bytes.
std::vector<uint8_t> Patched(size_t offset, std::vector<uint8_t> bytes)
{
    std::vector<uint8_t> b = Good();
    std::copy(bytes.begin(), bytes.end(), b.begin() + offset);
    return b;
}

// Offsets in the file Good() makes: fmt body at 20, data size at 40.
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

TEST_F(SoundControlTest, DamagedFilesGiveAnErrorNamingTheFile)
{
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2));
    const std::vector<uint8_t> garbage = [] {
        std::vector<uint8_t> g(1000);
        // The fixed seed gives the same garbage on each run.
        std::mt19937 random(7);
        for (auto& b : g) b = static_cast<uint8_t>(random());
        return g;
    }();
    const std::vector<uint8_t> good = Good();
    // Within the format chunk, channels are at 22, rate at 24, frame size at 32 and bits at 34.
    // Each patch breaks one field against the others: a frame size of 3 contradicts two 16-bit
    // channels, which need 4, and tag 3 asks for float while bits still says 16. Cutting 3 bytes
    // leaves the data chunk promising more than the file has.
    const BadCase cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}},
        {"garbage", garbage},
        {"riff only", {'R', 'I', 'F', 'F'}},
        {"not wave", Patched(8, {'A', 'V', 'I', ' '})},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"data cut", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"data size huge", Patched(40, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"format size huge", Patched(16, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"format too short", Patched(16, {8, 0, 0, 0})},
        {"no format", Patched(12, {'j', 'u', 'n', 'k'})},
        {"no data", Patched(36, {'j', 'u', 'n', 'k'})},
        {"compressed", Patched(20, {2, 0})},
        {"no channels", Patched(22, {0, 0})},
        {"six channels", Patched(22, {6, 0})},
        {"rate zero", Patched(24, {0, 0, 0, 0})},
        {"rate absurd", Patched(24, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"frame size zero", Patched(32, {0, 0})},
        {"frame size wrong", Patched(32, {3, 0})},
        {"12-bit", Patched(34, {12, 0})},
        {"16-bit float", Patched(20, {3, 0})},
        {"no samples", Patched(40, {0, 0, 0, 0})},
    };
    for (const BadCase& c : cases) {
        const std::string path = WriteFile("bad.wav", c.bytes);
        try {
            control->CreateStaticSound(path);
            // Does not leave the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), platform::kErrBadSoundFile) << c.name;
            // rfind from position 0 tests for a prefix: the wording up to the path is fixed, the
            // reason after it is free.
            EXPECT_EQ(e.Description().rfind("Cannot load the sound file " + path + ": ", 0), 0u)
                << c.name << ": " << e.Description();
        }
    }
    // What was refused took no index.
    EXPECT_EQ(control->CreateStaticSound(WriteFile("good.wav", good)), 1);
}

TEST_F(SoundControlTest, UnreadableFilesGiveFileNotFound)
{
    UseOutput(MakeFormat(QAudioFormat::Int16, 48000, 2));
    // A folder exists but cannot be read as a file; it must give the same error as a missing path.
    for (const std::string& path : {(dir / "missing.wav").string(), dir.string()}) {
        try {
            control->CreateStaticSound(path);
            ADD_FAILURE() << path;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), core::errFileNotFound);
            EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
        }
    }
}

// Every cut of a good file, and many files with damaged bytes: each ends
// either in a sound or in the reader's error, never outside the file.
TEST(WavDamage, CutsAndDamagedBytesNeverReadOutsideTheFile)
{
    // 118 bytes: 58 of headers, including the padded chunk and cbSize, then 60 of samples. As 60
    // is even, no padding follows and even the longest cut loses a sample byte.
    WavLayout layout = WithOddChunk(Layout(1, 24, 2));
    const std::vector<uint8_t> good = Wav(layout, std::vector<double>(20, -0.5));
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(DecodeWav(std::vector<uint8_t>(good.begin(), good.begin() + n)), platform::WavError) << n;

    std::mt19937 random(12345);
    int decoded = 0;
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> b = good;
        const int hits = 1 + static_cast<int>(random() % 4);
        // Only the first 64 bytes are hit, all the headers and the first stereo frame, since
        // damage deeper in the samples changes values but not structure.
        for (int h = 0; h < hits; ++h) b[random() % 64] = static_cast<uint8_t>(random());
        try {
            const platform::DecodedSound s = DecodeWav(b);
            // Checked because one NaN or infinity would carry over into any sum it is mixed into.
            for (float v : s.stereo) ASSERT_TRUE(std::isfinite(v));
            ++decoded;
        } catch (const platform::WavError&) {
        }
    }
    // Some damage, such as a changed sample byte, leaves a readable file. If none decoded, the
    // check on finite samples would have tested nothing.
    EXPECT_GT(decoded, 0);
}

// --- The real device ------------------------------------------------------

TEST_F(SoundControlTest, PlaysOnARealDeviceWithoutTheEventLoop)
{
    PulseServer pulse("tanvo_test");
    if (!pulse.Ready()) GTEST_SKIP() << "PulseAudio cannot be started here";
    ::setenv("PULSE_SERVER", pulse.Server().c_str(), 1);
    int argc = 1;
    char name[] = "tanvo_platform_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    // Qt allows one application object per process, so an existing one is used instead.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    // Record the sink first: an idle null sink only starts to run in small
    // steps once something listens to it.
    MonitorRecording monitor(pulse, "tanvo_test");
    if (!monitor.Started()) {
        monitor.Stop();
        GTEST_SKIP() << "the null sink's monitor records nothing here";
    }

    auto sound = platform::MakeSoundControl();
    try {
        sound->InitializeSound();
    } catch (const core::RuntimeError& e) {
        monitor.Stop();
        GTEST_SKIP() << "Qt does not see the PulseAudio server: " << e.Description();
    }
    std::vector<double> tone;
    // Half a second at half scale: 24000 samples with a peak near 16384.
    for (int i = 0; i < 48000 / 2; ++i) tone.push_back(0.5 * std::sin(2 * M_PI * 440.0 * i / 48000.0));
    const int32_t bell = sound->CreateStaticSound(WriteFile("tone.wav", Wav(Layout(1, 16, 1, 48000), tone)));
    // Gives the monitor a stretch of silence with the output already running, which the noise
    // check below relies on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Busy-wait as the program's playback does: no event loop runs here.
    const size_t before = monitor.SampleCount();
    sound->PlayStaticSound(bell, 0);
    // Longer than the half-second tone, leaving 300 ms for the delay through the server.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (std::chrono::steady_clock::now() < until) {
    }
    monitor.Stop();
    // The control lets go of its output while the server is still running; pulse is destroyed only
    // at the end of the test.
    sound.reset();
    ::unsetenv("PULSE_SERVER");

    const std::vector<int16_t> samples = monitor.Samples();
    // Stops here when too little was recorded, as the level checks below would then blame the
    // sound.
    ASSERT_GT(samples.size(), before + 24000) << "the monitor stopped recording";
    int quietPeak = 0, peak = 0;
    size_t loud = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const int v = std::abs(samples[i]);
        if (i < before) {
            quietPeak = std::max(quietPeak, v);
        } else {
            peak = std::max(peak, v);
            // 8000 is just under half the tone's 16384 peak, the level the last check counts on.
            if (v > 8000) ++loud;
        }
    }
    EXPECT_LT(quietPeak, 100) << "noise before the play";
    // The two bounds sit around 16384: a lower peak means lost level, a higher one added gain or
    // the tone mixed in twice.
    EXPECT_GT(peak, 14000);
    EXPECT_LT(peak, 18500);
    // The whole half second of tone, not a few stray blocks: a sine is above
    // half its peak two thirds of the time.
    EXPECT_GT(loud, 24000u * 6 / 10);
}

}  // namespace
}  // namespace tanvo::test
