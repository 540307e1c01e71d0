#pragma once
// The alpha-beta filter and the "Analyse and display" command.
namespace tanvo {
struct Program;

void Analyse(Program& p);
void mnuA_D_Click(Program& p);
// The fitting chosen in the settings: alpha-beta when "Alpha-Beta" is
// selected, else Hawkear.
void RunChosenFit(Program& p);

}  // namespace tanvo
