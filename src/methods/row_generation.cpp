/*
 * Turns a method's place notation into rows of bells, together with the list of changes that lead
 * from row to row. PrepGenerateRows splits one lead into ChangeList and LeadEndChange, FillRounds
 * writes the rows before the start, and GenerateRows then applies the lead over and over until
 * rounds, a repeat or the end of the table. Entry r of PNList describes the step from row r to row
 * r + 1 and may end in a letter such as L for a lead end. Stage, the cover flags and emptied rows
 * ahead must be in place before generation, because these functions read them from the shared
 * Program.
 */
#include "methods/row_generation.h"

#include "analysis/fit_steps.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "methods/row_change.h"
#include "program/program.h"

namespace tanvo {

namespace {

bool SameRow(const Program& p, long row, const std::string& bells)
{
    const char* r = p.MethodRows.Row(row);
    for (int q = 1; q <= p.NoOfBells; ++q)
        if (!SameBell(r[q - 1], bells[q - 1])) return false;
    return true;
}

// The last character of a PNList entry in upper case, NUL for an empty entry; the cast keeps a
// negative char from reaching std::toupper.
char MarkOf(const std::string& entry)
{
    return entry.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(entry.back())));
}

std::string WithoutLast(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

void SetList(forms::ComboBox& list, std::initializer_list<std::string> items)
{
    list.Clear();
    for (const std::string& item : items) list.AddItem(item);
}

// The call dialog's lists of the method's calls (bob, single, plain lead).
void FillCallLists(Program& p, const std::string& name)
{
    CallDialogForm& d = p.CallDialog;
    d.cmbBob.Clear();
    d.cmbSingle.Clear();
    d.cmbNormal.Clear();
    const int stage = p.Stage;
    const bool odd = stage % 2 == 1;
    // On an even number of bells an odd stage carries the cover's place at the end of its lead end
    // change, and the list leaves it out: "1278" at stage 7 is listed as "127".
    d.cmbNormal.AddItem(odd && p.NoOfBells % 2 == 0 ? WithoutLast(p.LeadEndChange) : p.LeadEndChange);
    const std::string n = BellChar(p, stage), n1 = BellChar(p, stage - 1), n2 = BellChar(p, stage - 2);
    auto is = [&](const char* s) { return core::EqualsNoCase(name, s); };
    if (!odd) {
        if (is("DOUBLE NORWICH COURT BOB")) {
            SetList(d.cmbBob, {"16"});
            SetList(d.cmbSingle, {"1678"});
        } else if (p.MethodSymmetric) {
            SetList(d.cmbBob, {"14", "1" + n});
            SetList(d.cmbSingle, {"1234"});
        } else {
            // A comma joins two successive changes into one call: stage 8 gets the bob "38,18" and
            // the single "38,1238".
            SetList(d.cmbBob, {"3" + n + ",1" + n});
            SetList(d.cmbSingle, {"3" + n + ",123" + n});
            SetList(d.cmbNormal, {n1 + n + ",1" + n});
        }
    } else if (is("erin") || is("stedman") || is("Cloisters") || is("BASTOW LITTLE BOB")) {
        if (stage >= 7) {
            SetList(d.cmbBob, {n2});
            SetList(d.cmbSingle, {n2 + n1 + n});
            SetList(d.cmbNormal, {n});
        } else {
            d.cmbBob.Clear();
            d.cmbBob.SetEnabled(false);
            SetList(d.cmbSingle, {"145", "345"});
            SetList(d.cmbNormal, {"1", "3"});
        }
    } else if (is("ORIGINAL")) {
        if (stage > 5) {
            SetList(d.cmbBob, {"14" + n});
            SetList(d.cmbSingle, {"1234" + n});
        } else {
            SetList(d.cmbBob, {"3"});
            SetList(d.cmbSingle, {"345"});
        }
        SetList(d.cmbNormal, {"1"});
    } else if (p.MethodSymmetric) {
        SetList(d.cmbBob, {"14" + n});
        // The third character of the lead end change becomes the single's last place, so "1278" at
        // stage 7 gives "12347".
        if (stage > 5) SetList(d.cmbSingle, {"1234" + p.LeadEndChange.substr(2, 1)});
    } else {
        SetList(d.cmbBob, {"3,1"});
        SetList(d.cmbSingle, {"3,123"});
        SetList(d.cmbNormal, {WithoutLast(p.ChangeList(p.LeadLength - 1)) + ",1"});
    }
    // This has the last word on the bob box, so the disabling above holds only for these three
    // names at stage 5.
    d.cmbBob.SetEnabled(!(stage == 5 && (is("CLOISTERS") || is("ERIN") || is("STEDMAN"))));
    for (forms::ComboBox* c : {&d.cmbSingle, &d.cmbNormal, &d.cmbOther}) c->SetEnabled(true);
    if (is("Treble-bobbing") || is("Plain Hunt")) {
        d.cmbBob.Clear();
        d.cmbSingle.Clear();
    }
}

}  // namespace

