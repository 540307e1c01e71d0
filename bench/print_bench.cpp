// The printed report of a peal on twelve, 6,500 rows, written to a PDF file
// through the real Qt printer: the summary page, then pages of 72 rows with
// two bells' lines, fault shading and the symbols where they struck and
// where they should have. TANVO_KEEP_REPORT=path keeps the file for a look.
#include <QFile>
#include <QTemporaryDir>

#include "print/print.h"
#include "qt_bench.h"

namespace {

using tanvo::Program;

void BM_PrintPealToPdf(benchmark::State& state)
{
    tanvo::bench::QtProgram q;
    Program& p = q.program;
    tanvo::bench::RingFittedPeal(p, 6500, 6500);
    p.DataFileName = "/home/ringer/Tanvo/Tanvo_24_06_11_1.tnv";
    p.ShowBellLine(1) = true;
    p.ShowBellLine(8) = true;
    p.Form1.chkShading.SetTicked(true);
    p.PrintDialog.chkPrintStats.SetTicked(true);
    p.PrintDialog.chkPrintShb.SetTicked(true);
    QTemporaryDir dir;
    const QString path = qEnvironmentVariableIsSet("TANVO_KEEP_REPORT") ? qEnvironmentVariable("TANVO_KEEP_REPORT")
                                                                        : dir.path() + "/report.pdf";
    for (auto _ : state) {
        q.platform.SelectPdfPrinter(path.toStdString());
        tanvo::TanvoPrint(p, 1, 6500, 72, 72);
        if (!q.message.empty()) {
            state.SkipWithError(q.message.c_str());
            return;
        }
    }
    state.counters["pdf_bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_PrintPealToPdf)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) { return tanvo::bench::RunWithQt(argc, argv); }
