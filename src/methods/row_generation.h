#pragma once
// The method's rows: one lead's changes split from the place notation (with
// the call dialog's lists of the method's calls), the rows before the start,
// the rows generated lead by lead, and their clearing.
#include <cstdint>
#include <string>

namespace tanvo {
struct Program;

// Writes row CurrentRow + 1 of MethodRows from row CurrentRow.
void ApplyChange(Program& p, const std::string& change);
void PrepGenerateRows(Program& p, const std::string& methodName, bool addCover);
// The heaviest bell covers when the method has one bell fewer than the
// ringing: sets TenorCovers or AddCoverPlace (odd bells) as detection does.
void SetCoverForStage(Program& p, uint8_t stage);
void FillRounds(Program& p, int16_t firstRow, int16_t count);
// False when generation failed (the message has been shown): the rows hold
// what was written before the failure.
bool GenerateRows(Program& p, int16_t startRow, const std::string& mark);
void ClearRAfrom(Program& p, int16_t startrow);
// Empties the PN list from `row` up to its first empty entry.
void ClearPNListFrom(Program& p, long row);
// Diagrams mode: perfect ringing of the method rows from `row` to their
// end, the first blow at time t, `interval` between blows and one more
// before each handstroke row; the data ends after the last of them.
void RingMethodRowsFrom(Program& p, long row, int32_t t, int32_t interval);
// Row `row` of MethodRows is rounds (case ignored).
bool MethodRowIsRounds(const Program& p, long row);
// Forgets the method and touch for the rows of the loaded data.
void SetSettings(Program& p);

}  // namespace tanvo
