/*
 * Runs the menu commands and the edit dialog that check or change the ringing in p.RingingData,
 * whose rows fill from place 1. The two checks read it and build a report. The delete commands and
 * the dialog vet their input first, then move or empty blows and update NoOfRows and BlowCount;
 * undo copies p.UndoData back. The delete commands call TakeUndoCopy before their first change, so
 * a refused answer changes nothing. WireEditDialog must run before the dialog's events reach their
 * handlers.
 */
#include "data/editing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "analysis/fit.h"
#include "analysis/fit_steps.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "program/program.h"

namespace tanvo {

namespace {

const std::string kCrLf = "\r\n";

// Places of a row that the tables can hold, whatever the bell count says.
int Places(const Program& p) { return std::min<int>(p.NoOfBells, kMaxPlaces); }

// The last row whose place 1 holds a blow, going down from row 1.
int DataEnd(const Program& p)
{
    // The bound is tested before the table is read, since an index past it raises an error. The
    // result is 0 when row 1 is empty.
    int r = 1;
    while (r <= kMaxRingingRow && !p.RingingData(r, 1).Empty()) ++r;
    return r - 1;
}

// A blow by row and place as read from a dialog; outside rows 1 on of the
// table it is the empty blow (row 0 is diagrams mode's, not the ringing's).
BlowRecord BlowAt(const Program& p, double row, double place)
{
    // The range is tested on the doubles, before the casts, because casting a value too large for
    // a long is undefined.
    if (row < 1 || row > kMaxRingingRow || place < 1 || place > kMaxPlaces) return {};
    return p.RingingData(static_cast<long>(row), static_cast<long>(place));
}

// The whole text as a number (blanks around it allowed), or none.
std::optional<double> WholeNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text, so "12" is taken and "12a" is not.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The answer of a delete command's input box as a row number, or none when
// it is no number or beyond a 16-bit row.
std::optional<int> RowAnswer(const std::string& answer)
{
    std::optional<double> value = WholeNumber(answer);
    if (!value) return std::nullopt;
    // Halves go to the even row: "2.5" gives 2 and "3.5" gives 4.
    const double row = core::RoundHalfEven(*value);
    // Written as a negated range so that NaN, which from_chars can return for "nan", is refused
    // too, before the cast to int.
    if (!(row >= INT16_MIN && row <= INT16_MAX)) return std::nullopt;
    return static_cast<int>(row);
}

// Whether a dialog text begins with a number (after blanks), as Val reads it.
bool StartsWithNumber(std::string_view text)
{
    // Val gives 0 both for "0" and for text with no number, so this test tells them apart. "-.5"
    // passes; "-" and "." do not, as a digit must follow.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

void SetRowScrollRange(Program& p)
{
    // With 100 rows the maximum is 74; with 26 or fewer it is the row count itself.
    p.Form1.VScroll.SetMax(p.NoOfRows > 26 ? p.NoOfRows - 26 : p.NoOfRows);
}

// Called before the search starts, so the window shows its heading meanwhile. The finished report,
// which begins with the same heading, then replaces the text.
void ShowReportWindow(Program& p, const std::string& heading)
{
    TextboxholderForm& t = p.Textboxholder;
    t.Show(false);
    t.cmdClose.SetFocus();
    t.Text1.SetText(heading);
}

// The checks take a later place as a later blow. In unsorted data an interval can be negative,
// which the double-blow check would list as under its limit.
bool AskTimeSorted(Program& p)
{
    return p.MsgBox("This facility assumes data has been time sorted." + kCrLf + "Click OK to go ahead or Cancel to cancel",
                    forms::MsgButtons::OKCancel, "") != forms::MsgResult::Cancel;
}

// Pads row and bell to 5 and 6 characters so the columns line up: row 12, bell 3, interval 1250
// gives "12   3     1250".
void AppendReportLine(std::string& report, int row, char bell, long long interval)
{
    report += core::LeftAligned(std::to_string(row), 5) + core::LeftAligned(std::string(1, bell), 6) +
              std::to_string(interval) + kCrLf;
}

// Used in the handlers' catch blocks, so that an error ends as a message and does not leave the
// handler.
void ReportError(Program& p, const std::string& prefix, const std::exception& e)
{
    p.MsgBox(prefix + core::DescriptionOf(e), forms::MsgButtons::OK, "");
}

}  // namespace

// Lists pairs of blows of one bell less than 1300 ms apart. Pairs within a row are looked for
// first; only a bell with a single blow in the row is compared with its first blow in the next.
void mnuCheckDouble_Click(Program& p)
{
    if (!AskTimeSorted(p)) return;
    try {
        std::string report = "Searching for double blows..." + kCrLf + "Row, Bell, Interval" + kCrLf;
        ShowReportWindow(p, report);
        const int n = Places(p);
        for (int r = 1; r <= p.NoOfRows; ++r) {
            for (int b = 1; b <= n; ++b) {
                const char s = BellSymbol(p, b);
                // Kept for the whole row, not for each blow. Once the bell has a second blow here,
                // its last blow is not compared with the next row.
                bool found = false;
                for (int c = 1; c <= n; ++c) {
                    const BlowRecord& blow = p.RingingData(r, c);
                    if (!SameBell(blow.bell, s)) continue;
                    const long long t0 = blow.time;
                    // Each blow is paired with every later one of the bell in the row. Blows at 0,
                    // 1000 and 2100 ms give two lines, for 1000 and 1100; the pair 2100 apart is
                    // over the limit.
                    for (int e = c + 1; e <= n; ++e) {
                        const BlowRecord& later = p.RingingData(r, e);
                        if (!SameBell(later.bell, s)) continue;
                        found = true;
                        // The limit itself is not reported: 1299 is listed, 1300 is not. t0 is
                        // 64-bit, so the difference cannot overflow.
                        if (later.time - t0 < 1300) AppendReportLine(report, r, s, later.time - t0);
                    }
                    if (found || r + 1 > kMaxRingingRow) continue;
                    // No second blow in the row: the bell's next blow is in the next row.
                    for (int f = 1; f <= n && !found; ++f) {
                        const BlowRecord& next = p.RingingData(r + 1, f);
                        if (!SameBell(next.bell, s)) continue;
                        found = true;
                        if (next.time - t0 < 1300) AppendReportLine(report, r, s, next.time - t0);
                    }
                    if (found) break;
                }
            }
        }
        p.Textboxholder.Text1.SetText(report);
    } catch (const std::exception& e) {
        ReportError(p, "Check double error: ", e);
    }
}

// Lists gaps of more than 3000 ms between a bell's first blow in a row and its next. Unlike the
// double-blow check it searches on through all later rows, because a missing bell may be absent
// from several.
void mnuCheckMissing_Click(Program& p)
{
    if (!AskTimeSorted(p)) return;
    try {
        std::string report = "Row, Bell, Interval(ms)" + kCrLf;
        ShowReportWindow(p, report);
        const int n = Places(p);
        for (int r = 1; r <= p.NoOfRows; ++r) {
            for (int b = 1; b <= n; ++b) {
                const char s = BellSymbol(p, b);
                for (int c = 1; c <= n; ++c) {
                    const BlowRecord& blow = p.RingingData(r, c);
                    if (!SameBell(blow.bell, s)) continue;
                    const long long t0 = blow.time;
                    bool found = false;
                    for (int e = c + 1; e <= n; ++e) {
                        const BlowRecord& later = p.RingingData(r, e);
                        if (!SameBell(later.bell, s)) continue;
                        // A second blow in the same row is the next one, so the rows that follow
                        // are not searched.
                        found = true;
                        if (later.time - t0 > 3000) AppendReportLine(report, r, s, later.time - t0);
                    }
                    // Otherwise the bell's next blow in the rows that follow.
                    for (int g = r + 1; !found && g <= p.NoOfRows && g <= kMaxRingingRow; ++g) {
                        for (int f = 1; f <= n && !found; ++f) {
                            const BlowRecord& next = p.RingingData(g, f);
                            if (!SameBell(next.bell, s)) continue;
                            found = true;
                            // The line names the row before the gap. A blow at 10000 in row 4,
                            // none in row 5 and one at 14200 in row 6 gives row 4 with 4200. A
                            // bell that does not sound again gives no line.
                            if (next.time - t0 > 3000) AppendReportLine(report, r, s, next.time - t0);
                        }
                    }
                    // The search starts from the bell's first blow in the row alone.
                    break;
                }
            }
        }
        p.Textboxholder.Text1.SetText(report);
    } catch (const std::exception& e) {
        ReportError(p, "Check missing error: ", e);
    }
}

// Empties the rows from the given one to the end; the rows before it stay where they are, so
// nothing has to be moved.
void mnuDelete_Click(Program& p)
{
    try {
        if (p.NoOfRows < 1) {
            p.MsgBox("No data in memory");
            return;
        }
        const std::string answer = p.platform.InputBox(
            "This facility deletes the last rows of the ringing data." + kCrLf + kCrLf +
                "Press Cancel to cancel, or else give the (odd) row number to delete from.",
            kProgramTitle, "");
        // An empty answer ends the command without a message.
        if (answer.empty()) return;
        const std::optional<int> from = RowAnswer(answer);
        // A row past the data would leave NoOfRows beyond the blows held.
        if (!from || *from < 1 || *from > p.NoOfRows) {
            p.MsgBox("Delete-from row must be a number from 1 to " + std::to_string(p.NoOfRows));
            return;
        }
        // Comes after every check and before the first change, so the copy holds the ringing as it
        // was before the delete.
        TakeUndoCopy(p);
        const int n = Places(p);
        for (int r = *from; r <= p.NoOfRows; ++r) {
            for (int q = 1; q <= n; ++q) {
                BlowRecord& blow = p.RingingData(r, q);
                // The last row may be part full, so only places that hold a blow lower the count.
                if (!blow.Empty()) --p.BlowCount;
                blow = BlowRecord{};
            }
        }
        // Deleting from row 1 leaves 0 rows. The cast fits, as the answer lies between 1 and
        // NoOfRows.
        p.NoOfRows = static_cast<int16_t>(*from - 1);
        SetRowScrollRange(p);
        VScroll_Change(p);
    } catch (const std::exception& e) {
        ReportError(p, "Delete from row error: ", e);
    }
}

// Removes the first rows by moving the rest up, together with their method rows and PNList
// entries, then emptying the rows left over at the end. With 10 rows and an answer of 4, rows 5 to
// 10 become 1 to 6 and rows 7 to 10 are emptied.
void mnuDeleteTo_Click(Program& p)
{
    try {
        if (p.NoOfRows < 1) {
            p.MsgBox("No data in memory");
            return;
        }
        const std::string answer = p.platform.InputBox(
            "This facility deletes the first rows of the ringing data." + kCrLf + kCrLf +
                "Press Cancel to cancel, or else give the (even) row number to delete to (inclusive).",
            kProgramTitle, "");
        if (answer.empty()) return;
        const std::optional<int> to = RowAnswer(answer);
        const std::string range = "Delete-to row must be an even number from 2 to " + std::to_string(p.NoOfRows);
        if (!to) {
            p.MsgBox(range, forms::MsgButtons::OK, "4_6");
            return;
        }
        const int d = *to;
        // An even shift keeps odd rows odd and even rows even, so each row keeps its stroke. A
        // negative odd number gives -1 here and is refused by the range check below.
        if (d % 2 == 1) {
            p.MsgBox("Delete-to row must be even (i.e.backstroke)", forms::MsgButtons::OK, "4_6");
            return;
        }
        if (d < 2 || d > p.NoOfRows) {
            p.MsgBox(range, forms::MsgButtons::OK, "4_6");
            return;
        }
        TakeUndoCopy(p);
        const int n = Places(p);
        const int rows = p.NoOfRows;
        // Going upward, each row is written only after its own contents have moved. When every row
        // is deleted this loop does not run and the next one empties them all.
        for (int r = d + 1; r <= rows; ++r) {
            for (int q = 1; q <= n; ++q) p.RingingData(r - d, q) = p.RingingData(r, q);
            // The method rows stop at the fitted tables' last row.
            if (r <= kMaxFittedRow) {
                for (int q = 1; q <= n; ++q) p.MethodRows(r - d, q) = p.MethodRows(r, q);
                p.PNList(r - d) = p.PNList(r);
            }
        }
        // These rows still hold their old contents after the move, which would otherwise read as
        // ringing past the new end.
        for (int r = rows - d + 1; r <= rows; ++r) {
            for (int q = 1; q <= n; ++q) {
                p.RingingData(r, q) = BlowRecord{};
                if (r <= kMaxFittedRow) p.MethodRows(r, q) = '\0';
                --p.BlowCount;
            }
            if (r <= kMaxFittedRow) p.PNList(r).clear();
        }
        // The fit counts the rows again; until it has, the rows left are these.
        p.NoOfRows = static_cast<int16_t>(rows - d);
        RunChosenFit(p);
        SetRowScrollRange(p);
        VScroll_Change(p);
    } catch (const std::exception& e) {
        ReportError(p, "Delete to row error: ", e);
    }
}

// Puts back the blows alone; the refit at the end works from them. The row count comes from the
// copy itself, not from a stored number.
void mnuUndo_Click(Program& p)
{
    try {
        // Counted afresh during the copy, since the current count belongs to the ringing being
        // replaced.
        p.BlowCount = 0;
        int r = 1;
        for (;;) {
            for (int q = 1; q <= p.NoOfBells; ++q) {
                p.RingingData(r, q) = p.UndoData(r, q);
                p.BlowCount = core::Add<int32_t>(p.BlowCount, 1);
            }
            // The copy ends at its first row without a blow at place 1, or
            // at the end of the table.
            if (r == kMaxRingingRow || p.UndoData(r + 1, 1).Empty()) break;
            ++r;
        }
        // An added blow may have begun a row past the copy's end: empty it, so
        // the ringing ends where the copy does.
        if (r < kMaxRingingRow)
            for (int q = 1; q <= p.NoOfBells; ++q) p.RingingData(r + 1, q) = BlowRecord{};
        // r is the last row copied.
        p.NoOfRows = core::Checked<int16_t>(r);
        // The copy has now been used, so the command is switched off.
        p.Form1.mnuUndo.SetEnabled(false);
        RefitAllAndDraw(p);
    } catch (const std::exception& e) {
        p.MsgBox("Undo error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

// Shows the blow at the chosen row and place, so that a delete can be confirmed without typing the
// bell. A row or place that is no number reads as 0, for which BlowAt gives the empty blow and the
// bell box goes blank.
void EditDialog_cmbChoosePos_Click(Program& p)
{
    EditDialogForm& d = p.EditDialog;
    try {
        const double row = core::RoundHalfEven(core::Val(d.txtEditRowNo.Text()));
        const double pos = core::RoundHalfEven(core::Val(d.cmbChoosePos.Text()));
        const BlowRecord blow = BlowAt(p, row, pos);
        d.cmbChooseBell.SetText(blow.Empty() ? std::string() : std::string(1, blow.bell));
        d.txtEditTime.SetText(std::to_string(blow.time));
    } catch (const std::exception& e) {
        ReportError(p, "Edit error: ", e);
    }
}

// Adds or deletes one blow and closes the ranks across row ends, treating the ringing as one run
// of blows, n to a row. Every check comes before the first table write, and a refused entry
// returns with the dialog still open and the data unchanged.
void EditDialog_OKButton_Click(Program& p)
{
    EditDialogForm& d = p.EditDialog;
    try {
        const double rowValue = core::RoundHalfEven(core::Val(d.txtEditRowNo.Text()));
        const double posValue = core::RoundHalfEven(core::Val(d.cmbChoosePos.Text()));
        const std::string& bell = d.cmbChooseBell.Text();
        const int n = Places(p);
        const int last = DataEnd(p);
        // Only a blow of the ringing counts: none past its end or its bells.
        const BlowRecord at = rowValue <= last && posValue <= n ? BlowAt(p, rowValue, posValue) : BlowRecord{};
        // The bell text must equal the stored symbol exactly. Delete needs this to be true and add
        // needs it to be false.
        const bool holdsBell = !at.Empty() && bell == std::string(1, at.bell);

        if (bell.empty()) {
            p.MsgBox("Bell value must be given.");
            return;
        }
        if (d.cmbChoosePos.Text().empty()) {
            p.MsgBox("Position in row must be given.");
            return;
        }
        if (d.optDelete.Value() && !holdsBell) {
            p.MsgBox("Incorrect bell/position combination for delete operation");
            return;
        }
        if (d.optAdd.Value() && holdsBell) {
            p.MsgBox("Bell already exists at that chosen position" + kCrLf + "(Did you mean to delete rather than add?)");
            return;
        }
        if (!d.optAdd.Value() && !d.optDelete.Value()) {
            p.MsgBox("No option selected", forms::MsgButtons::OK, "Edit Options");
            return;
        }

        forms::ScrollBar& scroll = p.Form1.VScroll;

        if (d.optAdd.Value()) {
            // The table holds bell symbols only, and a row fills from place 1:
            // a blow added past the data would leave a hole in the ringing.
            const uint8_t number = BellNumber(bell);
            if (bell.size() != 1 || number < 1 || number > n) {
                p.MsgBox("Bell value must be one of the bells in the list.");
                return;
            }
            if (posValue < 1 || posValue > n) {
                p.MsgBox("Position in row must be from 1 to " + std::to_string(n) + ".");
                return;
            }
            // Clamped so that the cast to int is defined for huge entries; both limits lie outside
            // the valid rows, so such entries are still refused below.
            const int row = static_cast<int>(std::clamp(rowValue, -1.0, kMaxRingingRow + 1.0));
            const int pos = static_cast<int>(posValue);
            // The blow just before the new one in ringing order. For place 1 it is the last place
            // of the row above, and for row 1 BlowAt gives the empty blow.
            const BlowRecord before = pos > 1 ? BlowAt(p, row, pos - 1) : BlowAt(p, row - 1, n);
            // Requiring a blow before the new one prevents holes. Row 1, place 1 is the exception,
            // as nothing comes before it. A row just past the end is accepted only at place 1 and
            // only when the last row is full.
            if (row < 1 || row > last + 1 || (before.Empty() && !(row == 1 && pos == 1))) {
                p.MsgBox("A blow can be added only within the ringing or straight after its last blow.");
                return;
            }
            // The ringing grows by a row if the new blow starts one or if the last row is full and
            // pushes its last blow over. With no ringing at all, last is 0 and the first test
            // settles it without reading row 0.
            const bool newRow = row == last + 1 || !p.RingingData(last, n).Empty();
            // The limit is the fitted tables' last row, as the changed ringing is fitted again
            // below.
            if ((newRow ? last + 1 : last) > kMaxFittedRow) {
                p.MsgBox("No room for another blow: the ringing fills the table.");
                return;
            }
            const std::string& timeText = d.txtEditTime.Text();
            const double time = core::RoundHalfEven(core::Val(timeText));
            // The range is tested before the cast to 32 bits further down.
            if (!StartsWithNumber(timeText) || !(time >= INT32_MIN && time <= INT32_MAX)) {
                p.MsgBox("Time must be given as a number of ms.");
                return;
            }

            // Moves blows one place later, from the end backwards so that none is overwritten
            // before it has moved. With 6 bells, last row 5 and a blow added in row 3, place 6 of
            // row 5 goes to row 6 place 1, row 5 shifts right, then row 4 does the same.
            for (int r = last; r >= row + 1; --r) {
                p.RingingData(r + 1, 1) = p.RingingData(r, n);
                for (int h = n; h >= 2; --h) p.RingingData(r, h) = p.RingingData(r, h - 1);
            }
            // The row of the new blow passes its last blow on too, but shifts only from pos, which
            // leaves that place free.
            p.RingingData(row + 1, 1) = p.RingingData(row, n);
            for (int h = n; h >= pos + 1; --h) p.RingingData(row, h) = p.RingingData(row, h - 1);
            // Stores the symbol that BellSymbol gives for the number, not the text typed.
            p.RingingData(row, pos) = {BellSymbol(p, number), static_cast<int32_t>(time)};
            // If the last row was part full, an empty place moved over and the row count stays;
            // otherwise a new row has begun.
            if (!p.RingingData(last + 1, 1).Empty()) {
                p.NoOfRows = core::Add<int16_t>(p.NoOfRows, 1);
                scroll.SetMax(scroll.Max() + 1);
            }
            p.BlowCount = core::Add<int32_t>(p.BlowCount, 1);
        } else {
            // The blow is there, so its row and place lie within the ringing.
            const int row = static_cast<int>(rowValue);
            const int pos = static_cast<int>(posValue);
            // Closes the gap within the row; its last place is then free for the first blow of the
            // next row.
            for (int j = pos; j <= n - 1; ++j) p.RingingData(row, j) = p.RingingData(row, j + 1);
            p.RingingData(row, n) = BlowRecord{};
            // Runs forwards, the reverse of the add. Each row gives its first blow to the row
            // above, then shifts left and empties its last place for the row below to fill.
            for (int r = row + 1; r <= last; ++r) {
                p.RingingData(r - 1, n) = p.RingingData(r, 1);
                for (int k = 1; k <= n - 1; ++k) p.RingingData(r, k) = p.RingingData(r, k + 1);
                p.RingingData(r, n) = BlowRecord{};
            }
            // The last row is empty now only if it held a single blow, which has been deleted or
            // moved up.
            if (last >= 1 && p.RingingData(last, 1).Empty()) {
                p.NoOfRows = core::Sub<int16_t>(p.NoOfRows, 1);
                scroll.SetMax(scroll.Max() - 1);
            }
            p.BlowCount = core::Sub<int32_t>(p.BlowCount, 1);
        }

        d.Hide();
        RefitAllAndDraw(p);
    } catch (const std::exception& e) {
        ReportError(p, "Edit error: ", e);
    }
}

// Also runs when the window is closed. The ringing is left as it is and only the blue lines are
// drawn again.
void EditDialog_CancelButton_Click(Program& p)
{
    p.EditDialog.Hide();
    try {
        DrawBlueLines(p);
    } catch (const std::exception& e) {
        ReportError(p, "Edit error: ", e);
    }
}

// The handlers hold p by reference, so p must outlive them.
void WireEditDialog(Program& p)
{
    EditDialogForm& d = p.EditDialog;
    d.cmbChoosePos.Click = [&p] { EditDialog_cmbChoosePos_Click(p); };
    d.OKButton.Click = [&p] { EditDialog_OKButton_Click(p); };
    d.CancelButton.Click = [&p] { EditDialog_CancelButton_Click(p); };
    // Closing the window is taken as Cancel.
    d.Unload = [&p] { EditDialog_CancelButton_Click(p); };
}

}  // namespace tanvo
