/*
 * Builds the bar charts for twelve bells and the graph box below them, with places, colours and
 * captions but no figures yet. Bars start with height 0; DrawStatsFrame later gives them their
 * heights and hides the columns of bells not in use. The baselines 3135, 3130 and 5400 appear
 * again in that code, so a change here must be made there too.
 */
#include "display/stats_frame.h"

#include <string>

#include "core/errors.h"

namespace tanvo {

BellLabels::BellLabels(forms::Form& owner, forms::Control& container, const std::string& name)
{
    // Bell k has label k - 1, so "lblRMS(0)" is bell 1's bar.
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = std::make_unique<forms::Label>(owner, name + "(" + std::to_string(i) + ")");
        labels_[i]->SetContainer(&container);
    }
}

forms::Label& BellLabels::operator()(int index)
{
    if (index < 0 || index >= static_cast<int>(labels_.size())) core::Raise(core::errSubscript);
    return *labels_[static_cast<size_t>(index)];
}

const forms::Label& BellLabels::operator()(int index) const
{
    // The const_cast lets both overloads share one range check; the other overload changes nothing
    // in the object.
    return const_cast<BellLabels&>(*this)(index);
}

namespace {

void SetUpBars(BellLabels& bars, int offset, int top, int width, forms::Color back, const std::string& caption,
               forms::Color fore, bool border)
{
    forms::Font barFont;
    barFont.size = 7;
    for (int k = 1; k <= 12; ++k) {
        forms::Label& bar = bars(k - 1);
        bar.Move(StatsColumn(k) + offset, top, width, 0);
        bar.SetBackColor(back);
        bar.SetForeColor(fore);
        bar.SetCaption(caption);
        bar.SetAlignment(forms::Alignment::Center);
        bar.SetBorder(border);
        bar.SetFont(barFont);
    }
}

}  // namespace

// Members are built in the order the struct declares them, so frame must stay ahead of the scales
// and bell labels, which take it as their container.
StatsFrame::StatsFrame(forms::Form& owner, const forms::TextMeasurer& measurer)
    : frame(owner, "frmstats", "Statistics over all rows"),
      rmsScale(owner, frame, "frmstats.rmsScale", 480, 490, 3130, 5760, {"120 ms", "100", "80", "60", "40", "20", "0"}),
      faultsScale(owner, frame, "frmstats.faultsScale", 480, 4080, 5400, 5760, {"60", "40", "20", "0", "-20", "-40", "-60"}),
      lblRMS(owner, frame, "lblRMS"),
      lblLH(owner, frame, "lblLH"),
      lblLB(owner, frame, "lblLB"),
      lblEH(owner, frame, "lblEH"),
      lblEB(owner, frame, "lblEB"),
      lblBell(owner, "frmstats.lblBell", "Bell:"),
      label24(owner, frame, "label24"),
      lblRMSAll(owner, "lblRMSAll"),
      lbl50(owner, "lbl50"),
      lblRMSGraph(owner, "lblRMSGraph"),
      lblFaultsGraph(owner, "lblFaultsGraph"),
      picStats(owner, "picStats", measurer)
{
    frame.Move(1440, 0, 6855, 6960);
    frame.SetBackColor(forms::kWindowBackground);
    forms::Font frameFont;
    frameFont.size = 12;
    frame.SetFont(frameFont);
    frame.SetVisible(false);

    SetUpBars(lblRMS, 0, 3135, 255, kRMSBarColor, "", forms::kWindowText, false);
    // A bell's H and B bars stand side by side: bell 3's column is at 600 + 480 * 2 = 1560, so H
    // starts at 1560 and B at 1680. Together they span 120 + 135 = 255, the width of the RMS bar.
    SetUpBars(lblLH, 0, 5400, 135, kLateColor, "H", forms::kWindowText, true);
    SetUpBars(lblLB, 120, 5400, 135, kLateColor, "B", forms::kWindowText, true);
    SetUpBars(lblEH, 0, 5400, 135, kEarlyColor, "H", forms::kWindowBackground, true);
    SetUpBars(lblEB, 120, 5400, 135, kEarlyColor, "B", forms::kWindowBackground, true);

    forms::Font numberFont;
    numberFont.size = 9.75;
    lblBell.SetContainer(&frame);
    lblBell.Move(60, 3560, 480, 285);
    lblBell.SetFont(numberFont);
    for (int k = 1; k <= 12; ++k) {
        forms::Label& number = label24(k - 1);
        number.Move(StatsColumn(k), 3560, 255, 285);
        number.SetCaption(std::to_string(k));
        number.SetAlignment(forms::Alignment::Center);
        number.SetFont(numberFont);
    }

    lblRMSAll.SetContainer(&frame);
    lblRMSAll.Move(480, 3130, 5760, 30);
    lblRMSAll.SetBackColor(forms::RGB(0, 0, 255));
    lbl50.SetContainer(&frame);
    lbl50.Move(480, 2030, 5760, 30);
    lbl50.SetBackColor(forms::RGB(128, 128, 128));
    lbl50.SetVisible(false);

    for (forms::Label* caption : {&lblRMSGraph, &lblFaultsGraph}) caption->SetContainer(&frame);
    lblRMSGraph.Move(960, 3240, 5775, 285);
    lblFaultsGraph.Move(960, 3840, 5775, 285);

    // Unlike the labels, picStats is not put inside the frame, so hiding the frame leaves it
    // showing and it has to be hidden separately. Its scale equals its size, which keeps drawing
    // units and layout units the same.
    picStats.Move(516, 6950, 6852, 3300);
    picStats.SetBackColor(forms::kWindowBackground);
    picStats.SetForeColor(forms::kWindowText);
    picStats.SetDrawColor(forms::kWindowText);
    picStats.SetScaleWidth(6852);
    picStats.SetScaleHeight(3300);
    picStats.SetVisible(false);
}

}  // namespace tanvo
