// Auto-detect method (Ctrl+M, with touch discovery following the plain
// course to its end) on a plain course of Cambridge Surprise Major struck by
// a band, against the library of the whole shipped collection; the index is
// read afresh each time. Baseline: reading that stage's index once, line by
// line.
#include <benchmark/benchmark.h>

#include <fstream>

#include "../tools/gzip_text.h"
#include "../tools/tool_core.h"
#include "data/ringing_data.h"
#include "fake/test_program.h"
#include "methods/library_builder.h"
#include "methods/methods.h"
#include "program/program.h"

namespace tanvo {
namespace {

const std::string kCollection = std::string(TANVO_SOURCE_DIR) + "/data/cccbr-methods.xml.gz";

// Rounds, the plain course from its published notation, rounds.
std::vector<tanvo_tools::Row> CambridgeCourse()
{
    const std::vector<std::string> lead = ExpandNotation("-38-14-1258-36-14-58-16-78,12", 8);
    std::vector<tanvo_tools::Row> rows(4, tanvo_tools::Rounds(8));
    tanvo_tools::Row row = tanvo_tools::Rounds(8);
    for (int l = 0; l < 7; ++l)
        for (const std::string& c : lead) {
            row = tanvo_tools::ApplyChange(row, c == "-" ? "" : c);
            rows.push_back(row);
        }
    for (int i = 0; i < 4; ++i) rows.push_back(tanvo_tools::Rounds(8));
    return rows;
}

struct Rig {
    Rig()
    {
        WriteLibrary(BuildLibrary(ReadCollection(tanvo_tools::ReadMaybeCompressed(kCollection))), t.folder.File("CCCBR_lib"));
        const auto struck = tanvo_tools::StrikeRows(CambridgeCourse());
        Program& p = t.p();
        p.NoOfBells = 8;
        long r = 1;
        for (const auto& row : struck) {
            long q = 1;
            for (const auto& b : row) p.RingingData(r, q++) = {tanvo_tools::BellSymbol(b.bell), b.time};
            ++r;
        }
        p.NoOfRows = static_cast<int16_t>(struck.size());
        p.BlowCount = p.NoOfRows * 8;
        rows = p.RingingData;
        // The fit's settings as start-up gives them.
        p.Alpha = 0.4f;
        p.Beta = 0.1f;
        p.FaultThreshold = 50;
    }
    void Reset()
    {
        // As the file's reader leaves the touch.
        Program& p = t.p();
        ClearData(p);
        p.RingingData = rows;
        p.NoOfBells = 8;
        p.NoOfRows = static_cast<int16_t>(CambridgeCourse().size());
        p.BlowCount = p.NoOfRows * 8;
        p.Form1.lblSorted.SetCaption("Row-sorted");
        t.platform.messages.clear();
        t.platform.msgAnswers = {forms::MsgResult::No};  // discovery's "Save touch?"
    }
    test::TestProgram t;
    core::Table2<BlowRecord> rows{0, kMaxRingingRow, 1, kMaxPlaces};
};

void BM_DetectCambridgeMajor(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Reset();
        state.ResumeTiming();
        mnuDetectMethod_Click(rig.t.p());
    }
    if (rig.t.p().MethodName != "Cambridge Surprise" || rig.t.platform.MessageTexts() != std::vector<std::string>{"Save touch?"})
        state.SkipWithError(("Cambridge Surprise Major was not found: " + rig.t.p().MethodName + " " + (rig.t.platform.messages.empty() ? std::string() : rig.t.platform.messages.front().text)).c_str());
}
BENCHMARK(BM_DetectCambridgeMajor)->Unit(benchmark::kMillisecond);

void BM_ReadMajorIndex(benchmark::State& state)
{
    Rig rig;
    const std::string path = rig.t.folder.File("CCCBR_lib/z8.tvm");
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        size_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadMajorIndex)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tanvo

BENCHMARK_MAIN();
