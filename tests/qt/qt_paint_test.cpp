// Painting drawing operations. Texts painted as grouped glyph runs look as
// they do painted one after another: the same glyphs in the same places, and
// where two texts of different colours overlap, the later one on top. A
// picture box on the screen, which keeps its drawing as an image and adds
// only what is new at each repaint, shows what painting all of its
// operations at once shows, through clears and changes of scale, colour
// and size; it sends its drawing to the screen at most once a frame.
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "forms/form.h"
#include "forms/picture_box.h"
#include "platform/qt/qt_paint.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_support.h"
#include "platform/qt/text_runs.h"
#include "started_program.h"

using namespace tanvo::platform;

namespace {

forms::DrawOp Text(double x, double y, const std::string& text, forms::Color color, double size = 9.5, bool bold = false)
{
    forms::DrawOp op;
    op.kind = forms::DrawOp::Kind::Text;
    op.text = text;
    op.color = color;
    op.font.name = "Arial";
    op.font.size = size;
    op.font.bold = bold;
    const QFontMetricsF m(MakeQFont(op.font));
    op.x1 = x;
    op.y1 = y;
    op.x2 = x + m.horizontalAdvance(Q(text));
    op.y2 = y + m.height();
    return op;
}

QImage Blank()
{
    QImage image(420, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// One text after another, as drawn before texts were grouped.
QImage OneByOne(const std::vector<forms::DrawOp>& ops)
{
    QImage image = Blank();
    QPainter painter(&image);
    for (const forms::DrawOp& op : ops) {
        const QFont font = MakeQFont(op.font);
        painter.setFont(font);
        painter.setPen(ToQColor(op.color));
        painter.drawText(QPointF(op.x1, op.y1 + QFontMetricsF(font, &image).ascent()), Q(op.text));
    }
    return image;
}

QImage Grouped(const std::vector<forms::DrawOp>& ops, TextRuns& runs)
{
    QImage image = Blank();
    QPainter painter(&image);
    PaintOps(painter, ops, 1.0, 1.0, 1.0, &runs);
    return image;
}

constexpr forms::Color kGreen = forms::RGB(0, 255, 0);
constexpr forms::Color kGrey = forms::RGB(128, 128, 128);

class PictureForm : public forms::Form {
public:
    explicit PictureForm(forms::Platform& platform) : forms::Form(platform, "PictureForm", "Picture"), pic(*this, "pic", platform)
    {
        Move(0, 0, 7500, 3000);
        pic.Move(150, 150, 6000, 1500);  // 400 x 100 pixels
        pic.SetBackColor(forms::RGB(255, 255, 192));
    }
    forms::PictureBox pic;
};

// The event loop run to where it would sleep, as after a command the user
// gave: what a picture holds back for the rest of a frame goes out there.
void Settle()
{
    QTimer::singleShot(0, [] {});
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

// What the screen shows of the picture box, as the window last flushed it.
QImage Flushed(QWidget* widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    const QPixmap shot = widget->window()->windowHandle()->screen()->grabWindow(widget->window()->winId(), at.x(), at.y(),
                                                                                 widget->width(), widget->height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

QImage OnScreen(QWidget* widget)
{
    Settle();
    return Flushed(widget);
}

// Counts the paints of a widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// All of the box's operations painted at once.
QImage Replayed(const forms::PictureBox& box, QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(ToQColor(box.BackColor()));
    QPainter painter(&image);
    PaintOps(painter, box.Ops(), widget->width() / box.ScaleWidth(), widget->height() / box.ScaleHeight(), 1.0);
    return image;
}

// Operations one at a time, each followed by a yield, as a graph is drawn.
void DrawAFewThings(forms::PictureBox& pic, double shift)
{
    const auto yield = [] { QApplication::processEvents(); };
    pic.Line(10 + shift, 10, 380, 90, forms::RGB(0, 0, 255));
    yield();
    pic.SetDrawWidth(3);
    for (int i = 0; i < 12; ++i) {
        pic.Line(pic.CurrentX(), pic.CurrentY(), 20 + 30 * i + shift, 20 + (i * 37) % 70);
        yield();
    }
    pic.SetDrawWidth(1);
    pic.FilledBox(200 + shift, 30, 260 + shift, 60, forms::RGB(64, 255, 64));
    yield();
    pic.Box(50, 50, 120, 95, forms::kBlack);
    pic.SetCurrentX(30 + shift);
    pic.SetCurrentY(40);
    pic.Print("12 345 ", false);
    yield();
    pic.SetDrawColor(forms::RGB(255, 0, 0));
    pic.Print("Ratio = 2.10");
    yield();
}

}  // namespace

class QtPaintTest : public QObject {
    Q_OBJECT

private slots:
    void groupedTextsPaintAsOneByOne_data();
    void groupedTextsPaintAsOneByOne();
    void keptPictureShowsWhatAFullReplayPaints();
    void rowGraphGoesToTheScreenOnceAFrame();
};

void QtPaintTest::groupedTextsPaintAsOneByOne_data()
{
    QTest::addColumn<std::vector<forms::DrawOp>>("ops");
    std::vector<forms::DrawOp> rows;
    // Two rows of a report: a row number, then each symbol where it should
    // have struck in green and where it struck in black, the two overlapping.
    for (int r = 0; r < 2; ++r) {
        const double y = 10 + 14 * r;
        const std::string number = std::string(" ").append(std::to_string(1234 + r)).append(" ");
        rows.push_back(Text(0, y, number, r == 0 ? forms::kBlack : kGrey, 6, r == 0));
        for (int i = 0; i < 8; ++i) {
            rows.push_back(Text(60 + 30 * i, y, std::string(1, "12345678"[i]), kGreen));
            rows.push_back(Text(63 + 30 * i + (i % 3), y, std::string(1, "12345678"[i]), forms::kBlack));
        }
    }
    QTest::newRow("rows of symbols") << rows;
    // Black, green over it, black over that: the two blacks are not one run.
    QTest::newRow("a later text on top") << std::vector<forms::DrawOp>{
        Text(20, 20, "8", forms::kBlack), Text(22, 20, "8", kGreen), Text(24, 20, "8", forms::kBlack),
        Text(60, 20, "8", forms::kBlack, 14), Text(63, 22, "8", kGreen, 14), Text(90, 20, "8", forms::kBlack)};
    // Whole lines of the summary page, with kerned pairs and blanks.
    QTest::newRow("lines of text") << std::vector<forms::DrawOp>{
        Text(10, 40, "RMS value of striking errors = 23.4 ms", forms::kBlack, 14),
        Text(10, 70, "AVATAR Wave, To 10 (Yy)", forms::kBlack, 14, true), Text(10, 100, "  42  ", forms::kBlack, 14),
        Text(40, 100, "7", kGreen, 14)};
}

void QtPaintTest::groupedTextsPaintAsOneByOne()
{
    QFETCH(std::vector<forms::DrawOp>, ops);
    TextRuns runs(TextRuns::Order::Grouped);
    const QImage expected = OneByOne(ops);
    QCOMPARE(Grouped(ops, runs), expected);
    // Again with the layouts kept from the first time.
    QCOMPARE(Grouped(ops, runs), expected);
}

void QtPaintTest::keptPictureShowsWhatAFullReplayPaints()
{
    QtPlatform platform;
    PictureForm form(platform);
    forms::PictureBox& pic = form.pic;
    form.Show();
    QWidget* widget = platform.WidgetOf(pic);
    QVERIFY(widget);
    QVERIFY(QTest::qWaitForWindowExposed(widget->window()));

    DrawAFewThings(pic, 0);
    QCOMPARE(OnScreen(widget), Replayed(pic, widget));
    // A program that goes on yielding, never letting the loop sleep, still
    // has its drawing shown within a frame.
    pic.Line(10, 90, 390, 10, forms::RGB(255, 0, 255));
    QTest::qWait(60);
    QCOMPARE(Flushed(widget), Replayed(pic, widget));
    // Drawn a frame after the last paint, as a bell's symbol is during
    // playback, it shows at the next yield.
    pic.SetCurrentX(300);
    pic.SetCurrentY(60);
    pic.Print("7", false);
    QApplication::processEvents();
    QCOMPARE(Flushed(widget), Replayed(pic, widget));

    // A clear starts again from the back colour, also when more is drawn
    // after it than before it without a yield in between (a diagram redrawn).
    pic.Cls();
    DrawAFewThings(pic, 15);
    QCOMPARE(OnScreen(widget), Replayed(pic, widget));
    const size_t before = pic.Ops().size();
    pic.Cls();
    for (size_t i = 0; i <= before; ++i) pic.Line(5 + 3 * i, 95, 8 + 3 * i, 5, forms::RGB(128, 0, 128));
    QCOMPARE(OnScreen(widget), Replayed(pic, widget));

    // A new scale paints everything again at it, then goes on adding.
    pic.SetScaleWidth(200);
    pic.SetScaleHeight(50);
    pic.Line(0, 0, 100, 25, forms::kBlack);
    QCOMPARE(OnScreen(widget), Replayed(pic, widget));
    DrawAFewThings(pic, -5);
    QCOMPARE(OnScreen(widget), Replayed(pic, widget));

    // So do a new back colour and a new size.
    pic.SetBackColor(forms::kWhite);
    QCOMPARE(OnScreen(widget), Replayed(pic, widget));
    pic.Move(150, 150, 4500, 1200);
    pic.Line(10, 10, 90, 40, forms::RGB(0, 0, 255));
    QCOMPARE(OnScreen(widget), Replayed(pic, widget));
}

// Striking judgments draw the graph of errors by row a row at a time,
// yielding after each row (230 rows here): the picture goes to the screen at
// most once a frame, not once a row, and what reaches it is the whole graph.
void QtPaintTest::rowGraphGoesToTheScreenOnceAFrame()
{
    tanvo::Example s;
    tanvo::Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    forms::PictureBox& pic = p.Form1.frmstats.picStats;
    QWidget* graph = s.Widget(pic);
    QVERIFY(graph);
    Paints paints(graph);
    QElapsedTimer sinceOk;
    tanvo::OnShow range("StatsDialog", [&](QWidget* dialog) {
        paints.count = 0;
        sinceOk.start();
        QTest::keyClick(tanvo::KeyTarget(dialog), Qt::Key_Return);
    });
    QTest::keyClick(tanvo::KeyTarget(s.window()), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(p.FormStats.Visible());
    const qint64 elapsedMs = sinceOk.elapsed();
    const int painted = paints.count;
    QCOMPARE(range.shown, 1);
    QVERIFY(pic.Ops().size() > 230);
    // A few as the windows change about it, then one a frame.
    QVERIFY2(painted <= 4 + elapsedMs / 16, qPrintable(QString("%1 paints in %2 ms").arg(painted).arg(elapsedMs)));
    QCOMPARE(OnScreen(graph), Replayed(pic, graph));
}

QTEST_MAIN(QtPaintTest)
#include "qt_paint_test.moc"
