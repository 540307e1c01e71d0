/*
 * Walks the operations once, front to back, painting lines and boxes singly from corners scaled by
 * sx and sy, and handing each unbroken stretch of texts to a TextRuns, so no text moves across a
 * line or box.
 */
#include "platform/qt/qt_paint.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "platform/qt/qt_support.h"
#include "platform/qt/text_runs.h"

namespace tanvo::platform {

void PaintOps(QPainter& painter, const forms::DrawOp* first, const forms::DrawOp* last, double sx, double sy,
              double scale, TextRuns* texts, DrawWidths widths)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A draw width of 2 at scale 1.5 becomes 3 device pixels for Logical, but stays 2 for
    // DeviceDots.
    const double widthScale = widths == DrawWidths::DeviceDots ? 1.0 : scale;
    TextRuns local(TextRuns::Order::AsGiven);
    TextRuns& runs = texts ? *texts : local;
    const forms::DrawOp* const end = last;
    for (const forms::DrawOp* op = first; op != end;) {
        if (op->kind == forms::DrawOp::Kind::Text) {
            // A run of texts at once, as few glyph runs.
            const forms::DrawOp* stop = op;
            while (stop != end && stop->kind == forms::DrawOp::Kind::Text) ++stop;
            runs.Paint(painter, op, stop, sx, sy, scale);
            // The operation at op is itself a text, so stop lies at least one past it and the loop
            // advances.
            op = stop;
            continue;
        }
        const QPointF a(op->x1 * sx, op->y1 * sy), b(op->x2 * sx, op->y2 * sy);
        const QColor color = ToQColor(op->color);
        switch (op->kind) {
        case forms::DrawOp::Kind::Line:
            // Thinner widths, zero included, are raised to one device pixel.
            painter.setPen(QPen(color, std::max(1.0, op->drawWidth * widthScale), Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(a, b);
            break;
        case forms::DrawOp::Kind::Box:
            painter.setPen(QPen(color, std::max(1.0, op->drawWidth * widthScale)));
            painter.setBrush(Qt::NoBrush);
            // Corners may come in either order: (10,10) to (4,2) becomes a 6 by 8 box at (4,2).
            painter.drawRect(QRectF(a, b).normalized());
            break;
        case forms::DrawOp::Kind::FilledBox:
            painter.fillRect(QRectF(a, b).normalized(), color);
            break;
        case forms::DrawOp::Kind::Text: break;
        }
        ++op;
    }
}

}  // namespace tanvo::platform
