#pragma once
// The statistics frame frmstats, with an RMS bar and four fault bars for each
// bell, and the error-by-row graph picStats beneath it.
#include <array>
#include <memory>

#include "analysis/striking_errors_frame.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/picture_box.h"

namespace tanvo {

// Labels 0 to 11, one per bell; an index outside is a subscript error.
class BellLabels {
public:
    BellLabels(forms::Form& owner, forms::Control& container, const std::string& name);
    forms::Label& operator()(int index);
    const forms::Label& operator()(int index) const;

private:
    std::array<std::unique_ptr<forms::Label>, 12> labels_;
};

struct StatsFrame {
    StatsFrame(forms::Form& owner, const forms::TextMeasurer& measurer);
    forms::Frame frame;
    ChartScale rmsScale;
    ChartScale faultsScale;
    BellLabels lblRMS;
    BellLabels lblLH;
    BellLabels lblLB;
    BellLabels lblEH;
    BellLabels lblEB;
    forms::Label lblBell;
    BellLabels label24;
    forms::Label lblRMSAll;
    forms::Label lbl50;
    forms::Label lblRMSGraph;
    forms::Label lblFaultsGraph;
    forms::PictureBox picStats;

    bool Visible() const { return frame.Visible(); }
    void SetVisible(bool v) { frame.SetVisible(v); }
};

// x of bell k's column in frmstats.
inline int StatsColumn(int bell) { return 600 + 480 * (bell - 1); }

}  // namespace tanvo
