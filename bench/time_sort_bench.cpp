// Time sort on the rows a user has in front of him:
//  - the bundled example, rows as recorded (each row in striking order);
//  - a 6,500-row touch on twelve with a band's errors, as recorded;
//  - a ragged band: rows in place order, blows up to 60 ms before the blow
//    in front of them;
//  - shuffled blows across the whole table.
// Each benchmark reports beside Time sort's time its floor, std::stable_sort
// of the same records by time, and fails when Time sort's rows differ from
// plain neighbour swaps on the same rows, the reference it is checked by.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "../tools/tool_core.h"
#include "core/table.h"
#include "data/sorting.h"
#include "fake/test_program.h"
#include "files/tanvo_file.h"
#include "measures.h"

namespace {

using tanvo::BlowRecord;
using tanvo::Program;

struct Rows {
    int bells = 0;
    int rows = 0;
    std::vector<BlowRecord> blows;  // row by row, place by place
};

Rows BundledExample()
{
    const std::vector<uint8_t> bytes = tanvo::ReadWholeFile(std::string(TANVO_EXAMPLES) + "/example.tnv");
    tanvo::ReadRows read;
    const int bells = bytes[1];
    const int rows = tanvo::PlaceRingingRecords(read, bells, bytes);
    Rows out{bells, rows, {}};
    for (int r = 1; r <= rows; ++r)
        for (int q = 1; q <= bells; ++q) out.blows.push_back(read.rows(r, q));
    return out;
}

// Plain courses of Plain Bob Maximus one after another, struck by the
// example's band model at a twelve-bell pace; each row in striking order, as
// a recording deals them.
Rows RecordedTouch()
{
    using namespace tanvo_tools;
    std::vector<Row> rows;
    while (rows.size() < 6500)
        for (Row& r : TouchRows(12, "x1Tx1Tx1Tx1Tx1Tx1Tx1Tx1Tx1Tx1Tx1Tx12", "14", "-----------"))
            if (rows.size() < 6500) rows.push_back(std::move(r));
    StrikingModel model;
    model.interval = 180;
    Rows out{12, 6500, {}};
    for (const std::vector<Blow>& row : StrikeRows(rows, model))
        for (const Blow& b : row) out.blows.push_back({BellSymbol(b.bell), b.time});
    return out;
}

// 180 ms apart, each blow up to 120 ms off its place, kept in place order:
// a blow comes at most 60 ms before the one in front of it.
Rows RaggedBand()
{
    std::mt19937 rng(60);
    std::uniform_int_distribution<int> error(-120, 120);
    Rows out{12, 6500, {}};
    int32_t t = 10000;
    for (int r = 1; r <= out.rows; ++r) {
        if (r % 2 != 0) t += 180;
        for (int q = 0; q < 12; ++q, t += 180) out.blows.push_back({"1234567890ET"[q], t + error(rng)});
    }
    return out;
}

Rows ShuffledBlows()
{
    std::mt19937 rng(6500);
    std::uniform_int_distribution<int> jitter(-60, 60);
    Rows out{12, 6500, {}};
    for (int r = 0; r < out.rows; ++r)
        for (int q = 0; q < 12; ++q) out.blows.push_back({"1234567890ET"[q], 1000 + (r * 12 + q) * 200 + jitter(rng)});
    std::shuffle(out.blows.begin(), out.blows.end(), rng);
    return out;
}

void Load(Program& p, const Rows& rows)
{
    for (int r = 0; r <= rows.rows + 1; ++r)
        for (int q = 1; q <= tanvo::kMaxPlaces; ++q) p.RingingData(r, q) = BlowRecord{};
    size_t i = 0;
    for (int r = 1; r <= rows.rows; ++r)
        for (int q = 1; q <= rows.bells; ++q) p.RingingData(r, q) = rows.blows[i++];
    p.NoOfBells = static_cast<uint8_t>(rows.bells);
    p.NoOfRows = static_cast<int16_t>(rows.rows);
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

// The floor: the same records, in a list of their own, put in order of time
// by the standard library's stable sort.
std::vector<double> StableSortSeconds(const Rows& rows, int runs)
{
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        std::vector<BlowRecord> blows = rows.blows;
        const auto start = std::chrono::steady_clock::now();
        std::stable_sort(blows.begin(), blows.end(), [](const BlowRecord& a, const BlowRecord& b) { return a.time < b.time; });
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(blows.data());
    }
    return seconds;
}

void TimeSortBeside(benchmark::State& state, Rows (*make)())
{
    const Rows rows = make();
    tanvo::test::TestProgram t, u;
    Program& p = t.p();
    Program& ref = u.p();
    Load(ref, rows);
    NeighbourSwapTimeSort(ref);

    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        Load(p, rows);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        tanvo::TimeSortBlows(p);
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(p.RingingData(1, 1));
    }
    for (int r = 1; r <= rows.rows; ++r)
        for (int q = 1; q <= rows.bells; ++q)
            if (!(p.RingingData(r, q) == ref.RingingData(r, q))) {
                state.SkipWithError("Time sort and the neighbour swaps disagree");
                return;
            }
    state.counters["rows"] = rows.rows;
    tanvo::bench::CountSpread(state, "", runs, benchmark::kMicrosecond);
    tanvo::bench::CountSpread(state, "stable_sort_", StableSortSeconds(rows, static_cast<int>(std::min<size_t>(runs.size(), 1000))),
                              benchmark::kMicrosecond);
}

void BM_TimeSortBundledExample(benchmark::State& s) { TimeSortBeside(s, BundledExample); }
void BM_TimeSortRecordedTouch(benchmark::State& s) { TimeSortBeside(s, RecordedTouch); }
void BM_TimeSortRaggedBand(benchmark::State& s) { TimeSortBeside(s, RaggedBand); }
void BM_TimeSortShuffledBlows(benchmark::State& s) { TimeSortBeside(s, ShuffledBlows); }
BENCHMARK(BM_TimeSortBundledExample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimeSortRecordedTouch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimeSortRaggedBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimeSortShuffledBlows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
