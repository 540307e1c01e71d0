#pragma once
// Dealing blows into rows by strokes, time sort, row sort and the bell count.
namespace tanvo {
struct Program;

void RowSort(Program& p);
void DetermineNoOfBells(Program& p);
void mnuSort_Click(Program& p);
void mnuRowSort_Click(Program& p);

// The reordering of Time sort alone: tidies the last row, then puts the blows
// of rows 1 to NoOfRows into time order. Raises on data it cannot sort.
void TimeSortBlows(Program& p);

}  // namespace tanvo
