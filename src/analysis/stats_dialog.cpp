#include "analysis/stats_dialog.h"

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/text.h"
#include "program/program.h"

namespace tanvo {

StatsDialogForm::StatsDialogForm(forms::Platform& platform) : forms::Form(platform, "StatsDialog", "Statistics")
{
    Move(0, 0, 5100, 1680);
    SetBorder(forms::BorderStyle::FixedDialog);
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

int16_t StatsBoxRow(const forms::TextBox& box) { return core::CInt(core::Val(box.Text())); }

bool StatsBoxIsEnd(const forms::TextBox& box) { return core::EqualsNoCase(box.Text(), "END"); }

void StatsDialog_OKButton_Click(Program& p)
{
    p.StatsDialog.Hide();
    p.StatsCancelled = false;
}

void StatsDialog_cmdQuit_Click(Program& p)
{
    p.StatsDialog.Hide();
    // The diagram's retained drawing repaints itself once the dialog is gone.
    p.StatsCancelled = true;
}

namespace {

// A rounded value that the whole-number check cannot hold gives no parity
// message; the range checks that follow still refuse it.
bool IsEvenRow(double value, double limit)
{
    double whole = core::RoundHalfEven(value);
    if (!(std::fabs(whole) <= limit)) return false;
    return std::fmod(whole, 2.0) == 0.0;
}

}  // namespace

void txtStatsFrom_Validate(Program& p, bool& cancel)
{
    const double start = core::Val(p.StatsDialog.txtStatsFrom.Text());
    if (IsEvenRow(start, 2147483647.0)) {
        p.MsgBox("Start row must be odd value (i.e. handstroke)");
        cancel = true;
    }
    if (start < 1) {
        p.MsgBox("Start row must be 1 or more.");
        cancel = true;
    }
    if (start > p.NoOfRows) {
        p.MsgBox("Start row cannot be more than end row.");
        cancel = true;
    }
}

void txtStatsTo_Validate(Program& p, bool& cancel)
{
    const forms::TextBox& to = p.StatsDialog.txtStatsTo;
    const double end = StatsBoxIsEnd(to) ? p.NoOfRows : core::RoundHalfEven(core::Val(to.Text()));
    if (end > 0 && std::fabs(end) <= 32767.0 && std::fmod(end, 2.0) != 0.0) {
        p.MsgBox("End row must be even value (i.e. backstroke)");
        cancel = true;
    }
    if (end > p.NoOfRows) {
        p.MsgBox("End row must be " + std::to_string(p.NoOfRows) + " or less.");
        cancel = true;
    }
    if (core::Val(p.StatsDialog.txtStatsFrom.Text()) > end) {
        p.MsgBox("End row must be greater than start row!");
        cancel = true;
    }
}

}  // namespace tanvo
