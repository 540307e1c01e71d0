// Building the whole method library from the shipped collection, as
// scripts/run does (read the compressed XML, make every stage's three files
// and write them), against only uncompressing the collection.
#include <benchmark/benchmark.h>

#include "../tools/gzip_text.h"
#include "fake/test_program.h"
#include "methods/library_builder.h"

namespace tanvo {
namespace {

const std::string kCollection = std::string(TANVO_SOURCE_DIR) + "/data/cccbr-methods.xml.gz";

void BM_BuildWholeLibrary(benchmark::State& state)
{
    test::TempFolder folder;
    for (auto _ : state) {
        const MethodLibraryFiles lib = BuildLibrary(ReadCollection(tanvo_tools::ReadMaybeCompressed(kCollection)));
        WriteLibrary(lib, folder.Path() + "/CCCBR_lib");
        benchmark::DoNotOptimize(lib.skipped.Total());
    }
}
BENCHMARK(BM_BuildWholeLibrary)->Unit(benchmark::kMillisecond);

// Baseline: the collection uncompressed, nothing made of it.
void BM_UncompressCollection(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(tanvo_tools::ReadMaybeCompressed(kCollection).size());
}
BENCHMARK(BM_UncompressCollection)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tanvo

BENCHMARK_MAIN();
