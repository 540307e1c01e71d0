// Writes the three synthesised sound sets into a folder: ding1..12.wav
// (handbell), dong1..12.wav (tower bell), xylo1..12.wav (xylophone).
#include <cstdio>
#include <fstream>
#include <string>

#include "tool_core.h"

// Renders each sound wholly in memory, then writes it over any file of the same name. The first
// failed write ends the run with 1 and leaves the earlier files in place; a wrong argument count
// gives 2.
int main(int argc, char** argv)
{
    using namespace tanvo_tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    for (SoundSet set : {SoundSet::Handbell, SoundSet::Tower, SoundSet::Xylophone}) {
        // Sounds count from 1, since ScaleFrequency throws outside 1 to kSounds.
        for (int sound = 1; sound <= kSounds; ++sound) {
            const std::string path = folder + "/" + SoundFileName(set, sound);
            const auto bytes = WavBytes(Synthesise(set, sound));
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Closing flushes the buffer, so the single test below catches a failed open, write or
            // flush, including a folder that does not exist.
            out.close();
            if (!out) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d sounds written to %s\n", written, folder.c_str());
    return 0;
}
