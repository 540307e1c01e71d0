#pragma once
// Paints many short texts as glyph runs. The diagram and the report print
// a symbol at a time, tens of thousands of them; drawn with drawText, each
// is shaped again. Here each distinct text is laid out once per font. On a
// printer the texts of one font and colour are also drawn together wherever
// that leaves every overlap of two texts in its order (else each sets its
// font and colour on the device, and a PDF takes a text object for each);
// on the screen each text is drawn in its turn, so that what is painted a
// little at a time comes out as painted at once.
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "forms/picture_box.h"

class QPainter;
class QPaintDevice;

namespace tanvo::platform {

class TextRuns {
public:
    enum class Order { Grouped, AsGiven };
    explicit TextRuns(Order order) : order_(order) {}

    // Paints the text operations [first, last) (others are skipped): sx and
    // sy are device pixels per unit of the surface's scale, scale the device
    // pixels per logical pixel. Layouts are kept for later calls on the same
    // kind of device at the same resolution.
    void Paint(QPainter& painter, const forms::DrawOp* first, const forms::DrawOp* last, double sx, double sy, double scale);

private:
    struct Glyphs {
        QRawFont font;
        std::vector<quint32> indexes;
        std::vector<QPointF> positions;  // from the text's top left
    };
    struct Layout {
        std::vector<Glyphs> runs;
        double advance = 0;
    };
    struct Group {
        int layer;
        QRawFont font;
        forms::Color color;
        QVector<quint32> indexes;
        QVector<QPointF> positions;
    };
    using FontKey = std::tuple<std::string, double, bool, double>;
    struct Fonts {
        QFont font;
        std::unordered_map<std::string, Layout> texts;
        std::map<char, Layout> chars;
        int numbersCompose = -1;  // not yet known
    };

    const Layout& LayoutOf(const forms::Font& font, double scale, const std::string& text, QPaintDevice* device);
    static Layout Shape(const QFont& font, const QString& text, QPaintDevice* device);
    Layout Compose(Fonts& f, const std::string& text, QPaintDevice* device);
    bool NumbersCompose(Fonts& f, QPaintDevice* device);
    void AddGlyphs(const forms::DrawOp& op, int layer, double sx, double sy, double scale, bool fine, QPaintDevice* device);
    void Flush(QPainter& painter);

    const Order order_;
    std::map<FontKey, Fonts> fonts_;
    FontKey lastKey_;
    Fonts* last_ = nullptr;
    using DeviceKey = std::tuple<int, int, int>;
    DeviceKey device_{-1, 0, 0};
    std::vector<Group> groups_;
};

}  // namespace tanvo::platform
