// Builds the method library (CCCBR<n>.txt, MethodNames<n>.txt, z<n>.tvm for
// stages 4 to 12) from the methods collection in its published XML form,
// plain or gzip-compressed.
#include <zlib.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "methods/library_builder.h"

namespace {

// Reads a file, uncompressing it when it is gzip data (zlib passes plain
// files through unchanged).
std::string ReadMaybeCompressed(const char* path)
{
    gzFile f = gzopen(path, "rb");
    if (!f) throw std::runtime_error(std::string("cannot open ") + path);
    std::string text;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    int err = 0;
    const char* msg = gzerror(f, &err);
    gzclose(f);
    if (n < 0 || err < 0) throw std::runtime_error(std::string("cannot read ") + path + ": " + msg);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <collection.xml[.gz]> <library folder>\n", argv[0]);
        return 2;
    }
    try {
        const tanvo::Collection collection = tanvo::ReadCollection(ReadMaybeCompressed(argv[1]));
        const tanvo::MethodLibraryFiles library = tanvo::BuildLibrary(collection);
        tanvo::WriteLibrary(library, argv[2]);
        size_t written = 0;
        for (int s = 4; s <= 12; ++s) written += library.stages[s].titles.size();
        const tanvo::SkipCounts& k = library.skipped;
        std::printf("%zu methods written to %s from %zu in %s\n", written, argv[2], collection.methods.size(), argv[1]);
        std::printf("skipped %d: %d jump methods, %d notations that do not parse, %d leads of more than %d changes, "
                    "%d lead heads that differ from the notation's, %d stages outside 4 to 12, %d titles without "
                    "their stage word\n",
                    k.Total(), k.jump, k.badNotation, k.longLead, tanvo::kMaxLeadChanges, k.leadHeadDiffers,
                    k.badStage, k.badTitle);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
