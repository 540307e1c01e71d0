// Reading and writing a ringing-data file of 6,500 rows by 12 bells, against
// reading the same bytes with one read call.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "fake/test_program.h"
#include "files/tanvo_file.h"

namespace tanvo::test {
namespace {

constexpr int kRows = 6500;
constexpr int kBells = 12;

void Fill(Program& p)
{
    const char symbols[] = "1234567890ET";
    p.NoOfBells = kBells;
    int32_t t = 1000;
    for (int r = 1; r <= kRows; ++r)
        for (int q = 1; q <= kBells; ++q, t += 200) p.RingingData(r, q) = {symbols[q - 1], t};
}

// A full touch saved in the program folder; gives its path.
std::string SaveFullTouch(TestProgram& t)
{
    Fill(t.p());
    t.p().FileSeq = 1;
    AutoSave(t.p(), "Bench");
    return t.p().DataFileName;
}

void BM_WriteTnv(benchmark::State& state)
{
    TestProgram t;
    Fill(t.p());
    for (auto _ : state) {
        t.p().FileSeq = 1;
        AutoSave(t.p(), "Bench");
    }
    if (!t.platform.messages.empty()) state.SkipWithError(t.platform.messages[0].text.c_str());
}
BENCHMARK(BM_WriteTnv)->Unit(benchmark::kMillisecond);

void BM_ReadTnv(benchmark::State& state)
{
    TestProgram t;
    const std::string path = SaveFullTouch(t);
    for (auto _ : state) {
        t.p().DataFileName = path;
        t.p().CommandLineOpen = true;
        mnuOpenT_Click(t.p());
    }
    if (t.p().NoOfRows != kRows) state.SkipWithError("rows not read");
}
BENCHMARK(BM_ReadTnv)->Unit(benchmark::kMillisecond);

// The reading itself: the file's bytes into the ringing table.
void BM_ReadTnvRecords(benchmark::State& state)
{
    TestProgram t;
    const std::string path = SaveFullTouch(t);
    for (auto _ : state) {
        ReadRows read;
        benchmark::DoNotOptimize(PlaceRingingRecords(read, t.p().NoOfBells, ReadWholeFile(path)));
    }
}
BENCHMARK(BM_ReadTnvRecords)->Unit(benchmark::kMillisecond);

void BM_ReadBytesOnce(benchmark::State& state)
{
    TestProgram t;
    const std::string path = SaveFullTouch(t);
    std::vector<char> buffer((kRows * kBells + 1) * 5);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    }
}
BENCHMARK(BM_ReadBytesOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tanvo::test

BENCHMARK_MAIN();
