// Builds the method library (CCCBR<n>.txt, MethodNames<n>.txt, z<n>.tvm for
// stages 4 to 12) from the methods collection in its published XML form,
// plain or gzip-compressed.
#include <cstdio>
#include <exception>

#include "gzip_text.h"
#include "methods/library_builder.h"

// Reads the whole collection and builds every stage in memory before the library folder is first
// used, so a collection that cannot be read or built changes nothing there. Skipped methods are
// counted in the report and do not fail the run. The exit code is 2 for a wrong number of
// arguments, 1 when a step throws and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <collection.xml[.gz]> <library folder>\n", argv[0]);
        return 2;
    }
    try {
        const tanvo::Collection collection = tanvo::ReadCollection(tanvo_tools::ReadMaybeCompressed(argv[1]));
        const tanvo::MethodLibraryFiles library = tanvo::BuildLibrary(collection);
        tanvo::WriteLibrary(library, argv[2]);
        size_t written = 0;
        // The stages are indexed by their own number, so 4 to 12 are used directly.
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
