#pragma once
// What the benchmarks of the real windows share: the program on the Qt
// platform, a fitted peal on twelve, and mains that run them under a
// QApplication: RunOnXServer on an X server of the run's own (Xvfb, Qt's
// xcb platform), where a window's cost is what a user gets, and RunWithQt on
// the offscreen platform for those that show no window. After a step,
// WaitUntilOnScreen returns once its pixels have reached the screen, and
// SecondsToScreen times it to there; BarePictureSeconds times a bare Qt
// window's new picture to there, the floor of a step that draws one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/fit.h"
#include "app/wiring.h"
#include "fake/test_program.h"
#include "measures.h"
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
    // The main window and its diagram's widget; nothing, the run skipped
    // with the reason, where either has none.
    struct DiagramWidgets {
        QWidget* main;
        QWidget* picture;
    };
    std::optional<DiagramWidgets> Diagram(benchmark::State& state)
    {
        QWidget* main = platform.WindowOf(program.Form1);
        QWidget* picture = platform.WidgetOf(program.Form1.Picture1);
        if (main && picture) return DiagramWidgets{main, picture};
        state.SkipWithError("no window for the diagram");
        return std::nullopt;
    }
    test::TempFolder folder;
    platform::QtPlatform platform;
    Program program{platform, Paths{folder.Path()}};
    std::string message;
};

// Where a key goes: the widget with the focus, else the window.
inline QWidget* KeyTarget(QWidget* window) { return QApplication::focusWidget() ? QApplication::focusWidget() : window; }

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

// Xvfb on a display number it picks itself, for as long as this lives; it
// ends with the process that started it, should that die first.
class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    // The display's name (":3"), or empty with `why` said when no server
    // could be started.
    std::string Start(std::string& why)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            why = "no pipe for Xvfb's display number";
            return {};
        }
        const std::string fd = std::to_string(ready[1]);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(ready[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        if (pid_ > 0) {
            // The server writes its display's number once it takes clients.
            pollfd wait{ready[0], POLLIN, 0};
            char c = 0;
            while (::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        }
        ::close(ready[0]);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) return ":" + number;
        int status = 0;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed" : "Xvfb did not start";
        return {};
    }

private:
    pid_t pid_ = -1;
};

namespace detail {

inline int RunBenchmarks(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace detail

// Runs the benchmarks under a QApplication on the offscreen platform, for
// those that show no window. The offscreen windows cannot be raised or sized
// by hints: that is said once.
inline int RunWithQt(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        static bool told = false;
        if (text.startsWith(QLatin1String("This plugin does not support"))) {
            if (told) return;
            told = true;
        }
        if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    return detail::RunBenchmarks(argc, argv);
}

// Runs the benchmarks under a QApplication on Qt's xcb platform, on an X
// server started for the run and stopped at its end. Where none can be
// started, says so in one line and runs nothing.
inline int RunOnXServer(int argc, char** argv)
{
    XServer server;
    std::string why;
    const std::string display = server.Start(why);
    if (display.empty()) {
        std::printf("%s: skipped, no X server: %s\n", argc > 0 ? argv[0] : "benchmark", why.c_str());
        return 0;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return detail::RunBenchmarks(argc, argv);
}

// Returns once what the shown windows have to paint is on the screen, or
// false after 10 s. The event loop is run as the program's main loop runs it
// after a command: each newly shown window waits for the server's word that
// it is on the screen (and paints then), and the loop goes on to the point
// where it would sleep, where paints held for a frame go out. Then one pixel
// is read back from the screen: the server answers only once it has done
// everything asked of it before, the windows' pixels among them. The same
// wait ends a bare Qt window's step, the floor beside the program's.
inline bool WaitUntilOnScreen()
{
    QDeadlineTimer deadline(10000);
    auto exposed = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (!w->windowHandle() || !w->windowHandle()->isExposed())) return false;
        return true;
    };
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Wakes the loop should the server be slow to answer; its answer wakes it at once.
    QTimer backstop;
    backstop.start(5);
    while (!exposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    backstop.stop();
    // The point where the loop would sleep; the zero timer wakes it.
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0, 0, 0, 1, 1);
    return !deadline.hasExpired();
}

// Seconds from `start` (a key press, a click, a step begun) until what the
// windows then have to paint is on the screen; none when it never gets there.
inline std::optional<double> SecondsToScreen(std::chrono::steady_clock::time_point start)
{
    if (!WaitUntilOnScreen()) return std::nullopt;
    return SecondsSince(start);
}

// A bare window's picture: one of two images, painted whole.
class BarePicture : public QWidget {
public:
    using QWidget::QWidget;
    QImage images[2];
    int showing = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, images[showing]); }
};

// The floor: a bare window of the main window's size, with a picture where
// the program has its diagram, shown each time with the other of two images.
inline std::vector<double> BarePictureSeconds(const QWidget& mainWindow, QWidget& pictureWidget, int runs)
{
    QWidget window;
    window.resize(mainWindow.size());
    BarePicture picture(&window);
    picture.setGeometry(QRect(pictureWidget.mapTo(&mainWindow, QPoint(0, 0)), pictureWidget.size()));
    picture.images[0] = pictureWidget.grab().toImage();
    picture.images[1] = picture.images[0].mirrored();
    window.show();
    std::vector<double> seconds;
    if (!WaitUntilOnScreen()) return seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        picture.showing = 1 - picture.showing;
        picture.update();
        const std::optional<double> onScreen = SecondsToScreen(start);
        if (!onScreen) return {};
        seconds.push_back(*onScreen);
    }
    return seconds;
}

}  // namespace tanvo::bench
