// One full window of the blue-line diagram over a long peal on twelve:
// every line on, shading on, lead ends and calls marked. Drawn with the
// fake platform's fixed metrics and with Qt's real font metrics, then
// painted by the Qt view's painting code into an image of the picture's size.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <random>

#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "fake/test_program.h"
#include "platform/qt/qt_paint.h"
#include "platform/qt/qt_support.h"
#include "program/program.h"
#include "qt_bench.h"

namespace {

using tanvo::Program;

constexpr int kRows = 6500;
constexpr int kBells = 12;

void RingPeal(Program& p)
{
    p.NoOfBells = kBells;
    p.NoOfRows = kRows;
    p.LeadLength = 48;
    p.FaultThreshold = 50;
    p.Form1.Picture1.SetScaleWidth(4000);
    std::mt19937 random(12);
    std::normal_distribution<double> error(0, 30);
    for (int r = 1; r <= kRows; ++r) {
        for (int q = 1; q <= kBells; ++q) {
            // Plain hunting keeps every bell on the move from row to row.
            int bell = ((q - 1 + r) % kBells) + 1;
            int ideal = 850 + 230 * (q - 1);
            int actual = ideal + static_cast<int>(error(random));
            p.RingingData(r, q) = {tanvo::BellSymbol(p, bell), actual};
            p.FittedPositions(r, q) = {actual, ideal};
        }
        p.PNList(r) = r % 48 == 0 ? (r % 96 == 0 ? "14B" : "12L") : "x";
    }
    for (int b = 1; b <= kBells; ++b) p.ShowBellLine(b) = true;
    p.Form1.chkShading.SetValue(1);
    p.DataReady = true;
}

void Draw(benchmark::State& state, Program& p)
{
    RingPeal(p);
    p.Form1.VScroll.SetValue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tanvo::DrawBlueLines(p);
        benchmark::DoNotOptimize(p.Form1.Picture1.Ops().data());
    }
    state.counters["ops"] = static_cast<double>(p.Form1.Picture1.Ops().size());
    state.counters["rows"] = p.RowsOnScreen + 1;
}

void BM_DrawBlueLinesFullWindow(benchmark::State& state)
{
    tanvo::test::TestProgram t;
    Draw(state, t.p());
}
BENCHMARK(BM_DrawBlueLinesFullWindow)->Arg(1)->Arg(3200)->Arg(6460)->Unit(benchmark::kMicrosecond);

using tanvo::bench::QtProgram;

void BM_DrawBlueLinesQtMetrics(benchmark::State& state)
{
    QtProgram q;
    Draw(state, q.program);
}
BENCHMARK(BM_DrawBlueLinesQtMetrics)->Arg(1)->Arg(3200)->Unit(benchmark::kMicrosecond);

// With the main window shown, every operation also tells the picture's view.
void BM_DrawBlueLinesShownWindow(benchmark::State& state)
{
    QtProgram q;
    q.platform.Attach(q.program.Form1);
    q.program.Form1.Show();
    Draw(state, q.program);
}
BENCHMARK(BM_DrawBlueLinesShownWindow)->Arg(3200)->Unit(benchmark::kMicrosecond);

// The picture's own widget painting itself into an image: after the first
// paint, from the drawing it keeps (BM_PaintDiagramQt paints every operation).
void BM_PaintDiagramView(benchmark::State& state)
{
    QtProgram q;
    Program& p = q.program;
    q.platform.Attach(p.Form1);
    p.Form1.Show();
    RingPeal(p);
    p.Form1.VScroll.SetValue(3200);
    tanvo::DrawBlueLines(p);
    QWidget* widget = q.platform.WidgetOf(p.Form1.Picture1);
    if (!widget) {
        state.SkipWithError("no widget for the picture");
        return;
    }
    QImage image(widget->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        widget->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["ops"] = static_cast<double>(p.Form1.Picture1.Ops().size());
    state.counters["width"] = widget->width();
    state.counters["height"] = widget->height();
}
BENCHMARK(BM_PaintDiagramView)->Unit(benchmark::kMillisecond);

// The same painting code on an image of the picture's designed size.
void BM_PaintDiagramQt(benchmark::State& state)
{
    QtProgram q;
    Program& p = q.program;
    RingPeal(p);
    p.Form1.VScroll.SetValue(3200);
    tanvo::DrawBlueLines(p);
    const forms::PictureBox& pic = p.Form1.Picture1;
    QImage image(tanvo::platform::Px(pic.Width()), tanvo::platform::Px(pic.Height()), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), tanvo::platform::ToQColor(pic.BackColor()));
        tanvo::platform::PaintOps(painter, pic.Ops(), image.width() / pic.ScaleWidth(),
                                  image.height() / pic.ScaleHeight(), 1.0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["ops"] = static_cast<double>(pic.Ops().size());
}
BENCHMARK(BM_PaintDiagramQt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tanvo::bench::RunWithQt(argc, argv); }
