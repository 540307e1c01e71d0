#include "display/stats_graphics.h"

#include "app/program.h"

namespace tanvo {

void DrawStatsFrame(Program&) {}
void DrawErrorVRowPicture(Program&) {}
void DrawStatsForm(Program&) {}
void frmstats_MouseDown(Program&, int, int, float, float) {}

}  // namespace tanvo