bool MethodRowIsRounds(const Program& p, long row)
{
    const char* r = p.MethodRows.Row(row);
    for (int q = 1; q <= p.NoOfBells; ++q)
        if (!SameBell(r[q - 1], BellSymbol(p, q))) return false;
    return true;
}

// The row after CurrentRow must be all NUL beforehand. CurrentRow itself is not moved on;
// GenerateRows sets it before each call.
void ApplyChange(Program& p, const std::string& change)
{
    const long c = p.CurrentRow;
    ApplyChangeToRow(p.MethodRows.Row(c), p.MethodRows.Row(c + 1), p.NoOfBells, change);
}

void SetCoverForStage(Program& p, uint8_t stage)
{
    // Stage 7 on 8 bells sets TenorCovers and stage 6 on 7 bells sets AddCoverPlace; any other
    // pairing turns both off, so no flag survives from an earlier method.
    const bool covered = stage + 1 == p.NoOfBells;
    p.AddCoverPlace = covered && p.NoOfBells % 2 == 1;
    p.TenorCovers = covered && p.NoOfBells % 2 == 0;
}

void PrepGenerateRows(Program& p, const std::string& methodName, bool addCover)
{
    try {
        // GenerateRows reads the lead up to its first empty entry, so entries left by a longer
        // method would be rung as part of this one.
        for (long k = 1; k <= kMaxLeadLength; ++k) p.ChangeList(k).clear();
        const char cover = BellSymbol(p, p.Stage + 1);
        auto addCoverTo = [&](long k) {
            p.ChangeList(k) = WithCoverPlace(p.ChangeList(k), cover, addCover && cover, p.AddCoverPlace && cover);
        };
        long k = 1;
        const std::string& pn = p.PlaceNotation;
        for (size_t i = 0; i < pn.size(); ++i) {
            if (pn[i] == '\t') {
                addCoverTo(k);
                ++k;
                p.ChangeList(k);  // a lead of more than the table holds is out of range
            } else {
                p.ChangeList(k) += pn[i];
                // No tab follows the last change, so its cover is added at the last character
                // instead.
                if (i + 1 == pn.size()) addCoverTo(k);
            }
        }
        p.LeadEndChange = p.ChangeList(k);
        // The emptied entry ends the lead for GenerateRows, which applies the lead end change
        // separately. With 32 changes, entries 1 to 31 stay filled and LeadLength is 32.
        p.ChangeList(k).clear();
        p.LeadLength = core::Checked<int16_t>(k);
        p.MethodSymmetric = true;
        // The lead end change takes no part and the middle change has no partner: for 32 changes,
        // 1 is compared with 31 and so on to 15 with 17.
        for (long j = 1; j <= (p.LeadLength - 1) / 2; ++j) {
            if (!core::EqualsNoCase(p.ChangeList(j), p.ChangeList(p.LeadLength - j))) {
                p.MethodSymmetric = false;
                break;
            }
        }
        FillCallLists(p, methodName);
    } catch (const std::exception& e) {
        p.MsgBox("PrepGenerateRows Error: " + core::DescriptionOf(e));
    }
}

void FillRounds(Program& p, int16_t firstRow, int16_t count)
{
    if (firstRow > 1) {
        // An entry already marked as a lead end, or ending in B or S, keeps its change; any other
        // is overwritten.
        const char mark = MarkOf(p.PNList(firstRow - 1));
        if (mark != 'L' && mark != 'B' && mark != 'S') p.PNList(firstRow - 1) = "R";
    }
    long i = firstRow;
    const long last = static_cast<long>(firstRow) + count - 1;
    if (firstRow != 1 || p.SetMethodDialog.ChkStartRounds.Ticked()) {
        for (; i <= last && i <= p.NoOfRows; ++i) {
            char* row = p.MethodRows.Row(i);
            for (int q = 1; q <= p.NoOfBells; ++q) row[q - 1] = BellSymbol(p, q);
            if (i < p.NoOfRows) p.PNList(i) = "R";
        }
    } else {
        const std::string start = p.SetMethodDialog.TxtStartChange.Text();
        if (start.size() != p.NoOfBells) {
            p.MsgBox("Given change is incorrect length");
            return;
        }
        for (; i <= last; ++i) {
            char* row = p.MethodRows.Row(i);
            for (int q = 1; q <= p.NoOfBells; ++q) row[q - 1] = start[static_cast<size_t>(q - 1)];
            p.PNList(i) = "C";
        }
    }
    // CurrentRow ends one past the last row written: rows 1 to 4 leave it at 5, where clearing
    // then begins. The early return above leaves it unchanged.
    p.CurrentRow = core::Checked<int16_t>(i);
}

