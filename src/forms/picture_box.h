#pragma once
// A retained drawing in the box's own scale. Lines, filled boxes, texts and
// clears are recorded as operations; the Qt view paints them, tests read them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class Platform;

struct DrawOp {
    enum class Kind { Line, Box, FilledBox, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: x1, y1 is its top left
    Color color;
    int drawWidth = 1;
    std::string text;
    Font font;
};

// What the box measures and draws with; the Platform supplies the metrics.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextExtent MeasureText(const Font& font, const std::string& text) const = 0;
};

class DrawingSurface {
public:
    explicit DrawingSurface(const TextMeasurer& measurer) : measurer_(measurer) {}
    virtual ~DrawingSurface() = default;

    // The scale: ScaleWidth units across, ScaleHeight units down.
    double ScaleWidth() const { return scaleWidth_; }
    double ScaleHeight() const { return scaleHeight_; }
    void SetScaleWidth(double w);
    void SetScaleHeight(double h);

    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }

    Color DrawColor() const { return drawColor_; }
    void SetDrawColor(Color c) { drawColor_ = c; }
    const Font& DrawFont() const { return drawFont_; }
    void SetFontName(std::string name) { drawFont_.name = std::move(name); }
    // Sizes are kept as the nearest size a font offers (a quarter point).
    void SetFontSize(double size);
    void SetFontBold(bool bold) { drawFont_.bold = bold; }
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }

    // Sizes of a text in the box's units, with the current font.
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text) const;
    // Both from one measure.
    TextExtent TextSize(const std::string& text) const;

    void Cls();
    void Line(double x1, double y1, double x2, double y2, Color color);
    void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, drawColor_); }
    void FilledBox(double x1, double y1, double x2, double y2, Color color);
    void Box(double x1, double y1, double x2, double y2, Color color);
    // Prints at the current position; endLine moves to the start of the next
    // line (down by the text's height), otherwise the position moves right.
    void Print(const std::string& text, bool endLine = true);

    const std::vector<DrawOp>& Ops() const { return ops_; }
    // How many clears there have been: operations only ever come on top of
    // those already there, until the next clear.
    uint64_t Clears() const { return clears_; }

protected:
    // Nominal pixels across and down that the scale maps onto.
    virtual double PixelWidth() const = 0;
    virtual double PixelHeight() const = 0;
    virtual void Drawn() {}

private:
    const TextMeasurer& measurer_;
    double scaleWidth_ = 0, scaleHeight_ = 0;
    bool customWidth_ = false, customHeight_ = false;
    double currentX_ = 0, currentY_ = 0;
    Color drawColor_ = kBlack;
    Font drawFont_;
    int drawWidth_ = 1;
    std::vector<DrawOp> ops_;
    uint64_t clears_ = 0;

protected:
    void SetDefaultScale(double w, double h);
    bool CustomWidth() const { return customWidth_; }
    bool CustomHeight() const { return customHeight_; }
};

class PictureBox : public Control, public DrawingSurface {
public:
    PictureBox(ControlSet& owner, std::string name, const TextMeasurer& measurer);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool a) { autoRedraw_ = a; }

    std::function<void(int button, int shift, float x, float y)> MouseDown;
    std::function<void()> DblClick;

    // Without a scale of its own, a box measures in nominal pixels.
    void Resized();

protected:
    double PixelWidth() const override { return Width() / static_cast<double>(kTwipsPerPixel); }
    double PixelHeight() const override { return Height() / static_cast<double>(kTwipsPerPixel); }
    void Drawn() override
    {
        if (View()) View()->Redrawn(*this);
    }
    void Moved() override { Resized(); }

private:
    bool autoRedraw_ = false;
};

}  // namespace forms
