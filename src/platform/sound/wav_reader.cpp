/*
 * Turns WAV files into interleaved stereo floats and converts such sound between sample rates. A
 * file is read whole, its chunks are walked to find the format and the data, and the format is
 * checked before a sample is touched. Faults in the bytes travel as WavError, which the file
 * reader turns into a raised error that names the path. Resampling is a separate step that works
 * on decoded sound alone.
 */
#include "platform/sound/wav_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "core/errors.h"

namespace tanvo::platform {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

// The sub-format GUID of an extensible header is the plain format tag
// followed by these fixed bytes.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Assembled byte by byte, low byte first, so neither alignment nor the machine's byte order
// matters: 0x34 0x12 gives 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// The caller guarantees that `size` bytes can be read at `body`. The fields are taken as they
// stand; Validate judges them later.
Format ParseFormat(const uint8_t* body, uint64_t size)
{
    if (size < 16) throw WavError("its format header is too short");
    Format f;
    f.tag = U16(body);
    f.channels = U16(body + 2);
    f.rate = U32(body + 4);
    f.blockAlign = U16(body + 12);
    f.bits = U16(body + 14);
    if (f.tag == kTagExtensible) {
        // The sub-format GUID fills bytes 24 to 39, hence the 40. Its first two bytes replace the
        // tag, so later code sees plain PCM or float.
        if (size < 40) throw WavError("its extended format header is too short");
        const uint8_t* guid = body + 24;
        if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
            throw WavError("its sample format is not supported");
        f.tag = U16(guid);
    }
    return f;
}

// Later code leans on these checks: a frame size above zero makes the division by blockAlign
// possible, and the permitted bit depths are the ones Sample handles.
void Validate(const Format& f)
{
    if (f.tag == kTagPcm) {
        if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
            throw WavError(std::to_string(f.bits) + "-bit samples are not supported");
    } else if (f.tag == kTagFloat) {
        if (f.bits != 32) throw WavError(std::to_string(f.bits) + "-bit float samples are not supported");
    } else {
        throw WavError("compressed sound (format " + std::to_string(f.tag) + ") is not supported");
    }
    if (f.channels != 1 && f.channels != 2)
        throw WavError(std::to_string(f.channels) + " channels are not supported (only mono and stereo)");
    if (f.rate < static_cast<uint32_t>(kMinSampleRate) || f.rate > static_cast<uint32_t>(kMaxSampleRate))
        throw WavError("the sample rate of " + std::to_string(f.rate) + " Hz is not supported");
    // For 24-bit stereo the frame must be 2 * 3 = 6 bytes.
    if (f.blockAlign != f.channels * (f.bits / 8)) throw WavError("its header's frame size does not fit its samples");
}

// Scales by half the integer range, so PCM lands from -1.0 up to just under or, after rounding to
// float, at 1.0.
float Sample(const uint8_t* p, const Format& f)
{
    switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 192 gives 0.5.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
        int32_t v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16);
        // Carries the sign beyond 24 bits: 0xFFFFFF becomes -1.
        if (v & 0x800000) v -= 0x1000000;
        return static_cast<float>(v / 8388608.0);
    }
    default:
        if (f.tag == kTagFloat) {
            float v;
            std::memcpy(&v, p, sizeof v);
            // A NaN or infinity would spoil the sum of all voices mixed with it, so it becomes
            // silence. Finite values beyond 1.0 pass unchanged.
            return std::isfinite(v) ? v : 0.0f;
        }
        return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

std::string ErrnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

}  // namespace

