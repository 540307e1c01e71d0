#pragma once
// Striking judgments: the statistics of a range of rows, chosen in the
// range dialog.
#include <cstdint>

namespace tanvo {
struct Program;

void mnuSJ_Click(Program& p);

// The range dialog StatsDialog.
void StatsDialog_OKButton_Click(Program& p);
void StatsDialog_cmdQuit_Click(Program& p);
void txtStatsFrom_Validate(Program& p, bool& cancel);
void txtStatsTo_Validate(Program& p, bool& cancel);
void WireStatsDialog(Program& p);

}  // namespace tanvo
