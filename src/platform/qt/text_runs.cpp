#include "platform/qt/text_runs.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_support.h"

namespace tanvo::platform {

namespace {

struct Box {
    double x1, y1, x2, y2;
    bool Overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

Box BoxOf(const forms::DrawOp& op)
{
    return {std::min(op.x1, op.x2), std::min(op.y1, op.y2), std::max(op.x1, op.x2), std::max(op.y1, op.y2)};
}

// Bounds the layouts kept: a report holds a few thousand distinct texts.
constexpr size_t kMaxLayouts = 20000;
constexpr size_t kMaxUnorderedTexts = 256;

}  // namespace

TextRuns::Layout TextRuns::Shape(const QFont& font, const QString& text, QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setPosition(QPointF(0, 0));
    layout.endLayout();
    Layout shaped;
    shaped.advance = line.isValid() ? line.horizontalAdvance() : 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        shaped.runs.push_back({run.rawFont(), {indexes.begin(), indexes.end()}, {positions.begin(), positions.end()}});
    }
    return shaped;
}

namespace {

constexpr char kNumberChars[] = "0123456789 ";

bool NumberText(const std::string& text)
{
    return !text.empty() && text.find_first_not_of(kNumberChars) == std::string::npos;
}

}  // namespace

// The characters' own layouts side by side.
TextRuns::Layout TextRuns::Compose(Fonts& f, const std::string& text, QPaintDevice* device)
{
    Layout composed;
    double x = 0;
    for (const char c : text) {
        auto it = f.chars.find(c);
        if (it == f.chars.end()) it = f.chars.emplace(c, Shape(f.font, QString(QLatin1Char(c)), device)).first;
        for (const Glyphs& g : it->second.runs) {
            auto run = std::find_if(composed.runs.begin(), composed.runs.end(),
                                    [&](const Glyphs& r) { return r.font == g.font; });
            if (run == composed.runs.end()) run = composed.runs.insert(composed.runs.end(), Glyphs{g.font, {}, {}});
            for (size_t i = 0; i < g.indexes.size(); ++i) {
                run->indexes.push_back(g.indexes[i]);
                run->positions.push_back(g.positions[i] + QPointF(x, 0));
            }
        }
        x += it->second.advance;
    }
    composed.advance = x;
    return composed;
}

// Whether a number laid out as a whole is its digits laid out one by one
// (no kerning or other shaping between digits and blanks in this font):
// tried once per font on every pair of them.
bool TextRuns::NumbersCompose(Fonts& f, QPaintDevice* device)
{
    if (f.numbersCompose >= 0) return f.numbersCompose == 1;
    std::string probe;
    for (const char a : std::string(kNumberChars))
        for (const char b : std::string(kNumberChars)) probe += {a, b};
    const Layout whole = Shape(f.font, QString::fromLatin1(probe.data(), static_cast<qsizetype>(probe.size())), device);
    const Layout parts = Compose(f, probe, device);
    bool same = whole.runs.size() == parts.runs.size();
    for (size_t r = 0; same && r < whole.runs.size(); ++r) {
        const Glyphs &a = whole.runs[r], &b = parts.runs[r];
        same = a.font == b.font && a.indexes == b.indexes && a.positions.size() == b.positions.size();
        for (size_t i = 0; same && i < a.positions.size(); ++i)
            same = std::abs(a.positions[i].x() - b.positions[i].x()) < 1.0 / 32 &&
                   std::abs(a.positions[i].y() - b.positions[i].y()) < 1.0 / 32;
    }
    f.numbersCompose = same ? 1 : 0;
    return same;
}

const TextRuns::Layout& TextRuns::LayoutOf(const forms::Font& font, double scale, const std::string& text,
                                           QPaintDevice* device)
{
    // Texts come in long runs of one font.
    const FontKey key{font.name, font.size, font.bold, scale};
    if (!last_ || !(lastKey_ == key)) {
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            it = fonts_.emplace(key, Fonts{}).first;
            it->second.font = MakeQFont(font, scale);
        }
        last_ = &it->second;
        lastKey_ = key;
    }
    Fonts& f = *last_;
    auto found = f.texts.find(text);
    if (found != f.texts.end()) return found->second;
    if (f.texts.size() >= kMaxLayouts) f.texts.clear();
    // A report numbers thousands of rows: shaping each number costs more
    // than painting it.
    Layout layout = NumberText(text) && NumbersCompose(f, device)
                        ? Compose(f, text, device)
                        : Shape(f.font, Q(text), device);
    return f.texts.emplace(text, std::move(layout)).first->second;
}

