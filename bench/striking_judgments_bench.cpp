// Striking judgments over a peal of 6,000 rows on twelve, as a user gets
// them: on an X server (Xvfb, Qt's xcb platform), the main window shown,
// Ctrl+S's range dialog left by a click on OK, timed from the click to the
// statistics on the screen (the frame of bars, the row graph drawn row by row
// and the window of figures). Beside it the floors, in the same run:
//  - the computation alone: the same procedures on the fake platform, which
//    draws nothing;
//  - a bare Qt window doing the same step: the graph's 6,000 points painted
//    at once into a window of the program's size and a window of text shown,
//    timed to the screen in the same way.
// Each as the least, the median and the most of its runs.
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <vector>

#include "analysis/striking_judgments.h"
#include "display/blue_lines.h"
#include "measures.h"
#include "qt_bench.h"

namespace {

using tanvo::Program;
using Clock = std::chrono::steady_clock;
using tanvo::bench::SecondsSince;

constexpr int kRows = 6000;
constexpr int kRuns = 9;

// A peal fitted and drawn, as after an open, with the comparative graphics.
void RingPeal(Program& p)
{
    tanvo::bench::RingFittedPeal(p, kRows, 6000);
    p.SettingsDialog.chkShowGraphics.SetTicked(true);
    p.DataReady = true;
    tanvo::DrawBlueLines(p);
}

// The same procedures on the fake platform: the dialog answered OK.
std::vector<double> ComputationSeconds()
{
    tanvo::test::TestProgram t;
    Program& p = t.p();
    RingPeal(p);
    t.platform.onModal["StatsDialog"] = [&p](forms::Form&) { p.StatsDialog.OKButton.Click(); };
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        tanvo::mnuSJ_Click(p);
        runs.push_back(SecondsSince(start));
    }
    return runs;
}

// A graph of `points` painted in one go.
class BareGraph : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<QPointF> points;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawLine(20, height() - 30, width() - 20, height() - 30);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
};

// The floor: a bare window of the main window's size with the graph where
// the program has it, and a window of the statistics' text, shown; hidden
// again between runs.
std::vector<double> BareWindowSeconds(const QWidget& mainWindow, const QWidget& graphWidget, const QWidget& statsWindow,
                                      const QString& text)
{
    QWidget window;
    window.resize(mainWindow.size());
    BareGraph graph(&window);
    graph.setGeometry(QRect(graphWidget.mapTo(&mainWindow, QPoint(0, 0)), graphWidget.size()));
    window.show();
    QLabel figures(text);
    figures.setWindowFlags(Qt::Dialog);
    figures.resize(statsWindow.size());
    figures.move(statsWindow.pos());
    std::vector<double> runs;
    if (!tanvo::bench::WaitUntilOnScreen()) return runs;
    std::mt19937 random(kRows);
    std::normal_distribution<double> error(0, 5);
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        graph.points.clear();
        for (int r = 0; r < kRows; ++r)
            graph.points.emplace_back(20 + r * (graph.width() - 40.0) / kRows, graph.height() / 2.0 + error(random));
        graph.update();
        figures.show();
        const std::optional<double> onScreen = tanvo::bench::SecondsToScreen(start);
        if (!onScreen) return {};
        runs.push_back(*onScreen);
        figures.hide();
        tanvo::bench::WaitUntilOnScreen();
    }
    return runs;
}

void BM_StrikingJudgmentsOkToScreen(benchmark::State& state)
{
    tanvo::bench::QtProgram q;
    q.ShowMainWindow();
    Program& p = q.program;
    tanvo::platform::QtPlatform& platform = q.platform;
    const std::string& message = q.message;
    RingPeal(p);
    tanvo::bench::WaitUntilOnScreen();

    QAction* command = platform.ActionOf(p.Form1.mnuSJ);
    if (!command || !command->isEnabled()) {
        state.SkipWithError("Striking judgments is not on the menu or not enabled");
        return;
    }
    std::vector<double> runs;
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
        const std::optional<double> seconds = tanvo::bench::SecondsToScreen(clicked);
        if (!seconds) {
            state.SkipWithError("the statistics did not reach the screen");
            return;
        }
        state.SetIterationTime(*seconds);
        runs.push_back(*seconds);
        if (!message.empty()) {
            state.SkipWithError(message.c_str());
            return;
        }
        QWidget* stats = platform.WindowOf(p.FormStats);
        auto* ok = qobject_cast<QPushButton*>(platform.WidgetOf(p.FormStats.cmdOK));
        if (!stats || !stats->isVisible() || !ok) {
            state.SkipWithError("the statistics are not shown");
            return;
        }
        // The user's OK on the figures puts the diagram back for the next run.
        ok->click();
        tanvo::bench::WaitUntilOnScreen();
    }
    tanvo::bench::CountSpread(state, "", runs);
    tanvo::bench::CountSpread(state, "computation_", ComputationSeconds());
    QWidget* graph = platform.WidgetOf(p.Form1.frmstats.picStats);
    QWidget* stats = platform.WindowOf(p.FormStats);
    if (graph && stats)
        tanvo::bench::CountSpread(state, "bare_qt_",
                                  BareWindowSeconds(*platform.WindowOf(p.Form1), *graph, *stats,
                                                    QString::fromStdString(p.FormStats.lblStats.Caption())));
}
BENCHMARK(BM_StrikingJudgmentsOkToScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

}  // namespace

int main(int argc, char** argv) { return tanvo::bench::RunOnXServer(argc, argv); }
