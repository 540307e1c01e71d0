#pragma once
// The painting of a surface's drawing operations with a QPainter: the
// picture box's view, the printer and the benchmarks paint through it.
#include <vector>

#include "forms/picture_box.h"

class QPainter;

namespace tanvo::platform {

class TextRuns;

// What a line's or box's draw width counts: logical pixels (the screen's),
// or the device's own dots (a printer's).
enum class DrawWidths { Logical, DeviceDots };

// Paints drawing operations in their order: sx and sy are device pixels per
// unit of the surface's scale, scale the device pixels per logical pixel.
// Texts are painted through `texts` when given, which keeps their layouts
// for later.
void PaintOps(QPainter& painter, const forms::DrawOp* first, const forms::DrawOp* last, double sx, double sy,
              double scale, TextRuns* texts = nullptr, DrawWidths widths = DrawWidths::Logical);
inline void PaintOps(QPainter& painter, const std::vector<forms::DrawOp>& ops, double sx, double sy, double scale,
                     TextRuns* texts = nullptr, DrawWidths widths = DrawWidths::Logical)
{
    PaintOps(painter, ops.data(), ops.data() + ops.size(), sx, sy, scale, texts, widths);
}

}  // namespace tanvo::platform
