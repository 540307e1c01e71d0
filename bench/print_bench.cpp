// The printed report of a peal on twelve, 6,500 rows, written to a PDF file
// through the real Qt printer: the summary page, then pages of 72 rows with
// two bells' lines, fault shading and the symbols where they struck and
// where they should have. TANVO_KEEP_REPORT=path keeps the file for a look.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <random>

#include "analysis/fit.h"
#include "app/wiring.h"
#include "platform/qt/qt_platform.h"
#include "print/print.h"
#include "program/program.h"

namespace {

using tanvo::Program;

void RingPeal(Program& p)
{
    const char* rounds = "1234567890ET";
    std::mt19937 random(6500);
    std::normal_distribution<double> error(0, 25);
    p.NoOfBells = 12;
    p.BlowCount = 0;
    int32_t t = 10000;
    for (long r = 1; r <= 6500; ++r) {
        if (r > 1) t += (r % 2 != 0) ? 360 : 180;
        for (int q = 1; q <= 12; ++q) {
            if (q > 1) t += 180;
            p.RingingData(r, q) = {rounds[q - 1], t + static_cast<int32_t>(error(random))};
            ++p.BlowCount;
        }
    }
    p.NoOfRows = 6500;
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.FaultThreshold = 50;
    p.SettingsDialog.optAB.SetValue(true);
    p.StatsStartRow = 1;
    p.StatsEndRow = 6500;
    tanvo::RunChosenFit(p);
    p.DataFileName = "/home/ringer/Tanvo/Tanvo_24_06_11_1.tnv";
    p.ShowBellLine(1) = true;
    p.ShowBellLine(8) = true;
    p.Form1.chkShading.SetTicked(true);
    p.PrintDialog.chkPrintStats.SetTicked(true);
    p.PrintDialog.chkPrintShb.SetTicked(true);
}

void BM_PrintPealToPdf(benchmark::State& state)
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
    RingPeal(p);
    const QString path = qEnvironmentVariableIsSet("TANVO_KEEP_REPORT") ? qEnvironmentVariable("TANVO_KEEP_REPORT") : dir.path() + "/report.pdf";
    for (auto _ : state) {
        platform.SelectPdfPrinter(path.toStdString());
        tanvo::TanvoPrint(p, 1, 6500, 72, 72);
        if (!message.empty()) {
            state.SkipWithError(message.c_str());
            return;
        }
    }
    state.counters["pdf_bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_PrintPealToPdf)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
