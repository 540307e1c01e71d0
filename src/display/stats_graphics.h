#pragma once
// The statistics frame, the error-by-row graph and the statistics window.
namespace tanvo {
struct Program;

void DrawStatsFrame(Program& p);
void DrawErrorVRowPicture(Program& p);
void DrawStatsForm(Program& p);
void frmstats_MouseDown(Program& p, int button, int shift, float x, float y);

}  // namespace tanvo
