#include "display/stats_frame.h"

namespace tanvo {

StatsFrame::StatsFrame(forms::Form& owner, const forms::TextMeasurer& measurer)
    : frame(owner, "frmstats"), picStats(owner, "picStats", measurer)
{
    frame.Move(600, 6000, 9135, 3000);
    frame.SetVisible(false);
    picStats.Move(600, 9000, 9135, 1500);
    picStats.SetVisible(false);
}

}  // namespace tanvo
