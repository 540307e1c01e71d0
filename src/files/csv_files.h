#pragma once
// CSV files, row by row and blow by blow.
namespace tanvo {
struct Program;

void mnuOpenHawkearcsv_Click(Program& p);
void mnuOpenCSV_Click(Program& p);
void mnuExpCSVLin_Click(Program& p);
void mnuExpCSV_Click(Program& p);

}  // namespace tanvo
