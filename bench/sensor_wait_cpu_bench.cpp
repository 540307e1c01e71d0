// What recording from the bells costs the machine: the program in its real
// window (on an X server of its own, Qt's xcb platform, the main window
// shown), recording a touch from a simulated Multi Bell Interface on a
// pseudo-terminal. CPU time of the whole process, and of its window's thread
// alone, as a share of the wall time: over 10 s of waiting for the first
// blow, and over 10 s of blows at a band's pace. Escape, pressed on the main
// window, ends the recording.
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <ctime>

#include "measures.h"
#include "qt_bench.h"
#include "sim/simulated_interface.h"

namespace {

using tanvo::Program;
using tanvo::bench::Seconds;

constexpr int kMeasureMs = 10000;

// Records with the interface sending `blows` blows from 0.5 s on, `gapMs`
// apart; after 0.5 s of the recording, measures for 10 s, then presses Escape.
void RecordAndMeasure(benchmark::State& state, int blows, int gapMs)
{
    tanvo::bench::QtProgram q(forms::MsgResult::No);
    q.ShowMainWindow();
    Program& p = q.program;
    tanvo::platform::QtPlatform& platform = q.platform;
    const std::string& message = q.message;

    tanvo::test::SimulatedInterface sim(tanvo::test::SimulatedInterface::Kind::Mbi);
    p.MSComm1 = platform.CreateSerialPort();
    p.MSComm1->SetPortName(sim.PortText());
    p.MSComm1->Open();
    p.SettingsDialog.chkMBI.SetTicked(true);
    p.TimeOutMs = 30000;
    for (int k = 0; k < blows; ++k) sim.Blow(500 + static_cast<uint32_t>(k * gapMs), "12345678"[k % 8]);
    sim.Start();

    double process = 0, window = 0, wall = 0;
    for (auto _ : state) {
        QTimer::singleShot(500, [&] {
            const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), window0 = Seconds(CLOCK_THREAD_CPUTIME_ID),
                         wall0 = Seconds(CLOCK_MONOTONIC);
            QTimer::singleShot(kMeasureMs, [&, process0, window0, wall0] {
                wall = Seconds(CLOCK_MONOTONIC) - wall0;
                process = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
                window = Seconds(CLOCK_THREAD_CPUTIME_ID) - window0;
                QWidget* to = tanvo::bench::KeyTarget(platform.WindowOf(p.Form1));
                QApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                QApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
            });
        });
        QAction* record = platform.ActionOf(p.Form1.mnuRecB);
        if (!record) {
            state.SkipWithError("no Record touch from bells on the menu");
            return;
        }
        record->trigger();
    }
    if (wall == 0) {
        state.SkipWithError(message.empty() ? "the recording ended before the measurement" : message.c_str());
        return;
    }
    state.counters["process_cpu_percent"] = process / wall * 100;
    state.counters["window_thread_cpu_percent"] = window / wall * 100;
    state.counters["blows_recorded"] = p.BlowCount;
}

void BM_WaitingForTheFirstBlow(benchmark::State& state) { RecordAndMeasure(state, 0, 0); }
void BM_BlowsAtABandsPace(benchmark::State& state) { RecordAndMeasure(state, 60, 200); }
BENCHMARK(BM_WaitingForTheFirstBlow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BlowsAtABandsPace)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return tanvo::bench::RunOnXServer(argc, argv); }
