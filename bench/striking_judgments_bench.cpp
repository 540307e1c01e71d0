// Striking judgments over a peal of 6,000 rows on twelve, from the OK of the
// range dialog to the statistics shown (the frame, the row graph and the
// text), in the real window through the Qt platform (offscreen, the main
// window shown, the dialog's OK clicked), and the same procedures on the fake
// platform beside it. The Qt run reports both times and their ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "analysis/fit.h"
#include "analysis/striking_judgments.h"
#include "app/wiring.h"
#include "display/blue_lines.h"
#include "fake/test_program.h"
#include "platform/qt/qt_platform.h"
#include "program/program.h"

namespace {

using tanvo::Program;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 6000;

void RingPeal(Program& p)
{
    const char* rounds = "1234567890ET";
    std::mt19937 random(6000);
    std::normal_distribution<double> error(0, 25);
    p.NoOfBells = 12;
    p.BlowCount = 0;
    int32_t t = 10000;
    for (long r = 1; r <= kRows; ++r) {
        if (r > 1) t += (r % 2 != 0) ? 360 : 180;
        for (int q = 1; q <= 12; ++q) {
            if (q > 1) t += 180;
            p.RingingData(r, q) = {rounds[q - 1], t + static_cast<int32_t>(error(random))};
            ++p.BlowCount;
        }
    }
    p.NoOfRows = kRows;
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.FaultThreshold = 50;
    p.SettingsDialog.optAB.SetValue(true);
    p.SettingsDialog.chkShowGraphics.SetTicked(true);
    p.StatsStartRow = 1;
    p.StatsEndRow = kRows;
    tanvo::RunChosenFit(p);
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
    QTemporaryDir dir;
    tanvo::platform::QtPlatform platform;
    std::string message;
    platform.answerMessage = [&](const forms::MsgBoxRequest& r) {
        message = r.text;
        return forms::MsgResult::OK;
    };
    Program p(platform, tanvo::Paths{dir.path().toStdString()});
    tanvo::WireForms(p);
    platform.Attach(p.Form1);
    p.Form1.Show();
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

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The offscreen windows cannot be raised or sized by hints: say so once.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        static bool told = false;
        if (text.startsWith(QLatin1String("This plugin does not support"))) {
            if (told) return;
            told = true;
        }
        if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
