#pragma once
// The fit's front door: the filter chosen in the settings, and the step that
// ends every command that changes the rows or the settings of the fit.
#include <string>

namespace tanvo {
struct Program;

// The fitting chosen in the settings: alpha-beta when "Alpha-Beta" is
// selected, else Hawkear.
void RunChosenFit(Program& p);
// The chosen fitting after a call or a change of method changed the method
// rows: the rows before the first one changed keep their fit.
void RefitChangedMethodRows(Program& p);
// Whether the chosen filter fits ringing on this many bells: Hawkear
// fits even numbers only, both 4 to 12. A filter that cannot says why at
// every run.
bool ChosenFitCanRun(const Program& p);
// The chosen filter's name in the statistics texts: "Alpha-beta" or "Hawkear".
std::string AlgorithmWord(const Program& p);
// Fits the rows again with the chosen filter and redraws the diagram.
void FitAndDraw(Program& p);
// After the rows were changed: the statistics range becomes every row, then
// fit and draw.
void RefitAllAndDraw(Program& p);
// "Analyse and display": the bell lines off, the fit from the first row, the
// diagram from the top.
void mnuA_D_Click(Program& p);

}  // namespace tanvo
