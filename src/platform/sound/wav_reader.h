#pragma once
// Our own reader of WAV (RIFF) sound files: PCM of 8, 16, 24 or 32 bits and
// 32-bit float, mono or stereo, at any sample rate; decoded into memory as
// interleaved stereo floats in [-1, 1].
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tanvo::platform {

struct DecodedSound {
    int sampleRate = 0;
    std::vector<float> stereo;  // left, right, left, right, ...

    size_t Frames() const { return stereo.size() / 2; }
};

// Why a file is not a sound this reader can play.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits that keep a damaged or absurd header from asking for more memory
// than a bell sound could ever need.
inline constexpr size_t kMaxWavFileBytes = 256u * 1024 * 1024;
inline constexpr int kMaxSoundSeconds = 300;
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

// Raises WavError with the reason when the bytes are not a playable WAV.
DecodedSound DecodeWav(const std::vector<uint8_t>& bytes);

// Reads and decodes a file. Raises core::RuntimeError naming the file:
// errFileNotFound when it cannot be read, kErrBadSoundFile when it is not
// a playable WAV.
inline constexpr int32_t kErrBadSoundFile = 321;  // "Invalid file format"
DecodedSound ReadWavFile(const std::string& path);

// The same sound at another sample rate (cubic interpolation).
std::vector<float> ResampleStereo(const std::vector<float>& stereo, int fromRate, int toRate);

}  // namespace tanvo::platform
