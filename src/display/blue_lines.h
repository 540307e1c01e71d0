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

// Whether the fit reached the row. A row without a fit shows no fitted
// symbols, no line and no shading, on screen and on paper.
bool RowFitted(const Program& p, int row);
// Where a blow stands as struck, in diagram units: its fitted table's x, or
// in a row without a fit its distance from the row's first blow, from the
// left margin.
double StruckX(const Program& p, int row, int place);

// The colour of a bell's line, by its symbol (case ignored); black for a
// symbol that is no bell.
forms::Color BellColour(char symbol);

}  // namespace tanvo
