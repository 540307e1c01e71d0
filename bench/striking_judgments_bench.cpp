// Striking judgments over a peal of 6,000 rows on twelve, from the OK of the
// range dialog to the statistics shown (the frame, the row graph and the
// text), in the real window through the Qt platform (offscreen, the main
// window shown, the dialog's OK clicked), and the same procedures on the fake
// platform beside it. The Qt run reports both times and their ratio.
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "analysis/striking_judgments.h"
#include "display/blue_lines.h"
#include "qt_bench.h"

namespace {

using tanvo::Program;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 6000;

// A peal fitted and drawn, as after an open, with the comparative graphics.
void RingPeal(Program& p)
{
    tanvo::bench::RingFittedPeal(p, kRows, 6000);
    p.SettingsDialog.chkShowGraphics.SetTicked(true);
    p.DataReady = true;
    tanvo::DrawBlueLines(p);
}

// The same procedures on the fake platform: the dialog answered OK.
double FakeSeconds()
{
    tanvo::test::TestProgram t;
    Program& p = t.p();
    RingPeal(p);
    t.platform.onModal["StatsDialog"] = [&p](forms::Form&) { p.StatsDialog.OKButton.Click(); };
    double fastest = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        tanvo::mnuSJ_Click(p);
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

void BM_FakePlatformStrikingJudgments(benchmark::State& state)
{
    tanvo::test::TestProgram t;
    Program& p = t.p();
    RingPeal(p);
    t.platform.onModal["StatsDialog"] = [&p](forms::Form&) { p.StatsDialog.OKButton.Click(); };
    for (auto _ : state) tanvo::mnuSJ_Click(p);
}
BENCHMARK(BM_FakePlatformStrikingJudgments)->Unit(benchmark::kMillisecond);

void BM_QtWindowStrikingJudgments(benchmark::State& state)
{
    tanvo::bench::QtProgram q;
    q.ShowMainWindow();
    Program& p = q.program;
    tanvo::platform::QtPlatform& platform = q.platform;
    const std::string& message = q.message;
    RingPeal(p);
    QApplication::processEvents();

    QAction* command = platform.ActionOf(p.Form1.mnuSJ);
    if (!command || !command->isEnabled()) {
        state.SkipWithError("Striking judgments is not on the menu or not enabled");
        return;
    }
    double fastest = 1e9;
    for (auto _ : state) {
        // The click on OK, once the dialog shows, starts the clock.
        Clock::time_point clicked;
        std::function<void()> clickOk = [&] {
            auto* ok = qobject_cast<QPushButton*>(platform.WidgetOf(p.StatsDialog.OKButton));
            if (!ok || !ok->isVisible()) {
                QTimer::singleShot(1, clickOk);
                return;
            }
            clicked = Clock::now();
            ok->click();
        };
        QTimer::singleShot(0, clickOk);
        command->trigger();
        // What the command left to paint.
        QApplication::processEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - clicked).count();
        state.SetIterationTime(seconds);
        fastest = std::min(fastest, seconds);
        if (!message.empty()) {
            state.SkipWithError(message.c_str());
            return;
        }
        if (!platform.WindowOf(p.FormStats) || !platform.WindowOf(p.FormStats)->isVisible()) {
            state.SkipWithError("the statistics are not shown");
            return;
        }
    }
    const double fake = FakeSeconds();
    state.counters["fastest_ms"] = fastest * 1e3;
    state.counters["fake_platform_ms"] = fake * 1e3;
    state.counters["qt_over_fake"] = fastest / fake;
}
BENCHMARK(BM_QtWindowStrikingJudgments)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) { return tanvo::bench::RunWithQt(argc, argv); }
