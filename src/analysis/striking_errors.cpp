/*
 * Works out how well one bell was struck over a range of rows and shows it as figures and bars in
 * a frame on the main window. calcStrikingErrors takes the range from the dialog or, when quiet,
 * from the program state, then adds up the bell's errors in two passes, one for each stroke. The
 * main window stays disabled until cmdCloseFrame_Click hides the frame and redraws the diagram.
 * The errors come from FittedPositions, so a fit must have run before.
 */
#include "analysis/striking_errors.h"

#include <cmath>
#include <exception>
#include <string>

#include "analysis/fit.h"
#include "analysis/handstroke_gap.h"
#include "analysis/stats_dialog.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "program/program.h"

namespace tanvo {

namespace {

// With one of these flags set neither the dialog nor the frame appears, but the fault counts,
// BellRMS, captions and bars are still filled in.
bool Quiet(const Program& p) { return p.RecContinuous || p.RecTouch || p.SJMode || p.PrintingStats; }

// While the frame shows, the main window's menus, diagram, scroll bar and
// shading box are out of reach; its Close gives them back.
void SetMainWindowEnabled(MainForm& m, bool on)
{
    for (forms::MenuItem* menu : {&m.mnuSettings, &m.mnuEdit, &m.mnuTools, &m.mnuFile}) menu->SetEnabled(on);
    m.Picture1.SetEnabled(on);
    m.VScroll.SetEnabled(on);
    m.chkShading.SetEnabled(on);
}

// Adds the bell's blows at one stroke (rows firstRow, firstRow + 2, ... up to
// lastRow) to the sum of squares and the fault counts.
void StrokePass(Program& p, uint8_t bell, int firstRow, int lastRow, int32_t& earlyFaults, int32_t& lateFaults,
                int32_t& sumOfSquares, int32_t& blows)
{
    for (int row = firstRow; row <= lastRow; row += 2) {
        for (int place = 1; place <= p.NoOfBells; ++place) {
            if (BellNumber(p.RingingData(row, place).bell) != bell) continue;
            const FittedPosition& fp = p.FittedPositions(row, place);
            const int32_t e = core::Sub<int32_t>(fp.actual, fp.ideal);
            sumOfSquares = core::Checked<int32_t>(static_cast<long long>(sumOfSquares) + static_cast<long long>(e) * e);
            blows = core::Add<int32_t>(blows, 1);
            // A blow counts one fault for each whole threshold: at 50 ms, an error of 120 adds 2
            // late faults and one of -100 adds 2 early ones, while 40 adds none. FaultyBlows rises
            // by one in either faulty case.
            const int32_t q = core::IntDiv<int32_t>(e, p.FaultThreshold);
            if (q < 0) earlyFaults = core::Sub<int32_t>(earlyFaults, q);
            else lateFaults = core::Add<int32_t>(lateFaults, q);
            if (q != 0) p.FaultyBlows = core::Add<int32_t>(p.FaultyBlows, 1);
            break;
        }
    }
}

}  // namespace

void calcStrikingErrors(Program& p, uint8_t bell)
{
    try {
        const std::string algorithm = AlgorithmWord(p);
        // calcHG can move StatsEndRow, so it runs before the dialog's rows are stored.
        calcHG(p);
        if (!Quiet(p)) {
            p.StatsDialog.Show(true);
            p.StatsStartRow = StatsBoxRow(p.StatsDialog.txtStatsFrom);
            p.StatsEndRow = StatsBoxIsEnd(p.StatsDialog.txtStatsTo) ? p.NoOfRows : StatsBoxRow(p.StatsDialog.txtStatsTo);
        }
        if (p.StatsEndRow < 4) {
            p.MsgBox("Insufficient ringing data for calculations", forms::MsgButtons::OK, "Calculate Striking Errors");
            return;
        }

        // StrokePass only adds to these counts, so they start from zero for each bell.
        p.LateHandFaults = 0;
        p.LateBackFaults = 0;
        p.EarlyHandFaults = 0;
        p.EarlyBackFaults = 0;
        p.FaultyBlows = 0;
        int32_t sumOfSquares = 0;
        int32_t blows = 0;
        // Rows 1 to 10 give 1, 3, ... 9 here and 2, 4, ... 10 in the next pass. With rows 1 to 9
        // the passes end at 7 and 8, leaving out the unpaired last row. Starting on an odd row is
        // what makes the first pass handstrokes.
        StrokePass(p, bell, p.StatsStartRow, p.StatsEndRow - 1, p.EarlyHandFaults, p.LateHandFaults, sumOfSquares, blows);
        StrokePass(p, bell, p.StatsStartRow + 1, p.StatsEndRow, p.EarlyBackFaults, p.LateBackFaults, sumOfSquares, blows);
        p.BellRMS = blows == 0 ? 0.0f : core::CSng(std::sqrt(static_cast<double>(sumOfSquares) / blows));

        StrikingErrorsFrame& f = p.Form1.Frame1;
        f.frame.SetCaption("Striking for bell " + std::to_string(bell));
        f.lblStrikingErrors.SetCaption("Analysis for rows " + std::to_string(p.StatsStartRow) + " to " +
                                       std::to_string(p.StatsEndRow) + "\r\n" + "(Error threshold for a 'fault' is " +
                                       std::to_string(p.FaultThreshold) + " ms)\r\n" + "(" + algorithm +
                                       " analysis algorithm)\r\n" + "\r\n" + "RMS value of striking errors = " +
                                       core::Format(p.BellRMS, "##0.0") + " ms");

        const int rows = p.StatsEndRow - p.StatsStartRow + 1;
        const int rmsHeight = BarTwips(kTwipsPerUnit * static_cast<double>(p.BellRMS));
        // This bar and the late ones stand on a fixed foot and grow upwards: a late bar of 300 has
        // its top at 1755 - 300 = 1455. The early ones keep their top and grow downwards.
        PlaceBar(f.lblRMS, 3090 - rmsHeight, rmsHeight);
        const int earlyHand = FaultBarTwips(p.EarlyHandFaults, rows);
        const int earlyBack = FaultBarTwips(p.EarlyBackFaults, rows);
        const int lateHand = FaultBarTwips(p.LateHandFaults, rows);
        const int lateBack = FaultBarTwips(p.LateBackFaults, rows);
        PlaceBar(f.lblEarlyHand, f.lblEarlyHand.Top(), earlyHand);
        PlaceBar(f.lblEarlyBack, f.lblEarlyBack.Top(), earlyBack);
        PlaceBar(f.lblLateHand, 1755 - lateHand, lateHand);
        PlaceBar(f.lblLateBack, 1755 - lateBack, lateBack);

        if (!Quiet(p)) {
            f.SetVisible(true);
            f.cmdCloseFrame.SetFocus();
            f.frame.ZOrder();
            SetMainWindowEnabled(p.Form1, false);
        }
    } catch (const std::exception& e) {
        p.MsgBox("calcStrikingErrors Error: " + core::DescriptionOf(e));
    }
}

void cmdCloseFrame_Click(Program& p)
{
    p.Form1.Frame1.SetVisible(false);
    SetMainWindowEnabled(p.Form1, true);
    DrawBlueLines(p);
}

}  // namespace tanvo
