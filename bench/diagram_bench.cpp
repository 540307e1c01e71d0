// One full window of the blue-line diagram over a long peal on twelve:
// every line on, shading on, lead ends and calls marked. Drawn with the
// fake platform's fixed metrics and with Qt's real font metrics, painted by
// the Qt view's painting code into an image of the picture's size, and, as
// a user gets it, on an X server (Xvfb, Qt's xcb platform): Page Down and
// Page Up pressed on the main window, timed from the key to the new diagram
// on the screen, beside a bare Qt window of the same size showing a new
// picture of the same size, timed to the screen in the same way.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "fake/test_program.h"
#include "measures.h"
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

using Clock = std::chrono::steady_clock;
using tanvo::bench::SecondsSince;

// Page Down and Page Up in turn, each a lead's rows on: the diagram drawn
// afresh and on the screen.
void BM_PageKeyToScreen(benchmark::State& state)
{
    QtProgram q;
    Program& p = q.program;
    q.ShowMainWindow();
    RingPeal(p);
    p.Form1.VScroll.SetValue(3200);
    tanvo::bench::WaitUntilOnScreen();
    const auto diagram = q.Diagram(state);
    if (!diagram) return;
    QWidget* main = diagram->main;
    std::vector<double> runs;
    bool down = true;
    for (auto _ : state) {
        const int from = p.Form1.VScroll.Value();
        const auto key = down ? Qt::Key_PageDown : Qt::Key_PageUp;
        down = !down;
        QWidget* to = tanvo::bench::KeyTarget(main);
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        QApplication::sendEvent(to, &release);
        const std::optional<double> seconds = tanvo::bench::SecondsToScreen(start);
        if (!seconds) {
            state.SkipWithError("the diagram did not reach the screen");
            return;
        }
        state.SetIterationTime(*seconds);
        runs.push_back(*seconds);
        if (p.Form1.VScroll.Value() == from) {
            state.SkipWithError("the key did not scroll the diagram");
            return;
        }
    }
    state.counters["ops"] = static_cast<double>(p.Form1.Picture1.Ops().size());
    tanvo::bench::CountSpread(state, "", runs);
    tanvo::bench::CountSpread(state, "bare_qt_", tanvo::bench::BarePictureSeconds(*main, *diagram->picture, static_cast<int>(runs.size())));
}
BENCHMARK(BM_PageKeyToScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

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

int main(int argc, char** argv) { return tanvo::bench::RunOnXServer(argc, argv); }
