/*
 * Program inherits these, so their names must not clash with its other bases.
 */
#pragma once
#include <cstdint>
#include <string>

namespace tanvo {

struct FilesState {
    std::string DataFileName;
    int16_t FileSeq = 0;
    bool CommandLineOpen = false;
};

}  // namespace tanvo
