// Writes the bundled example ringing: a touch of Plain Bob Major between
// rounds, struck with a band's habits and slips, as a .tnv file.
#include <cstdio>
#include <fstream>

#include "tool_core.h"

int main(int argc, char** argv)
{
    using namespace tanvo_tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.tnv>\n", argv[0]);
        return 2;
    }
    const auto rows = StrikeRows(ExampleRows());
    const auto bytes = EncodeTnv(kExampleBells, rows);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("%zu rows on %d bells written to %s\n", rows.size(), kExampleBells, argv[1]);
    return 0;
}