void TextRuns::Flush(QPainter& painter)
{
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.layer < b.layer; });
    for (Group& g : groups_) {
        QGlyphRun run;
        run.setRawFont(g.font);
        run.setGlyphIndexes(g.indexes);
        run.setPositions(g.positions);
        painter.setPen(ToQColor(g.color));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    groups_.clear();
}

// Each text goes into a layer: above every earlier text of another font or
// colour that it overlaps, and no lower than an earlier one of its own that
// it overlaps. Within a layer the texts of one font and colour are one
// glyph run; layers are drawn from the bottom. So every overlap keeps its
// order, and the green and black symbols of a page of rows are a few runs.
void TextRuns::Paint(QPainter& painter, const forms::DrawOp* first, const forms::DrawOp* last, double sx, double sy,
                     double scale)
{
    QPaintDevice* device = painter.device();
    const DeviceKey kind{device->devType(), device->logicalDpiX(), device->logicalDpiY()};
    if (kind != device_) {
        // Layouts follow the kind of device and its resolution.
        fonts_.clear();
        last_ = nullptr;
        device_ = kind;
    }
    // On a printer's fine dots a glyph at a whole dot looks no different,
    // and a PDF writes its place in a third of the bytes.
    const bool fine = scale > 2;
    struct Placed {
        Box box;
        const forms::DrawOp* op;
        int layer;
    };
    std::vector<Placed> placed;
    // Texts come row by row: while they do, the search back for overlaps
    // stops at the rows above.
    bool topDown = true;
    double tallest = 0;
    const auto layerOf = [&](const forms::DrawOp& op, const Box& box) {
        int layer = 0;
        for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
            if (topDown && p->box.y1 + tallest <= box.y1) break;
            if (!p->box.Overlaps(box)) continue;
            const bool same = p->op->color == op.color && p->op->font == op.font;
            layer = std::max(layer, same ? p->layer : p->layer + 1);
        }
        return layer;
    };

    for (const forms::DrawOp* op = first; op != last; ++op) {
        if (op->kind != forms::DrawOp::Kind::Text || op->text.empty()) continue;
        if (order_ == Order::AsGiven) {
            AddGlyphs(*op, 0, sx, sy, scale, fine, device);
            Flush(painter);
            continue;
        }
        const Box box = BoxOf(*op);
        if (!placed.empty() && box.y1 < placed.back().box.y1) topDown = false;
        // Out of order, the search would cover every text so far: draw
        // what there is and start again above it.
        if (!topDown && placed.size() >= kMaxUnorderedTexts) {
            Flush(painter);
            placed.clear();
            topDown = true;
            tallest = 0;
        }
        const int layer = layerOf(*op, box);
        tallest = std::max(tallest, box.y2 - box.y1);
        placed.push_back({box, op, layer});
        AddGlyphs(*op, layer, sx, sy, scale, fine, device);
    }
    Flush(painter);
}

void TextRuns::AddGlyphs(const forms::DrawOp& op, int layer, double sx, double sy, double scale, bool fine,
                         QPaintDevice* device)
{
    const QPointF at(op.x1 * sx, op.y1 * sy);
    for (const Glyphs& glyphs : LayoutOf(op.font, scale, op.text, device).runs) {
        auto g = std::find_if(groups_.begin(), groups_.end(), [&](const Group& x) {
            return x.layer == layer && x.color == op.color && x.font == glyphs.font;
        });
        if (g == groups_.end()) g = groups_.insert(groups_.end(), Group{layer, glyphs.font, op.color, {}, {}});
        for (size_t i = 0; i < glyphs.indexes.size(); ++i) {
            g->indexes.append(glyphs.indexes[i]);
            const QPointF p = at + glyphs.positions[i];
            g->positions.append(fine ? QPointF(std::round(p.x()), std::round(p.y())) : p);
        }
    }
}

}  // namespace tanvo::platform
