/*
 * Builds the frame of one bell's faults and RMS error from plain labels, and turns figures into
 * bar heights. The constructor places two scales, their captions and five bars of zero height,
 * then leaves the frame hidden. To draw, a caller gets a height from BarTwips or FaultBarTwips and
 * passes it to PlaceBar, which keeps the column set here. Bars and scales agree because 22 twips
 * per unit times 20 units between labels is the tick step of 440.
 */
#include "analysis/striking_errors_frame.h"

#include "core/errors.h"
#include "core/numbers.h"

namespace tanvo {

namespace {

constexpr int kLineTwips = 15;
constexpr int kTickLength = 60;
constexpr int kLabelGap = 15;
constexpr int kLabelHeight = 200;
constexpr int kWideLabel = 600;  // room for "120 ms"

forms::Font ScaleFont()
{
    forms::Font f;
    f.size = 7;
    return f;
}

// The number in the label's name is the count of parts before this one, so names run from 0 in the
// order of the calls. The vector owns the label through a pointer, so the returned reference stays
// good when later parts make the vector grow.
forms::Label& AddPart(std::vector<std::unique_ptr<forms::Label>>& parts, forms::Form& owner, forms::Control& container,
                      const std::string& name, int left, int top, int width, int height)
{
    auto label = std::make_unique<forms::Label>(owner, name + "(" + std::to_string(parts.size()) + ")");
    label->SetContainer(&container);
    label->Move(left, top, width, height);
    parts.push_back(std::move(label));
    return *parts.back();
}

void SetUpBar(forms::Label& bar, forms::Control& container, int left, int top, int width, forms::Color back,
              const std::string& caption, forms::Color fore, bool border, const std::string& toolTip)
{
    bar.SetContainer(&container);
    // Height 0 leaves the bar empty until PlaceBar gives it a length.
    bar.Move(left, top, width, 0);
    bar.SetBackColor(back);
    bar.SetForeColor(fore);
    bar.SetCaption(caption);
    bar.SetAlignment(forms::Alignment::Center);
    bar.SetBorder(border);
    forms::Font f;
    f.size = 7;
    bar.SetFont(f);
    if (!toolTip.empty()) bar.SetToolTip(toolTip);
}

}  // namespace

ChartScale::ChartScale(forms::Form& owner, forms::Control& container, const std::string& name, int axisX, int top,
                       int zeroY, int zeroLineLength, const std::vector<std::string>& labelsTopDown)
{
    const int ticks = static_cast<int>(labelsTopDown.size());
    // Seven labels have six gaps: the RMS scale from 450 ends at 450 + 6 * 440 = 3090.
    const int bottom = top + kScaleTickStep * (ticks - 1);
    // One line thickness is added so that the axis reaches the lower edge of the last tick.
    AddPart(parts, owner, container, name, axisX, top, kLineTwips, bottom - top + kLineTwips).SetBackColor(forms::kWindowText);
    // zeroY is not worked out from the labels, so the caller must pass the height of the tick
    // labelled 0. On the faults scale that is the fourth tick: 435 + 3 * 440 = 1755.
    AddPart(parts, owner, container, name, axisX, zeroY, zeroLineLength, kLineTwips).SetBackColor(forms::kWindowText);
    for (int i = 0; i < ticks; ++i) {
        const int y = top + kScaleTickStep * i;
        AddPart(parts, owner, container, name, axisX - kTickLength, y, kTickLength, kLineTwips).SetBackColor(forms::kWindowText);
        const std::string& caption = labelsTopDown[static_cast<size_t>(i)];
        const int room = axisX - kTickLength - kLabelGap;
        // A caption moves right of the axis when it is longer than "-60" and the space on the left
        // is under 600 twips. With the faults axis at 585 the room is 510, and its short captions
        // stay on the left, 510 wide. The RMS axis at 2385 has room 2310, so even "120 ms" fits on
        // the left.
        const bool beside = caption.size() > 3 && room < kWideLabel;
        const int labelWidth = beside || room > kWideLabel ? kWideLabel : room;
        const int left = beside ? axisX + kTickLength : axisX - kTickLength - kLabelGap - labelWidth;
        // Half the label height is taken off so that the text is centred on its tick.
        forms::Label& text = AddPart(parts, owner, container, name, left, y - kLabelHeight / 2, labelWidth, kLabelHeight);
        text.SetCaption(caption);
        text.SetAlignment(beside ? forms::Alignment::Left : forms::Alignment::Right);
        text.SetFont(ScaleFont());
    }
}

StrikingErrorsFrame::StrikingErrorsFrame(forms::Form& owner)
    : frame(owner, "Frame1", "Striking Errors"),
      faultsScale(owner, frame, "Frame1.faultsScale", 585, 435, 1755, 1005, {"60", "40", "20", "0", "-20", "-40", "-60"}),
      rmsScale(owner, frame, "Frame1.rmsScale", 2385, 450, 3090, 615, {"120 ms", "100", "80", "60", "40", "20", "0"}),
      lblFaultsCaption(owner, "Frame1.lblFaultsCaption", "Faults per 100 rows"),
      lblRMSCaption(owner, "Frame1.lblRMSCaption", "RMS value of striking errors (ms)"),
      lblStrikingErrors(owner, "lblStrikingErrors"),
      lblRMS(owner, "lblRMS(12)"),
      lblLateHand(owner, "lblLateHand"),
      lblLateBack(owner, "lblLateBack"),
      lblEarlyHand(owner, "lblEarlyHand"),
      lblEarlyBack(owner, "lblEarlyBack"),
      cmdCloseFrame(owner, "cmdCloseFrame", "Close")
{
    // The frame is the first member and so is built before the scales, which need it as their
    // container.
    frame.Move(6840, 500, 4215, 6495);
    frame.SetBackColor(forms::kWindowBackground);
    forms::Font frameFont;
    frameFont.size = 12;
    frame.SetFont(frameFont);
    frame.SetVisible(false);

    forms::Font captionFont;
    for (forms::Label* caption : {&lblFaultsCaption, &lblRMSCaption}) {
        caption->SetContainer(&frame);
        caption->SetFont(captionFont);
        caption->SetAlignment(forms::Alignment::Center);
    }
    lblFaultsCaption.Move(120, 3300, 1800, 480);
    lblRMSCaption.Move(2040, 3300, 2055, 480);

    lblStrikingErrors.SetContainer(&frame);
    lblStrikingErrors.Move(360, 4080, 3495, 1455);
    forms::Font textFont;
    textFont.size = 9.75;
    lblStrikingErrors.SetFont(textFont);

    // Each bar starts on the zero line of its scale, 3090 for RMS and 1755 for faults. The late
    // and early bars of one stroke share a column, and the backstroke column begins where the
    // handstroke one ends: 720 + 375 = 1095.
    SetUpBar(lblRMS, frame, 2505, 3090, 375, kRMSBarColor, "", forms::kWindowText, false, "");
    SetUpBar(lblLateHand, frame, 720, 1755, 375, kLateColor, "H", forms::kWindowText, true,
             "Late faults at handstroke during touch");
    SetUpBar(lblLateBack, frame, 1095, 1755, 375, kLateColor, "B", forms::kWindowText, true,
             "Late faults at backstroke during touch");
    SetUpBar(lblEarlyHand, frame, 720, 1755, 375, kEarlyColor, "H", forms::kWhite, true,
             "Early faults at handstroke during touch");
    SetUpBar(lblEarlyBack, frame, 1095, 1755, 375, kEarlyColor, "B", forms::kWindowBackground, true,
             "Early faults at backstroke during touch");

    cmdCloseFrame.SetContainer(&frame);
    cmdCloseFrame.Move(1680, 5760, 1095, 375);
}

void PlaceBar(forms::Label& bar, int top, int height)
{
    // Checked before the move, so a refused height leaves the bar where it was.
    if (height < 0) core::Raise(core::errInvalidProperty);
    bar.Move(bar.Left(), top, bar.Width(), height);
}

int BarTwips(double twips) { return core::CLng(twips); }

// 2200 is 22 twips times 100 rows: 3 faults in 120 rows are 2.5 per 100, giving 6600 / 120 = 55
// twips. The constant is a double, so the product cannot overflow an integer.
int FaultBarTwips(int32_t faults, int rows) { return BarTwips(core::Divide(faults * 2200.0, rows)); }

}  // namespace tanvo
