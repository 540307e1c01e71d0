// Both fitting filters over a full table: 6,500 rows on 12 bells; and the
// refit after a call half way, which fits again only the two courses of
// rows the call changed, beside the whole fit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "analysis/alpha_beta.h"
#include "analysis/hawkear.h"
#include "fake/test_program.h"
#include "program/program.h"

namespace {

using tanvo::Program;

// Rounds on 12 bells, 180 ms apart with a 360 ms handstroke gap, each blow up
// to 30 ms off (a fixed pseudo-random sequence, so every run fits the same).
void LoadPeal(Program& p)
{
    const char* rounds = "1234567890ET";
    uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 16) % 61) - 30;
    };
    p.NoOfBells = 12;
    p.BlowCount = 0;
    int32_t t = 10000;
    for (long r = 1; r <= 6500; ++r) {
        if (r > 1) t += (r % 2 != 0) ? 360 : 180;
        for (int q = 1; q <= 12; ++q) {
            if (q > 1) t += 180;
            p.RingingData(r, q) = {rounds[q - 1], t + noise()};
            ++p.BlowCount;
        }
    }
    p.NoOfRows = 6500;
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.StatsStartRow = 1;
}

template <void (*Fit)(Program&)>
void BM_Filter(benchmark::State& state)
{
    tanvo::test::TestProgram t;
    Program& p = t.p();
    tanvo::FillHawkearGains(p);
    LoadPeal(p);
    // Every run fits freshly loaded times, as after an open.
    const auto loaded = p.RingingData;
    Fit(p);
    if (!t.platform.messages.empty() || p.FittedPositions(6500, 12).ideal == 0) {
        state.SkipWithError("the fit did not reach the last row");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        p.RingingData = loaded;
        state.ResumeTiming();
        Fit(p);
        benchmark::DoNotOptimize(p.FittedPositions(6500, 12));
    }
}

BENCHMARK_TEMPLATE(BM_Filter, tanvo::Analyse)->Name("AlphaBeta/6500x12")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Filter, tanvo::PrepSFAnalyse)->Name("Hawkear/6500x12")->Unit(benchmark::kMillisecond);

// The method of rounds, fitted whole; then each run a call at row 3,001 that
// changes the method rows of two courses of Maximus (1,056 rows) after it:
// the bells from 2nds to 11ths turned about, and back at the next run.
template <void (*Whole)(Program&), void (*Refit)(Program&)>
void BM_RefitAfterACall(benchmark::State& state)
{
    tanvo::test::TestProgram t;
    Program& p = t.p();
    tanvo::FillHawkearGains(p);
    LoadPeal(p);
    p.MethodKnown = true;
    for (long r = 1; r <= p.NoOfRows; ++r)
        for (int q = 1; q <= 12; ++q) p.MethodRows(r, q) = p.RingingData(r, q).bell;
    Whole(p);
    for (auto _ : state) {
        for (long r = 3001; r <= 3001 + 1055; ++r) std::reverse(p.MethodRows.Row(r) + 1, p.MethodRows.Row(r) + 11);
        Refit(p);
        benchmark::DoNotOptimize(p.FittedPositions(4000, 12));
    }
    if (!t.platform.messages.empty()) state.SkipWithError(t.platform.messages.front().text.c_str());
}

BENCHMARK_TEMPLATE(BM_RefitAfterACall, tanvo::Analyse, tanvo::AnalyseChangedMethodRows)
    ->Name("AlphaBeta/RefitAfterACall/6500x12")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RefitAfterACall, tanvo::Analyse, tanvo::Analyse)
    ->Name("AlphaBeta/WholeFitAfterACall/6500x12")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RefitAfterACall, tanvo::PrepSFAnalyse, tanvo::PrepSFAnalyseChangedMethodRows)
    ->Name("Hawkear/RefitAfterACall/6500x12")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RefitAfterACall, tanvo::PrepSFAnalyse, tanvo::PrepSFAnalyse)
    ->Name("Hawkear/WholeFitAfterACall/6500x12")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
