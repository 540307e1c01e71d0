// Texts painted as grouped glyph runs look as they do painted one after
// another: the same glyphs in the same places, and where two texts of
// different colours overlap, the later one on top.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "forms/picture_box.h"
#include "platform/qt/qt_support.h"
#include "platform/qt/text_runs.h"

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

}  // namespace

class QtPaintTest : public QObject {
    Q_OBJECT

private slots:
    void groupedTextsPaintAsOneByOne_data();
    void groupedTextsPaintAsOneByOne();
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
    TextRuns runs;
    const QImage expected = OneByOne(ops);
    QCOMPARE(Grouped(ops, runs), expected);
    // Again with the layouts kept from the first time.
    QCOMPARE(Grouped(ops, runs), expected);
}

QTEST_MAIN(QtPaintTest)
#include "qt_paint_test.moc"
