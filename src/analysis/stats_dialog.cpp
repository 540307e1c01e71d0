#include "analysis/stats_dialog.h"

namespace tanvo {

StatsDialogForm::StatsDialogForm(forms::Platform& platform) : forms::Form(platform, "StatsDialog", "Statistics range")
{
    Move(0, 0, 4200, 2200);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);
    lblFrom.Move(240, 270, 1200, 285);
    txtStatsFrom.Move(1560, 240, 1215, 315);
    lblTo.Move(240, 690, 1200, 285);
    txtStatsTo.Move(1560, 660, 1215, 315);
    OKButton.Move(240, 1200, 1215, 375);
    OKButton.SetDefault(true);
    CancelButton.Move(1695, 1200, 1215, 375);
    CancelButton.SetCancel(true);
}

}  // namespace tanvo
