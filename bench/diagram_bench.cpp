// One full window of the blue-line diagram over a long peal on twelve:
// every line on, shading on, lead ends and calls marked.
#include <benchmark/benchmark.h>

#include <random>

#include "display/blue_lines.h"
#include "fake/test_program.h"

namespace {

using tanvo::Program;

constexpr int kRows = 6500;
constexpr int kBells = 12;

void RingPeal(Program& p)
{
    p.NoOfBells = kBells;
    p.NoOfRows = kRows;
    p.LeadLength = 48;
    p.FaultThreshold = 50;
    p.Form1.Picture1.SetScaleWidth(4000);
    std::mt19937 random(12);
    std::normal_distribution<double> error(0, 30);
    for (int r = 1; r <= kRows; ++r) {
        int start = 850;
        for (int q = 1; q <= kBells; ++q) {
            // Plain hunting keeps every bell on the move from row to row.
            int bell = ((q - 1 + r) % kBells) + 1;
            int ideal = start + 230 * (q - 1);
            int actual = ideal + static_cast<int>(error(random));
            p.RingingData(r, q) = {tanvo::BellSymbol(p, bell), actual};
            p.FittedPositions(r, q) = {actual, ideal};
        }
        p.PNList(r) = r % 48 == 0 ? (r % 96 == 0 ? "14B" : "12L") : "x";
    }
    for (int b = 1; b <= kBells; ++b) p.ShowBellLine(b) = true;
    p.Form1.chkShading.SetValue(1);
    p.DataReady = true;
}

void BM_DrawBlueLinesFullWindow(benchmark::State& state)
{
    tanvo::test::TestProgram t;
    Program& p = t.p();
    RingPeal(p);
    p.Form1.VScroll.SetValue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tanvo::DrawBlueLines(p);
        benchmark::DoNotOptimize(p.Form1.Picture1.Ops().data());
    }
    state.counters["ops"] = static_cast<double>(p.Form1.Picture1.Ops().size());
    state.counters["rows"] = p.RowsOnScreen + 1;
}
BENCHMARK(BM_DrawBlueLinesFullWindow)->Arg(1)->Arg(3200)->Arg(6460)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
