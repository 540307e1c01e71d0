/*
 * Records drawing calls as a list of operations in the surface's own scale and calls Drawn() after
 * each, which a picture box passes to its view. Each operation copies the colour, line width and,
 * for text, the font, so later setting changes leave it as it was. Text is measured in pixels and
 * converted to scale units before the current position moves.
 */
#include "forms/picture_box.h"

#include <cmath>

namespace forms {

void DrawingSurface::SetScaleWidth(double w)
{
    scaleWidth_ = w;
    customWidth_ = true;
}

void DrawingSurface::SetScaleHeight(double h)
{
    scaleHeight_ = h;
    customHeight_ = true;
}

void DrawingSurface::SetDefaultScale(double w, double h)
{
    // Each axis is checked by itself: a width set by the program survives a resize while the
    // height still follows the box.
    if (!customWidth_) scaleWidth_ = w;
    if (!customHeight_) scaleHeight_ = h;
}

void DrawingSurface::SetFontSize(double size)
{
    // Rounds to quarters: 8.3 becomes 33.2, then 33, then 8.25. Anything below 1 ends as 1.
    drawFont_.size = std::round(size * 4.0) / 4.0;
    if (drawFont_.size < 1) drawFont_.size = 1;
}

TextExtent DrawingSurface::TextSize(const std::string& text) const
{
    const double pw = PixelWidth(), ph = PixelHeight();
    if (pw <= 0 && ph <= 0) return {};
    const TextExtent e = measurer_.MeasureText(drawFont_, text);
    // Pixels to scale units: 40 pixels on a surface 200 pixels and 100 units wide give 20. An axis
    // without pixels gives 0, which avoids dividing by zero.
    return {pw > 0 ? e.width * scaleWidth_ / pw : 0, ph > 0 ? e.height * scaleHeight_ / ph : 0};
}

double DrawingSurface::TextWidth(const std::string& text) const { return TextSize(text).width; }

double DrawingSurface::TextHeight(const std::string& text) const { return TextSize(text).height; }

void DrawingSurface::Cls()
{
    ops_.clear();
    ++clears_;
    currentX_ = 0;
    currentY_ = 0;
    Drawn();
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2, Color color)
{
    ops_.push_back(DrawOp{DrawOp::Kind::Line, x1, y1, x2, y2, color, drawWidth_, {}, {}});
    currentX_ = x2;
    currentY_ = y2;
    Drawn();
}

void DrawingSurface::FilledBox(double x1, double y1, double x2, double y2, Color color)
{
    ops_.push_back(DrawOp{DrawOp::Kind::FilledBox, x1, y1, x2, y2, color, drawWidth_, {}, {}});
    currentX_ = x2;
    currentY_ = y2;
    Drawn();
}

void DrawingSurface::Box(double x1, double y1, double x2, double y2, Color color)
{
    ops_.push_back(DrawOp{DrawOp::Kind::Box, x1, y1, x2, y2, color, drawWidth_, {}, {}});
    currentX_ = x2;
    currentY_ = y2;
    Drawn();
}

void DrawingSurface::Print(const std::string& text, bool endLine)
{
    // One measure for both sizes: a report prints tens of thousands of texts.
    // An empty text moves down by a letter's height.
    const TextExtent size = TextSize(text.empty() ? std::string("A") : text);
    const double w = text.empty() ? 0 : size.width, h = size.height;
    if (!text.empty())
        ops_.push_back(DrawOp{DrawOp::Kind::Text, currentX_, currentY_, currentX_ + w, currentY_ + h, drawColor_, drawWidth_, text, drawFont_});
    if (endLine) {
        // The next line starts at 0, not at the x where this text began.
        currentX_ = 0;
        currentY_ += h;
    } else {
        currentX_ += w;
    }
    Drawn();
}

PictureBox::PictureBox(ControlSet& owner, std::string name, const TextMeasurer& measurer)
    : Control(owner, std::move(name), ControlKind::PictureBox), DrawingSurface(measurer)
{
    SetBackColor(kWhite);
}

// A box 3000 twips wide gets a default ScaleWidth of 200.
void PictureBox::Resized() { SetDefaultScale(PixelWidth(), PixelHeight()); }

}  // namespace forms
