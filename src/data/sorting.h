#pragma once
// Dealing blows into rows by strokes, time sort, row sort and the bell count.
#include <cstdint>
#include <string>

namespace tanvo {
struct Program;

// How a deal of the blow list into rows ended.
struct DealResult {
    int32_t dealt = 0;      // entries placed, from entry 1
    int badLeadingRow = 0;  // the row that filled while the row before it was open
    std::string error;      // the description of the error that stopped it
    bool rowsFull = false;  // it stopped at a blow beyond the table's last row
};

// How many of places 1 to NoOfBells of a row hold a blow.
int FilledPlaces(const Program& p, int row);

// Deals the blow list into rows by each bell's strokes, without a message.
DealResult DealBlows(Program& p);
// A deal's messages: its error, and bad leading unless recording.
void ReportDeal(Program& p, const DealResult& result);
// DealBlows with its messages.
void RowSort(Program& p);
void DetermineNoOfBells(Program& p);
void mnuSort_Click(Program& p);
void mnuRowSort_Click(Program& p);

// The reordering of Time sort alone: tidies the last row, then puts the blows
// of rows 1 to NoOfRows into time order. Raises on data it cannot sort.
void TimeSortBlows(Program& p);

}  // namespace tanvo
