/*
 * Runs the striking statistics: asks for a range of rows, checks it, works out the figures and
 * draws them. The dialog's handlers and the command share their state through Program. OK and Quit
 * leave their answer in StatsCancelled, which mnuSJ_Click reads once Show returns, and the command
 * then takes the range from the text boxes itself. The Validate handlers check single boxes
 * earlier, while the command checks the length of the range and its bells.
 */
#include "analysis/striking_judgments.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "analysis/handstroke_gap.h"
#include "analysis/stats_dialog.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/stats_graphics.h"
#include "program/program.h"

namespace tanvo {

namespace {

// Clears SJMode on every way out of the command.
struct JudgingMode {
    explicit JudgingMode(Program& p) : p_(p) { p_.SJMode = true; }
    ~JudgingMode() { p_.SJMode = false; }
    // A copy would clear the flag when it was destroyed, while the command was still running.
    JudgingMode(const JudgingMode&) = delete;
    JudgingMode& operator=(const JudgingMode&) = delete;
    Program& p_;
};

// The first four rows of the range hold every bell 1 to NoOfBells.
bool BellsConsecutive(Program& p)
{
    std::array<bool, 13> seen{};
    // Needs a range of at least four rows, which mnuSJ_Click checks first. A bell missing from one
    // row still counts if it rings in another of the four.
    for (int row = p.StatsStartRow; row <= p.StatsStartRow + 3; ++row)
        for (int place = 1; place <= p.NoOfBells; ++place) {
            const char symbol = p.RingingData(row, place).bell;
            for (int bell = 1; bell <= p.NoOfBells; ++bell)
                if (symbol != '\0' && core::EqualsNoCase(std::string(1, symbol), BellChar(p, bell)))
                    seen[static_cast<size_t>(bell)] = true;
        }
    // With six bells numbered 1 to 5 and 7, place 6 of the table stays false and the range is
    // refused.
    for (int bell = 1; bell <= p.NoOfBells; ++bell)
        if (!seen[static_cast<size_t>(bell)]) return false;
    return true;
}

}  // namespace

void mnuSJ_Click(Program& p)
{
    // Leaves before SJMode is set, so a diagram never enters judging mode.
    if (p.DiagramMode) {
        p.MsgBox("Striking is perfect for Diagrams!");
        return;
    }
    // Declared outside the try block, so the mode is still on while the catch block shows its
    // message and is cleared when the function ends.
    JudgingMode judging(p);
    try {
        p.StatsDialog.Show(true);
        if (p.StatsCancelled) return;
        calcHG(p);
        p.StatsStartRow = StatsBoxRow(p.StatsDialog.txtStatsFrom);
        // When the box stands for the end, StatsEndRow is not assigned here and keeps the value it
        // already has.
        if (!StatsBoxIsEnd(p.StatsDialog.txtStatsTo)) p.StatsEndRow = StatsBoxRow(p.StatsDialog.txtStatsTo);
        // The difference is one less than the number of rows: 1 to 4 gives 3 and passes, 1 to 3
        // gives 2 and is refused.
        if (p.StatsEndRow - p.StatsStartRow < 3) {
            p.MsgBox("Statistics not valid for less than 4 rows");
            return;
        }
        if (!BellsConsecutive(p)) {
            p.MsgBox("Bells not consecutive: statistics not valid");
            return;
        }
        // A result of -1 ends the command before anything is drawn.
        if (CalcRMSStriking(p) == -1) return;
        DrawStatsFrame(p);
        p.Form1.lblEarly.SetVisible(true);
        p.Form1.lblLate.SetVisible(true);
        DrawErrorVRowPicture(p);
        DrawStatsForm(p);
    } catch (const std::exception& e) {
        p.MsgBox("Calculate statistics error: " + core::DescriptionOf(e));
    }
}

// Accepting copies no rows; it clears the flag, and mnuSJ_Click reads the boxes afterwards.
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
    // The test is negated so that a value that is not a number also returns false.
    if (!(std::fabs(whole) <= limit)) return false;
    // A negative even value leaves -0.0, which compares equal to 0.0 and so counts as even.
    return std::fmod(whole, 2.0) == 0.0;
}

}  // namespace

void txtStatsFrom_Validate(Program& p, bool& cancel)
{
    const double start = core::Val(p.StatsDialog.txtStatsFrom.Text());
    // The three checks are independent, so one entry can bring several messages: a start of 0 is
    // both even and below 1.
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
    // Rows of 0 or less and those above 32767 skip the parity message and are left to the two
    // comparisons below. An end of 0 with a start of 1 fails the last one.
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

void WireStatsDialog(Program& p)
{
    // The handlers hold Program by reference, so it must live as long as they can be called.
    StatsDialogForm& sd = p.StatsDialog;
    sd.OKButton.Click = [&p] { StatsDialog_OKButton_Click(p); };
    sd.cmdQuit.Click = [&p] { StatsDialog_cmdQuit_Click(p); };
    // Closing the window is taken as Quit.
    sd.Unload = [&p] { StatsDialog_cmdQuit_Click(p); };
    sd.txtStatsFrom.Validate = [&p](bool& cancel) { txtStatsFrom_Validate(p, cancel); };
    sd.txtStatsTo.Validate = [&p](bool& cancel) { txtStatsTo_Validate(p, cancel); };
}

}  // namespace tanvo
