/*
 * Lays out the dialog for the statistics range and reads its two boxes; the end box may hold a row
 * number or the word End, so the word has to be tested for before the number is read.
 */
#include "analysis/stats_dialog.h"

#include "core/numbers.h"
#include "core/text.h"

namespace tanvo {

StatsDialogForm::StatsDialogForm(forms::Platform& platform) : forms::Form(platform, "StatsDialog", "Statistics")
{
    Move(0, 0, 5100, 1680);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetControlBox(false);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);
    lblFrom.Move(120, 255, 2415, 255);
    txtStatsFrom.Move(2580, 210, 855, 315);
    lblTo.Move(3540, 255, 255, 255);
    txtStatsTo.Move(3840, 210, 855, 315);
    OKButton.Move(1200, 840, 1095, 375);
    OKButton.SetDefault(true);
    cmdQuit.Move(2640, 840, 1095, 375);
    cmdQuit.SetCancel(true);
}

// A box reading 2.5 gives row 2 and 3.5 gives row 4.
int16_t StatsBoxRow(const forms::TextBox& box) { return core::CInt(core::Val(box.Text())); }

bool StatsBoxIsEnd(const forms::TextBox& box) { return core::IsEndWord(box.Text()); }

}  // namespace tanvo
