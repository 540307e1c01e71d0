// Generating a method's rows as Done does over 6,500 rows of data: the
// plain course of the collection's longest (Limited Slip Differential
// Maximus, 5,040 rows), then rounds to the end of the data. Baseline:
// rounds written into all 6,500 rows.
#include <benchmark/benchmark.h>

#include "fake/test_program.h"
#include "methods/library_builder.h"
#include "methods/row_generation.h"
#include "program/program.h"

namespace tanvo {
namespace {

constexpr int16_t kRows = 6500;

struct Rig {
    Rig()
    {
        Program& p = t.p();
        p.NoOfBells = 12;
        p.Stage = 12;
        p.NoOfRows = kRows;
        p.MethodStartRow = 3;
        for (const std::string& c : ExpandNotation(kNotation, 12)) p.PlaceNotation += (p.PlaceNotation.empty() ? "" : "\t") + c;
        PrepGenerateRows(p, "Limited Slip Differential", false);
    }
    void Clear()
    {
        Program& p = t.p();
        for (long r = 0; r <= kMaxFittedRow; ++r) p.PNList(r).clear();
        p.MethodRows.Fill('\0');
    }
    static constexpr const char* kNotation =
        "-1T-14-1T-14-1T-14-1T-14-1T-14-3T-14-1T-14-1T-14-1T-14-1T-14-1T-14-3T-14-1T-14-1T-14-1T-14-1T-14-1T-14-1T-14-1T-14-3T-14-123T-14";
    test::TestProgram t;
};

void BM_GenerateLongestCourse(benchmark::State& state)
{
    Rig rig;
    Program& p = rig.t.p();
    for (auto _ : state) {
        state.PauseTiming();
        rig.Clear();
        FillRounds(p, 1, 2);
        state.ResumeTiming();
        GenerateRows(p, 3, "M");
    }
    if (!p.CameRound || p.RoundsRow != 5042 || !rig.t.platform.messages.empty()) state.SkipWithError("the course did not come round");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GenerateLongestCourse)->Unit(benchmark::kMicrosecond);

// Baseline: the same rows all written as rounds.
void BM_FillRoundsEverywhere(benchmark::State& state)
{
    Rig rig;
    Program& p = rig.t.p();
    for (auto _ : state) {
        state.PauseTiming();
        rig.Clear();
        state.ResumeTiming();
        FillRounds(p, 2, kRows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillRoundsEverywhere)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tanvo

BENCHMARK_MAIN();
