#pragma once
// The per-bell "Striking Errors" frame Frame1 on the main window, and the
// labelled vertical scales that it and the statistics frame draw their bars
// against.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/form.h"

namespace tanvo {

// Bar colours of the striking charts.
inline constexpr forms::Color kRMSBarColor = forms::RGB(0, 0, 192);
inline constexpr forms::Color kLateColor = forms::RGB(0, 255, 0);
inline constexpr forms::Color kEarlyColor = forms::RGB(255, 0, 0);

// Twips per ms of RMS error, and per fault in 100 rows.
inline constexpr int kTwipsPerUnit = 22;
inline constexpr int kScaleTickStep = 440;

// A vertical axis of seven ticks 440 twips apart, labelled from the top down,
// with a zero line across the bars. Made of thin labels, so that it needs no
// drawing of its own. Where the axis stands too near the left edge for the
// top label with its unit, that label stands right of the axis.
struct ChartScale {
    ChartScale(forms::Form& owner, forms::Control& container, const std::string& name, int axisX, int top,
               int zeroY, int zeroLineLength, const std::vector<std::string>& labelsTopDown);
    std::vector<std::unique_ptr<forms::Label>> parts;
};

struct StrikingErrorsFrame {
    explicit StrikingErrorsFrame(forms::Form& owner);
    forms::Frame frame;
    ChartScale faultsScale;
    ChartScale rmsScale;
    forms::Label lblFaultsCaption;
    forms::Label lblRMSCaption;
    forms::Label lblStrikingErrors;
    // Element 12 of the RMS bars; elements 0 to 11 are the statistics frame's.
    forms::Label lblRMS;
    forms::Label lblLateHand;
    forms::Label lblLateBack;
    forms::Label lblEarlyHand;
    forms::Label lblEarlyBack;
    forms::CommandButton cmdCloseFrame;

    bool Visible() const { return frame.Visible(); }
    void SetVisible(bool v) { frame.SetVisible(v); }
};

// Sets a bar's top and height, as the bar properties take them: a negative
// height is an invalid property value.
void PlaceBar(forms::Label& bar, int top, int height);

// Rounds a bar length in twips to a whole twip, halves to even.
int BarTwips(double twips);

// A fault bar's height: 22 twips per fault in 100 rows of the range.
int FaultBarTwips(int32_t faults, int rows);

}  // namespace tanvo
