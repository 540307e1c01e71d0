/*
 * Maps bell symbols to numbers and back, and clears, snapshots and restores the touch held in
 * Program. SaveData and RestoreData share one set of snapshot fields, so a second save overwrites
 * the first. TakeUndoCopy writes to UndoData instead, which takes the blows but not the row or
 * bell counts.
 */
#include "data/ringing_data.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/text.h"
#include "program/program.h"

namespace tanvo {

uint8_t BellNumber(std::string_view symbol)
{
    std::string up = core::UCase(symbol);
    // Compared as text, not as numbers: "12" sorts between "1" and "9", so it passes and Val gives
    // 12.
    if (up >= "1" && up <= "9") return core::CByte(core::Val(up));
    if (up == "0" || up == "O") return 10;
    if (up == "E") return 11;
    if (up == "T") return 12;
    if (up == ",") return 100;
    return 0;
}

uint8_t BellNumber(char symbol)
{
    if (symbol >= '1' && symbol <= '9') return static_cast<uint8_t>(symbol - '0');
    switch (symbol) {
    case '0': case 'O': case 'o': return 10;
    case 'E': case 'e': return 11;
    case 'T': case 't': return 12;
    case ',': return 100;
    default: return 0;
    }
}

char BellSymbol(const Program& p, int bell)
{
    if (bell >= 1 && bell <= 9) return static_cast<char>('0' + bell);
    switch (bell) {
    // BellNumber reads either symbol back as 10.
    case 10: return p.LowndesData ? 'O' : '0';
    case 11: return 'E';
    case 12: return 'T';
    default: return '\0';
    }
}

std::string BellChar(const Program& p, int bell)
{
    char c = BellSymbol(p, bell);
    return c ? std::string(1, c) : std::string();
}

void ClearData(Program& p)
{
    // Every row: a shorter touch read after a long one keeps nothing of it.
    p.PNList.Clear();
    p.RingingData.Clear();
    p.CorrectedData.Clear();
    // The fit kept for refits after calls is of rows no longer here.
    p.LastFit.complete = false;
    p.MethodRows.Clear();
    p.MethodKnown = false;
    p.HaveTouchInfo = false;
    p.NoOfRows = 0;
    p.ReadFromFile.clear();
}

void SaveData(Program& p)
{
    p.SnapshotPNList = p.PNList;
    p.SnapshotRingingData = p.RingingData;
    p.SnapshotMethodRows = p.MethodRows;
    p.SnapshotMethodKnown = p.MethodKnown;
    p.SnapshotNoOfRows = p.NoOfRows;
    p.SnapshotNoOfBells = p.NoOfBells;
    p.SnapshotLargeChange = static_cast<int16_t>(p.Form1.VScroll.LargeChange());
    p.SnapshotBlowCount = p.BlowCount;
}

// CorrectedData and LastFit are not in the snapshot, so they keep their present contents.
void RestoreData(Program& p)
{
    p.PNList = p.SnapshotPNList;
    p.RingingData = p.SnapshotRingingData;
    p.MethodRows = p.SnapshotMethodRows;
    p.MethodKnown = p.SnapshotMethodKnown;
    p.NoOfRows = p.SnapshotNoOfRows;
    p.NoOfBells = p.SnapshotNoOfBells;
    if (p.SnapshotLargeChange > 0) p.Form1.VScroll.SetLargeChange(p.SnapshotLargeChange);
    p.BlowCount = p.SnapshotBlowCount;
}

void TakeUndoCopy(Program& p)
{
    // Blanks the symbols of the previous copy, whose rows may run past those copied now; its old
    // times stay.
    for (long r = 1; r <= p.UndoData.UsedRows(); ++r)
        for (int q = 1; q <= kMaxPlaces; ++q) p.UndoData(r, q).bell = '\0';
    // DealBlows can leave blows in two rows past NoOfRows: stopping in row 51 sets it to 50, with
    // rows 51 and 52 part filled.
    const int lastRow = std::min<int>(p.NoOfRows + 2, kMaxRingingRow);
    for (int r = 1; r <= lastRow; ++r)
        for (int q = 1; q <= p.NoOfBells; ++q) p.UndoData(r, q) = p.RingingData(r, q);
    p.Form1.mnuUndo.SetEnabled(true);
}

}  // namespace tanvo
