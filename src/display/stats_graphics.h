#pragma once
// The statistics frame, the error-by-row graph and the statistics window.
namespace tanvo {
struct Program;

void DrawStatsFrame(Program& p);
void DrawErrorVRowPicture(Program& p);
void DrawStatsForm(Program& p);
void frmstats_MouseDown(Program& p, int button, int shift, float x, float y);
void FormStats_cmdOK_Click(Program& p);
void FormStats_Form_Unload(Program& p);
void WireFormStats(Program& p);

// Rows between the row graph's labels: the first of 1, 2, 5, 10, 20, 50, ...
// that gives fewer than 20 labels over the range.
int RowLabelStep(int rows);

}  // namespace tanvo
