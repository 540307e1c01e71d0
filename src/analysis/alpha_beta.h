#pragma once
// The alpha-beta filter: each blow's fitted time and interval move towards
// the struck ones by the settings' alpha and beta.
namespace tanvo {
struct Program;

void Analyse(Program& p);
// Analyse after the method rows changed: where the last whole fit fitted
// the same times with the same settings, only the rows whose method rows
// changed are fitted again, from where the filter stood before them. The
// filter follows the struck times alone, so every figure is the whole
// fit's.
void AnalyseChangedMethodRows(Program& p);

}  // namespace tanvo
