// The printed report of a peal on twelve, 6,500 rows, written to a PDF file
// through the real Qt printer: the summary page, then pages of 72 rows with
// two bells' lines, fault shading and the symbols where they struck and
// where they should have. Beside it, the floor: a PDF of as many empty pages
// written by the same kind of Qt printer. Each as the least, the median and
// the most of its runs. TANVO_KEEP_REPORT=path keeps the file for a look.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

#include "measures.h"
#include "print/print.h"
#include "qt_bench.h"

namespace {

using tanvo::Program;
using Clock = std::chrono::steady_clock;
using tanvo::bench::SecondsSince;

// The pages of a PDF file that Qt wrote: its page tree's count.
int PagesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray pdf = file.readAll();
    const qsizetype at = pdf.indexOf("/Count ");
    return at < 0 ? 0 : pdf.mid(at + 7, 12).split('\n').first().trimmed().toInt();
}

// Empty pages written as the program's PDF printer writes them.
std::vector<double> EmptyPagesSeconds(const QString& path, int pages, int runs)
{
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(path);
        QPainter painter(&printer);
        for (int page = 1; page < pages; ++page) printer.newPage();
        painter.end();
        seconds.push_back(SecondsSince(start));
    }
    return seconds;
}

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
    std::vector<double> runs;
    for (auto _ : state) {
        const auto start = Clock::now();
        q.platform.SelectPdfPrinter(path.toStdString());
        tanvo::TanvoPrint(p, 1, 6500, 72, 72);
        runs.push_back(SecondsSince(start));
        if (!q.message.empty()) {
            state.SkipWithError(q.message.c_str());
            return;
        }
    }
    const int pages = PagesOf(path);
    state.counters["pdf_bytes"] = static_cast<double>(QFile(path).size());
    state.counters["pages"] = pages;
    tanvo::bench::CountSpread(state, "", runs);
    tanvo::bench::CountSpread(state, "empty_pages_",
                              EmptyPagesSeconds(dir.path() + "/empty.pdf", pages, static_cast<int>(runs.size())));
}
BENCHMARK(BM_PrintPealToPdf)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) { return tanvo::bench::RunWithQt(argc, argv); }
