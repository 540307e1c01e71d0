#pragma once
// What the benchmarks of the real windows share: the program on the Qt
// platform (offscreen), a fitted peal on twelve, and a main that runs them
// under a QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "analysis/fit.h"
#include "app/wiring.h"
#include "fake/test_program.h"
#include "platform/qt/qt_platform.h"
#include "program/program.h"

namespace tanvo::bench {

// The program on the Qt platform, wired, in a folder of its own. Its first
// message is kept (and answered `answer`), to fail the run on.
struct QtProgram {
    explicit QtProgram(forms::MsgResult answer = forms::MsgResult::OK)
    {
        platform.answerMessage = [this, answer](const forms::MsgBoxRequest& r) {
            if (message.empty()) message = r.text;
            return answer;
        };
        WireForms(program);
    }
    // The main window shown, as the user has it.
    void ShowMainWindow()
    {
        platform.Attach(program.Form1);
        program.Form1.Show();
        QApplication::processEvents();
    }
    test::TempFolder folder;
    platform::QtPlatform platform;
    Program program{platform, Paths{folder.Path()}};
    std::string message;
};

// Rows on twelve bells, 180 ms apart with a 360 ms handstroke gap, each blow
// off by a band's error, fitted with the alpha-beta filter over them all.
inline void RingFittedPeal(Program& p, int rows, unsigned seed)
{
    const char* rounds = "1234567890ET";
    std::mt19937 random(seed);
    std::normal_distribution<double> error(0, 25);
    p.NoOfBells = 12;
    p.BlowCount = 0;
    int32_t t = 10000;
    for (long r = 1; r <= rows; ++r) {
        if (r > 1) t += (r % 2 != 0) ? 360 : 180;
        for (int q = 1; q <= 12; ++q) {
            if (q > 1) t += 180;
            p.RingingData(r, q) = {rounds[q - 1], t + static_cast<int32_t>(error(random))};
            ++p.BlowCount;
        }
    }
    p.NoOfRows = static_cast<int16_t>(rows);
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.FaultThreshold = 50;
    p.SettingsDialog.optAB.SetValue(true);
    p.StatsStartRow = 1;
    p.StatsEndRow = static_cast<int16_t>(rows);
    RunChosenFit(p);
}

// Runs the benchmarks under a QApplication on the offscreen platform. The
// offscreen windows cannot be raised or sized by hints: that is said once.
inline int RunWithQt(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        static bool told = false;
        if (text.startsWith(QLatin1String("This plugin does not support"))) {
            if (told) return;
            told = true;
        }
        if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tanvo::bench