bool GenerateRows(Program& p, int16_t startRow, const std::string& mark)
{
    try {
        long r = startRow - 1;
        const std::string start(p.MethodRows.Row(r), p.NoOfBells);
        p.CameRound = false;
        int startsSeen = 0;
        // Makes row r + 1. Rows past the table's last would be past the last
        // row any ringing has: at that row the generation is complete.
        auto next = [&](const std::string& change) {
            if (r >= kMaxFittedRow) return false;
            p.CurrentRow = core::Checked<int16_t>(r);
            ApplyChange(p, change);
            return true;
        };
        // Lead by lead until rounds (true), or the start row's second return
        // or the table's end (false).
        const bool cameRound = [&] {
            for (;;) {
                for (long k = 1; k <= kMaxLeadLength && !p.ChangeList(k).empty(); ++k) {
                    const std::string& change = p.ChangeList(k);
                    if (!next(change)) return false;
                    p.PNList(r) = change;
                    ++r;
                    // Rounds inside a lead count only from the fourth row after the start row:
                    // with start row 5, row 8 is passed over and row 9 ends the method. The check
                    // at the lead end has no such limit.
                    if (MethodRowIsRounds(p, r) && r - p.MethodStartRow > 3) {
                        p.PNList(r - 1) += 'R';
                        return true;
                    }
                }
                // A lead end of "." makes no row: the L goes on the change already written, and
                // the next lead starts from the same row.
                if (p.LeadEndChange == ".") {
                    --r;
                    p.PNList(r) += 'L';
                } else {
                    if (!next(p.LeadEndChange)) return false;
                    p.PNList(r) = p.LeadEndChange + "L";
                }
                ++r;
                if (MethodRowIsRounds(p, r)) return true;
                // A start other than rounds may never reach rounds, so its second return at a lead
                // end stops the loop.
                if (SameRow(p, r, start) && ++startsSeen == 2) return false;
            }
        }();
        // The rows end at row r: changes after it, left from an earlier
        // generation, would describe rows that are no longer there.
        ClearPNListFrom(p, r);
        if (cameRound) {
            if (p.DiagramMode) {
                p.NoOfRows = core::Checked<int16_t>(r);
            } else {
                FillRounds(p, core::Checked<int16_t>(r + 1), 100);
                p.RoundsRow = core::Checked<int16_t>(r);
                p.CameRound = true;
            }
        }
        // Added last because the loop assigns this entry afresh, which would wipe an earlier mark.
        p.PNList(startRow - 1) += mark;
        return true;
    } catch (const std::exception& e) {
        p.MsgBox("GenerateRows Error: " + core::DescriptionOf(e));
        return false;
    }
}

// The first row is cleared whatever it holds, then the rows after it up to the first that is
// already empty. All kMaxPlaces places go, since ApplyChange needs an empty target.
void ClearRAfrom(Program& p, int16_t startrow)
{
    long r = startrow;
    do {
        char* row = p.MethodRows.Row(r);
        for (int q = 0; q < kMaxPlaces; ++q) row[q] = '\0';
        ++r;
    } while (r <= kMaxFittedRow && p.MethodRows(r, 1) != '\0');
}

void ClearPNListFrom(Program& p, long row)
{
    for (long i = row; i <= kMaxFittedRow && !p.PNList(i).empty(); ++i) p.PNList(i).clear();
}

void RingMethodRowsFrom(Program& p, long row, int32_t t, int32_t interval)
{
    long r = row;
    for (; r <= kMaxFittedRow && p.MethodRows(r, 1) != '\0'; ++r) {
        for (int q = 1; q <= p.NoOfBells; ++q) {
            p.RingingData(r, q) = {p.MethodRows(r, q), t};
            t = core::Add(t, interval);
        }
        // Row r + 1 being odd, a handstroke, earns the extra gap. With 8 bells at 300 from row 0
        // at time 0, row 1 starts at 2700 and row 2 at 5100.
        if ((r + 1) % 2 == 1) t = core::Add(t, interval);
    }
    p.RingingData(r, 1).bell = '\0';
    p.NoOfRows = core::Checked<int16_t>(r - 1);
}

// Reads NoOfRows and NoOfBells to know what to empty, so both must still describe the rows being
// forgotten. Row 0 is not touched.
void SetSettings(Program& p)
{
    p.MethodKnown = false;
    p.HaveTouchInfo = false;
    for (long r = 1; r <= p.NoOfRows && r <= kMaxFittedRow; ++r) {
        p.PNList(r).clear();
        char* row = p.MethodRows.Row(r);
        for (int q = 1; q <= p.NoOfBells; ++q) row[q - 1] = '\0';
    }
}

}  // namespace tanvo
