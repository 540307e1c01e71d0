// Opening the bundled example (230 rows of eight) as a user opens it, one
// program after another as the fuzz targets run it: the program made, the file
// read, fitted and drawn. Beside it, making the program alone, and reading
// the file's bytes alone. The open costs the rows in use, not the whole
// tables of 6,503 rows.
#include <benchmark/benchmark.h>

#include <string>

#include "fake/test_program.h"
#include "files/tanvo_file.h"

namespace tanvo::test {
namespace {

const std::string kExample = std::string(TANVO_EXAMPLES) + "/example.tnv";

void BM_MakeProgram(benchmark::State& state)
{
    for (auto _ : state) {
        TestProgram t;
        benchmark::DoNotOptimize(t.p().NoOfRows);
    }
}
BENCHMARK(BM_MakeProgram)->Unit(benchmark::kMicrosecond);

void BM_OpenExampleInANewProgram(benchmark::State& state)
{
    int16_t rows = 0;
    for (auto _ : state) {
        TestProgram t;
        t.p().Alpha = 0.4f;
        t.p().Beta = 0.1f;
        t.p().DataFileName = kExample;
        t.p().CommandLineOpen = true;
        mnuOpenT_Click(t.p());
        rows = t.p().NoOfRows;
    }
    if (rows == 0) state.SkipWithError("the example was not read");
}
BENCHMARK(BM_OpenExampleInANewProgram)->Unit(benchmark::kMicrosecond);

void BM_ReadExampleBytes(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(kExample));
}
BENCHMARK(BM_ReadExampleBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tanvo::test

BENCHMARK_MAIN();