DecodedSound DecodeWav(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE"))
        throw WavError("it is not a WAV file");

    std::optional<Format> format;
    const uint8_t* data = nullptr;
    uint64_t dataSize = 0;
    // Chunks in any order; unknown ones skipped. The RIFF size is not
    // trusted: writers often get it wrong.
    uint64_t pos = 12;
    // The position stays within the file, so the subtraction cannot wrap: it starts at 12 of at
    // least 12 bytes and moves on only when the step is less than what remains.
    while (bytes.size() - pos >= 8) {
        const uint8_t* header = bytes.data() + pos;
        const uint64_t size = U32(header + 4);
        const uint64_t available = bytes.size() - pos - 8;
        const uint8_t* body = header + 8;
        const bool fits = size <= available;
        // The first format chunk and the first data chunk count; a repeated one is skipped like an
        // unknown chunk.
        if (Is(header, "fmt ") && !format) {
            if (!fits) throw WavError("the file is truncated");
            format = ParseFormat(body, size);
        } else if (Is(header, "data") && !data) {
            if (!fits) throw WavError("the file is truncated");
            data = body;
            dataSize = size;
        } else if (!fits) {
            // A damaged chunk after all we need is no loss.
            if (format && data) break;
            throw WavError("the file is truncated");
        }
        // Chunks are padded to an even length; the last pad may be missing.
        const uint64_t step = size + (size & 1);
        // Also covers a missing last pad: a 5-byte chunk has a step of 6, and with just 5 bytes
        // left the walk ends.
        if (step >= available) break;
        pos += 8 + step;
    }
    if (!format) throw WavError("it has no format header");
    if (!data) throw WavError("it holds no sound data");
    // Left until after the walk, since the data chunk may come before the format.
    Validate(*format);

    // An incomplete last frame is dropped: 10 bytes at 4 a frame give 2 frames.
    const uint64_t frames = dataSize / format->blockAlign;
    if (frames == 0) throw WavError("it holds no sound");
    if (frames > static_cast<uint64_t>(format->rate) * kMaxSoundSeconds)
        throw WavError("the sound is longer than " + std::to_string(kMaxSoundSeconds) + " seconds");

    DecodedSound sound;
    sound.sampleRate = static_cast<int>(format->rate);
    sound.stereo.resize(frames * 2);
    const int bytesPerSample = format->bits / 8;
    for (uint64_t i = 0; i < frames; ++i) {
        const uint8_t* frame = data + i * format->blockAlign;
        const float left = Sample(frame, *format);
        // Mono is copied to both sides, so the rest of the program handles stereo alone.
        const float right = format->channels == 2 ? Sample(frame + bytesPerSample, *format) : left;
        sound.stereo[2 * i] = left;
        sound.stereo[2 * i + 1] = right;
    }
    return sound;
}

DecodedSound ReadWavFile(const std::string& path)
{
    const std::string prefix = "Cannot load the sound file " + path + ": ";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) core::Raise(core::errFileNotFound, prefix + ErrnoText(errno));
    std::vector<uint8_t> bytes;
    // Failures are collected here, so that the file is closed in one place before an error is
    // raised.
    std::string failure;
    struct stat st {};
    // Asks the open file rather than the path, so the type and size belong to the very file being
    // read. The type matters because some systems let a directory be opened for reading.
    if (::fstat(::fileno(file), &st) != 0) {
        failure = ErrnoText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        failure = "it is not a file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxWavFileBytes) {
        failure = "it is too large for a sound";
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            failure = std::ferror(file) ? ErrnoText(errno) : "it could not be read whole";
    }
    std::fclose(file);
    if (!failure.empty()) core::Raise(core::errFileNotFound, prefix + failure);
    try {
        return DecodeWav(bytes);
    } catch (const WavError& e) {
        core::Raise(kErrBadSoundFile, prefix + e.what());
    }
}

std::vector<float> ResampleStereo(const std::vector<float>& stereo, int fromRate, int toRate)
{
    const size_t n = stereo.size() / 2;
    if (fromRate == toRate || n == 0 || fromRate <= 0 || toRate <= 0) return stereo;
    // Rounded down, but at least one frame: 3 frames from 48000 to 44100 Hz give 2. The product is
    // taken in 64 bits.
    const size_t m = std::max<size_t>(1, static_cast<size_t>(static_cast<uint64_t>(n) * toRate / fromRate));
    // Source frames per output frame. From 22050 to 44100 Hz it is 0.5, so output frame 3 falls at
    // x = 1.5, halfway between source frames 1 and 2.
    const double step = static_cast<double>(fromRate) / toRate;
    std::vector<float> out(m * 2);
    auto at = [&](int64_t k, int c) {
        // Past either end the first or last frame is repeated, as the curve needs one neighbour
        // before and two after.
        k = std::clamp<int64_t>(k, 0, static_cast<int64_t>(n) - 1);
        return stereo[static_cast<size_t>(k) * 2 + c];
    };
    for (size_t i = 0; i < m; ++i) {
        const double x = i * step;
        const auto k = static_cast<int64_t>(x);
        const double t = x - static_cast<double>(k);
        for (int c = 0; c < 2; ++c) {
            // The curve can overshoot: halfway between the middle two of 0, 1, 1, 0 it gives
            // 1.125, so the result may leave the range of its input.
            const double p0 = at(k - 1, c), p1 = at(k, c), p2 = at(k + 1, c), p3 = at(k + 2, c);
            // Catmull-Rom: passes through the samples, smooth between them.
            const double v = p1 + 0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
            out[2 * i + c] = static_cast<float>(v);
        }
    }
    return out;
}

}  // namespace tanvo::platform
