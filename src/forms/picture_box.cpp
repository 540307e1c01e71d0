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
    if (!customWidth_) scaleWidth_ = w;
    if (!customHeight_) scaleHeight_ = h;
}

void DrawingSurface::SetFontSize(double size)
{
    drawFont_.size = std::round(size * 4.0) / 4.0;
    if (drawFont_.size < 1) drawFont_.size = 1;
}

double DrawingSurface::TextWidth(const std::string& text) const
{
    double px = PixelWidth();
    if (px <= 0) return 0;
    return measurer_.MeasureText(drawFont_, text).width * scaleWidth_ / px;
}

double DrawingSurface::TextHeight(const std::string& text) const
{
    double px = PixelHeight();
    if (px <= 0) return 0;
    return measurer_.MeasureText(drawFont_, text).height * scaleHeight_ / px;
}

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
    double w = 0, h = 0;
    const double pw = PixelWidth(), ph = PixelHeight();
    if (text.empty()) {
        h = TextHeight("A");
    } else if (pw > 0 || ph > 0) {
        const TextExtent e = measurer_.MeasureText(drawFont_, text);
        if (pw > 0) w = e.width * scaleWidth_ / pw;
        if (ph > 0) h = e.height * scaleHeight_ / ph;
    }
    if (!text.empty())
        ops_.push_back(DrawOp{DrawOp::Kind::Text, currentX_, currentY_, currentX_ + w, currentY_ + h, drawColor_, drawWidth_, text, drawFont_});
    if (endLine) {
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

void PictureBox::Resized() { SetDefaultScale(PixelWidth(), PixelHeight()); }

}  // namespace forms
