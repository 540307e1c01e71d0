#pragma once
// Dealing blows into rows by strokes, time sort, row sort and the bell count.
namespace tanvo {
struct Program;

void RowSort(Program& p);
void DetermineNoOfBells(Program& p);
void mnuSort_Click(Program& p);
void mnuRowSort_Click(Program& p);

}  // namespace tanvo
