#pragma once
// The statistics frame frmstats and the error-by-row graph picStats.
#include "forms/control.h"
#include "forms/form.h"
#include "forms/picture_box.h"

namespace tanvo {

struct StatsFrame {
    StatsFrame(forms::Form& owner, const forms::TextMeasurer& measurer);
    forms::Frame frame;
    forms::PictureBox picStats;

    bool Visible() const { return frame.Visible(); }
    void SetVisible(bool v) { frame.SetVisible(v); }
};

}  // namespace tanvo
