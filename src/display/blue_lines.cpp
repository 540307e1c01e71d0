#include "display/blue_lines.h"

#include "app/program.h"

namespace tanvo {

void DrawBlueLines(Program&) {}
void ShowRowsText(Program&, int16_t) {}
void chkShading_Click(Program&) {}
void VScroll_Change(Program&) {}
void VScroll_Scroll(Program&) {}
void HScroll_Change(Program&) {}
void HScroll_Scroll(Program&) {}

}  // namespace tanvo
