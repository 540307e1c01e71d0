// Time sort of a badly ordered touch: 6,500 rows of 12 bells whose blows are
// shuffled across the whole table, against plain neighbour swaps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "data/sorting.h"
#include "fake/test_program.h"

namespace {

using tanvo::BlowRecord;
using tanvo::Program;

void ShuffledTouch(Program& p, int rows)
{
    const char symbols[] = "1234567890ET";
    std::mt19937 rng(6500);
    std::uniform_int_distribution<int> jitter(-60, 60);
    std::vector<BlowRecord> blows;
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < 12; ++q) blows.push_back({symbols[q], 1000 + (r * 12 + q) * 200 + jitter(rng)});
    std::shuffle(blows.begin(), blows.end(), rng);
    for (int r = 0; r <= rows + 1; ++r)
        for (int q = 1; q <= 12; ++q) p.RingingData(r, q) = BlowRecord{};
    size_t i = 0;
    for (int r = 1; r <= rows; ++r)
        for (int q = 1; q <= 12; ++q) p.RingingData(r, q) = blows[i++];
    p.NoOfBells = 12;
    p.NoOfRows = static_cast<int16_t>(rows);
}

// Whole rows, so the last row takes part like any other: passes of
// neighbour swaps, each starting at the row before the previous pass's first
// exchange.
void NeighbourSwapTimeSort(Program& p)
{
    const int n = p.NoOfBells, last = p.NoOfRows;
    auto& d = p.RingingData;
    int s = 1;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        int first = 0;
        for (int r = s; r <= last; ++r) {
            for (int q = 1; q <= n; ++q) {
                if (r == last && q == n) break;
                BlowRecord& a = d(r, q);
                BlowRecord& b = q < n ? d(r, q + 1) : d(r + 1, 1);
                if (a.time > b.time) {
                    std::swap(a, b);
                    if (!swapped) first = r;
                    swapped = true;
                }
            }
        }
        s = std::max(1, first - 1);
    }
}

void BM_TimeSort(benchmark::State& state)
{
    tanvo::test::TestProgram t;
    Program& p = t.p();
    for (auto _ : state) {
        state.PauseTiming();
        ShuffledTouch(p, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        tanvo::TimeSortBlows(p);
        benchmark::DoNotOptimize(p.RingingData(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}
BENCHMARK(BM_TimeSort)->Arg(650)->Arg(6500)->Unit(benchmark::kMillisecond);

// Run once per size: the full touch takes seconds. Its result is checked
// against Time sort's.
void BM_NeighbourSwapReference(benchmark::State& state)
{
    tanvo::test::TestProgram t, u;
    Program& p = t.p();
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ShuffledTouch(p, rows);
        state.ResumeTiming();
        NeighbourSwapTimeSort(p);
        benchmark::DoNotOptimize(p.RingingData(1, 1));
    }
    ShuffledTouch(u.p(), rows);
    tanvo::TimeSortBlows(u.p());
    for (int r = 1; r <= rows; ++r)
        for (int q = 1; q <= 12; ++q)
            if (!(p.RingingData(r, q) == u.p().RingingData(r, q))) {
                state.SkipWithError("Time sort and the neighbour swaps disagree");
                return;
            }
}
BENCHMARK(BM_NeighbourSwapReference)->Arg(650)->Arg(6500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
