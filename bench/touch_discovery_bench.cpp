// Auto-detect method (Ctrl+M) to the finish of touch discovery on 5,000 rows
// of Plain Bob Major with 40 calls (30 bobs, 10 singles), struck by a band
// with a few blows clearly late, opened from its file as the user opens it
// and looked up in the library of the whole shipped collection. Baseline:
// one whole fit of those rows against the method rows, as detection makes
// before the first call; each call tried refits only the rows it changed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

#include "../tools/gzip_text.h"
#include "../tools/tool_core.h"
#include "analysis/fit.h"
#include "fake/test_program.h"
#include "files/tanvo_file.h"
#include "methods/library_builder.h"
#include "methods/methods.h"
#include "program/program.h"

namespace tanvo {
namespace {

const std::string kCollection = std::string(TANVO_SOURCE_DIR) + "/data/cccbr-methods.xml.gz";

// 309 leads that come round at the last lead end only. A true 5,000 of
// Plain Bob Major needs 45 calls or more (seven plain leads ring a course
// again); with 40 some rows come twice, but no run of plain leads is longer
// than 12, so the rows generated after each call reach the next.
constexpr std::string_view kCalling =
    "ppppsppppppbpppppppbppppppppppspppbpppppppspppppppbppppppppbppppppbppppppppppppbppppbppppspppppppbppppppbppppp"
    "pppbpppppppsppppppbppppppspppsppppbpppppbpppbpppppbpppppppppppbppppppppppspppppppbpppppbppppppbpppbpppppbppppp"
    "pspppppppbppppppppbppppppppsppppbppppppppppppbppppppppbppppppppppppbpppppbpppppppppppbppp";

std::vector<tanvo_tools::Row> TouchRows()
{
    const std::vector<std::string> lead = tanvo_tools::ParsePlaceNotation(tanvo_tools::kPlainBobMajorLead);
    std::vector<tanvo_tools::Row> rows(4, tanvo_tools::Rounds(8));
    tanvo_tools::Row row = tanvo_tools::Rounds(8);
    for (char call : kCalling)
        for (size_t i = 0; i < lead.size(); ++i) {
            const bool leadEnd = i + 1 == lead.size();
            row = tanvo_tools::ApplyChange(row, !leadEnd ? lead[i] : call == 'b' ? "14" : call == 's' ? "1234" : lead[i]);
            rows.push_back(row);
        }
    while (rows.size() < 5000) rows.push_back(tanvo_tools::Rounds(8));
    return rows;
}

struct Rig {
    Rig()
    {
        WriteLibrary(BuildLibrary(ReadCollection(tanvo_tools::ReadMaybeCompressed(kCollection))), t.folder.File("CCCBR_lib"));
        auto struck = tanvo_tools::StrikeRows(TouchRows());
        // A few blows clearly late, some at the rows that show a call: each
        // swaps with the bell after it in the rows as struck.
        for (size_t row : {83u, 212u, 499u, 1363u, 1809u, 2100u, 2660u, 3141u, 3512u, 4020u}) {
            auto& blows = struck[row];
            blows[3].time += 250;
            std::stable_sort(blows.begin(), blows.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        const std::vector<uint8_t> bytes = tanvo_tools::EncodeTnv(8, struck);
        path = t.folder.File("touch.tnv");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Program& p = t.p();
        p.Alpha = 0.4f;
        p.Beta = 0.1f;
        p.FaultThreshold = 50;
    }
    // File, Open (Tanvo), as the user opens the touch.
    void Open()
    {
        Program& p = t.p();
        p.DataFileName = path;
        p.CommandLineOpen = true;
        mnuOpenT_Click(p);
        t.platform.messages.clear();
        t.platform.msgAnswers = {forms::MsgResult::No};  // "Save touch?"
    }
    int CallsFound()
    {
        Program& p = t.p();
        int calls = 0;
        for (long r = 1; r <= p.NoOfRows; ++r) {
            const std::string& e = p.PNList(r);
            if (!e.empty() && (e.back() == 'B' || e.back() == 'S')) ++calls;
        }
        return calls;
    }
    test::TestProgram t;
    std::string path;
};

void BM_DiscoverPlainBobMajorWith40Calls(benchmark::State& state)
{
    Rig rig;
    Program& p = rig.t.p();
    for (auto _ : state) {
        state.PauseTiming();
        rig.Open();
        state.ResumeTiming();
        mnuDetectMethod_Click(p);
    }
    if (p.NoOfRows != 5000 || p.MethodName != "Plain Bob" || rig.CallsFound() != 40 ||
        rig.t.platform.MessageTexts() != std::vector<std::string>{"Save touch?"})
        state.SkipWithError(("the touch was not followed: rows " + std::to_string(p.NoOfRows) + " " + p.MethodName + ", " + std::to_string(rig.CallsFound()) + " calls, " +
                             (rig.t.platform.messages.empty() ? std::string() : rig.t.platform.messages.front().text))
                                .c_str());
}
BENCHMARK(BM_DiscoverPlainBobMajorWith40Calls)->Unit(benchmark::kMillisecond);

void BM_OneFitOfTheTouch(benchmark::State& state)
{
    Rig rig;
    rig.Open();
    mnuDetectMethod_Click(rig.t.p());
    for (auto _ : state) RunChosenFit(rig.t.p());
}
BENCHMARK(BM_OneFitOfTheTouch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tanvo

BENCHMARK_MAIN();
