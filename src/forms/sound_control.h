#pragma once
// The sound control: WAV sounds loaded once into memory and played at once.
#include <cstdint>
#include <string>

namespace forms {

class SoundControl {
public:
    virtual ~SoundControl() = default;
    // The window the sounds play for (set once at start-up).
    virtual void SetWindow(intptr_t handle) = 0;
    // Starts the sound device; raises errSoundDevice when there is none.
    virtual int32_t InitializeSound() = 0;
    // Loads a WAV file; gives its sound index.
    virtual int32_t CreateStaticSound(const std::string& path) = 0;
    // A second index for the same sound, which can sound while the first does.
    virtual int32_t DuplicateStaticSound(int32_t index) = 0;
    // Starts the sound from its beginning and returns at once (loop 0: once).
    virtual int32_t PlayStaticSound(int32_t index, int32_t loop) = 0;
};

}  // namespace forms
