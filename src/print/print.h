#pragma once
// The printed report and the Print command with its dialog.
#include <cstdint>

namespace tanvo {
struct Program;

void mnuPrint_Click(Program& p);

// The whole report on the current printer: the summary page when asked for,
// then the pages of rows. Reports its own errors.
void TanvoPrint(Program& p, int16_t startrow, int16_t EndRow, int16_t PageLength1, int16_t PageLengthOthers);
// Rows firstRow to lastRow onto the current page; errors pass to the caller.
void PrintPage(Program& p, int16_t firstRow, int16_t lastRow);

void PrintDialog_OKButton_Click(Program& p);
void PrintDialog_CancelButton_Click(Program& p);
void PrintDialog_txtStartRow_Validate(Program& p, bool& cancel);
void PrintDialog_txtEndRow_Validate(Program& p, bool& cancel);
void PrintDialog_txtPageLength1_Validate(Program& p, bool& cancel);
void PrintDialog_txtPageLengthOthers_Validate(Program& p, bool& cancel);

// Connects the print dialog's controls to their handlers.
void WirePrintDialog(Program& p);

}  // namespace tanvo
