/*
 * Each fit reads the chosen filter from the settings at the call. Both filters catch their own
 * errors and tell them in a message box, so drawing follows even a fit that failed.
 */
#include "analysis/fit.h"

#include <exception>

#include "analysis/alpha_beta.h"
#include "analysis/hawkear.h"
#include "core/errors.h"
#include "display/blue_lines.h"
#include "program/program.h"

namespace tanvo {

void RunChosenFit(Program& p)
{
    if (p.SettingsDialog.UsesAlphaBeta())
        Analyse(p);
    else
        PrepSFAnalyse(p);
}

// Both filters keep their trail in LastFit, so a change of filter since the last fit makes this a
// whole fit.
void RefitChangedMethodRows(Program& p)
{
    if (p.SettingsDialog.UsesAlphaBeta())
        AnalyseChangedMethodRows(p);
    else
        PrepSFAnalyseChangedMethodRows(p);
}

bool ChosenFitCanRun(const Program& p)
{
    const int n = p.NoOfBells;
    // With 7 bells only alpha-beta passes; 3 or 13 fail with either.
    return n >= 4 && n <= 12 && (p.SettingsDialog.UsesAlphaBeta() || n % 2 == 0);
}

std::string AlgorithmWord(const Program& p) { return p.SettingsDialog.UsesAlphaBeta() ? "Alpha-beta" : "Hawkear"; }

void FitAndDraw(Program& p)
{
    RunChosenFit(p);
    DrawBlueLines(p);
}

void RefitAllAndDraw(Program& p)
{
    p.StatsStartRow = 1;
    p.StatsEndRow = p.NoOfRows;
    FitAndDraw(p);
}

void mnuA_D_Click(Program& p)
{
    try {
        // Leaves before the bell lines, shading or statistics range are touched.
        if (p.DiagramMode) {
            p.MsgBox("No striking errors for Diagrams!", forms::MsgButtons::OK, "");
            return;
        }
        for (int bell = 1; bell <= p.NoOfBells; ++bell) p.ShowBellLine(bell) = false;
        p.Form1.chkShading.SetEnabled(false);
        p.StatsStartRow = 1;
        // The starting interval is measured across rows 1 and 2, so one row is not enough.
        if (p.NoOfRows > 1) {
            RunChosenFit(p);
            p.Form1.VScroll.SetValue(1);
            p.Form1.HScroll.SetValue(4000);
            p.DataReady = true;
            DrawBlueLines(p);
        } else if (!p.RecContinuous && !p.RecTouch) {
            p.MsgBox("Too few rows to analyse", forms::MsgButtons::OK, "");
        }
    } catch (const std::exception& e) {
        p.MsgBox("Analyse and Display menu Error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}


}  // namespace tanvo
