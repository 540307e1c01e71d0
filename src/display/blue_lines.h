#pragma once
// The blue-line diagram and its scroll bars.
#include <cstdint>

#include "forms/style.h"

namespace tanvo {
struct Program;

void DrawBlueLines(Program& p);
void ShowRowsText(Program& p, int16_t firstRow);
void chkShading_Click(Program& p);
void VScroll_Change(Program& p);
void VScroll_Scroll(Program& p);
void HScroll_Change(Program& p);
void HScroll_Scroll(Program& p);

// The colour of a bell's line, by its symbol (case ignored); black for a
// symbol that is no bell.
forms::Color BellColour(char symbol);

}  // namespace tanvo
