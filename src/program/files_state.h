#pragma once
#include <cstdint>
#include <string>

namespace tanvo {

struct FilesState {
    std::string DataFileName;
    // The file the ringing held was read from; empty for ringing recorded,
    // keyed or generated.
    std::string ReadFromFile;
    int16_t FileSeq = 0;
    bool CommandLineOpen = false;
};

}  // namespace tanvo
