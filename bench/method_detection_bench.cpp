// Auto-detect method (Ctrl+M, touch discovery following the touch to its
// end) on long touches with bobs, as a user runs it: the touch opened from
// its file in the main window on an X server of the run's own (Xvfb, Qt's
// xcb platform), Ctrl+M pressed, timed to the followed touch's pixels on the
// screen ("Save touch?" answered No). Beside it, its floors: the same
// command on the fake platform, the computation alone; and a bare Qt window
// showing a new picture of the diagram's size, timed to the screen in the
// same way. The method library is the whole shipped collection's.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <QtTest>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "fake/test_program.h"
#include "files/tanvo_file.h"
#include "long_touches.h"
#include "measures.h"
#include "methods/methods.h"
#include "program/program.h"
#include "qt_bench.h"

namespace tanvo {
namespace {

using bench::LongTouch;
using bench::SecondsSince;
using Clock = std::chrono::steady_clock;

int CallsFound(const Program& p)
{
    int calls = 0;
    for (long r = 1; r <= p.NoOfRows; ++r) {
        const std::string& e = p.PNList(r);
        if (!e.empty() && (e.back() == 'B' || e.back() == 'S')) ++calls;
    }
    return calls;
}

// The touch followed to its end with every bob found, and only "Save touch?" asked.
std::string Fault(const Program& p, const LongTouch& touch, const std::vector<std::string>& messages)
{
    if (p.NoOfRows == touch.rows && CallsFound(p) == touch.bobs && messages == std::vector<std::string>{"Save touch?"}) return "";
    return "the touch was not followed: " + std::to_string(p.NoOfRows) + " rows, " + p.MethodName + ", " + std::to_string(CallsFound(p)) +
           " calls, " + (messages.empty() ? std::string("no message") : messages.front());
}

// As the file's reader opens the touch named on the command line.
void Open(Program& p, const std::string& path)
{
    p.DataFileName = path;
    p.CommandLineOpen = true;
    mnuOpenT_Click(p);
    p.CommandLineOpen = false;
}

void SetFit(Program& p)
{
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.FaultThreshold = 50;
}

void BM_DetectComputation(benchmark::State& state, const LongTouch touch)
{
    test::TestProgram t;
    bench::WriteShippedLibrary(t.folder.File("CCCBR_lib"));
    const std::string path = t.folder.File("touch.tnv");
    bench::WriteTouch(touch, path);
    Program& p = t.p();
    SetFit(p);
    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        Open(p, path);
        t.platform.messages.clear();
        t.platform.msgAnswers = {forms::MsgResult::No};  // "Save touch?"
        state.ResumeTiming();
        const auto start = Clock::now();
        mnuDetectMethod_Click(p);
        runs.push_back(SecondsSince(start));
    }
    if (const std::string fault = Fault(p, touch, t.platform.MessageTexts()); !fault.empty()) state.SkipWithError(fault.c_str());
    bench::CountSpread(state, "", runs);
}
BENCHMARK_CAPTURE(BM_DetectComputation, CambridgeMajor5000With55Bobs, bench::kCambridgeMajor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DetectComputation, CambridgeMaximus6500With40Bobs, bench::kCambridgeMaximus)->Unit(benchmark::kMillisecond);

// How the cost grows with the touch: a half and a quarter of the 5,000 of
// Major, with as many bobs a lead.
void BM_DetectComputationByRows(benchmark::State& state)
{
    LongTouch touch = bench::kCambridgeMajor;
    const int share = static_cast<int>(state.range(0));
    touch.leads /= share;
    touch.bobs /= share;
    touch.rows = 4 + 32 * touch.leads;
    state.counters["rows"] = touch.rows;
    BM_DetectComputation(state, touch);
}
BENCHMARK(BM_DetectComputationByRows)->Arg(4)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CtrlMToScreen(benchmark::State& state, const LongTouch& touch)
{
    bench::QtProgram q;
    Program& p = q.program;
    std::vector<std::string> messages;
    q.platform.answerMessage = [&messages](const forms::MsgBoxRequest& r) {
        messages.push_back(r.text);
        return r.buttons == forms::MsgButtons::YesNo ? forms::MsgResult::No : forms::MsgResult::OK;
    };
    bench::WriteShippedLibrary(q.folder.File("CCCBR_lib"));
    const std::string path = q.folder.File("touch.tnv");
    bench::WriteTouch(touch, path);
    SetFit(p);
    q.ShowMainWindow();
    const auto diagram = q.Diagram(state);
    if (!diagram) return;
    QWidget* main = diagram->main;
    std::vector<double> runs;
    for (auto _ : state) {
        Open(p, path);
        messages.clear();
        if (!bench::WaitUntilOnScreen()) {
            state.SkipWithError("the touch did not reach the screen");
            return;
        }
        const auto start = Clock::now();
        QTest::keyClick(bench::KeyTarget(main), Qt::Key_M, Qt::ControlModifier);
        const std::optional<double> seconds = bench::SecondsToScreen(start);
        if (!seconds) {
            state.SkipWithError("the followed touch did not reach the screen");
            return;
        }
        state.SetIterationTime(*seconds);
        runs.push_back(*seconds);
        if (const std::string fault = Fault(p, touch, messages); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            return;
        }
    }
    bench::CountSpread(state, "", runs);
    bench::CountSpread(state, "bare_qt_", bench::BarePictureSeconds(*main, *diagram->picture, static_cast<int>(runs.size())));
}
BENCHMARK_CAPTURE(BM_CtrlMToScreen, CambridgeMajor5000With55Bobs, bench::kCambridgeMajor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);
BENCHMARK_CAPTURE(BM_CtrlMToScreen, CambridgeMaximus6500With40Bobs, bench::kCambridgeMaximus)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

}  // namespace
}  // namespace tanvo

int main(int argc, char** argv) { return tanvo::bench::RunOnXServer(argc, argv); }
