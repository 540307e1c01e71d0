// Calls: a bob, single or other change at a row of the method rows, the
// other choices (rounds, a fresh start, a change of method, following the
// touch), and the call dialog from which the user picks one.
#include "touch/calls.h"

#include <vector>

#include "analysis/fit.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "methods/methods.h"
#include "methods/row_generation.h"
#include "program/program.h"

namespace tanvo {

namespace {

bool Is(std::string_view name, std::string_view other) { return core::EqualsNoCase(name, other); }

// A call text is place notation: bell symbols and the commas between changes.
bool IsCallText(const std::string& call)
{
    if (call.empty()) return false;
    for (char c : call) {
        const uint8_t n = BellNumber(c);
        if (c != ',' && (n < 1 || n > 12)) return false;
    }
    return true;
}

// The mark of a call: the list its text came from.
std::string CallMark(const CallDialogForm& d)
{
    if (!d.cmbBob.Text().empty()) return "B";
    if (!d.cmbSingle.Text().empty()) return "S";
    if (!d.cmbNormal.Text().empty()) return "L";
    return "";
}

// The mark of each change of a freely placed call: a plain change marks the
// lead end only where the method has lead ends of its own.
std::string FreeCallMark(const Program& p)
{
    const std::string mark = CallMark(p.CallDialog);
    if (mark != "L") return mark;
    const std::string& name = p.MethodName;
    if (!IsStedmanLike(name)) return "L";
    if (Is(name, "Stedman") && (p.NoOfBells == 5 || p.NoOfBells == 6)) return "L";
    return "";
}

// The bells came round at the row before firstRow (or at firstRow): rounds
// from firstRow, or in diagrams mode the ringing ends there; nothing after.
void ComeRound(Program& p, long firstRow)
{
    if (p.DiagramMode)
        p.CurrentRow = core::Checked<int16_t>(firstRow + 1);
    else
        FillRounds(p, core::Checked<int16_t>(firstRow), 60);
    ClearRAfrom(p, p.CurrentRow);
    ClearPNListFrom(p, p.CurrentRow - 1);
}

void Apply(Program& p, long row, const std::string& change, const std::string& entry)
{
    p.CurrentRow = core::Checked<int16_t>(row);
    ApplyChange(p, change);
    p.PNList(row) = entry;
}

// The change with the cover bell's place, where a cover rings behind.
std::string WithCover(const Program& p, std::string change, bool cover)
{
    if (cover) change += BellChar(p, p.NoOfBells);
    return change;
}

// Opens the set-method dialog for the method that starts at the row.
void AskForChangeOfMethod(Program& p, int16_t row)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    d.txtStartRow.SetText(std::to_string(row));
    p.Form1.SetKeyPreview(false);
    d.SetCaption("Change method at row...");
    d.lstChooseMethod.SetVisible(true);
    ClearMethodTitles(d);
    d.txtMethodSearch.SetText("Click box above to change method");
    d.txtMethodSearch.SetVisible(true);
    d.ChkStartRounds.SetVisible(false);
    d.Label5.SetVisible(false);
    d.TxtStartChange.SetVisible(false);
    d.cmdQuitDiagrams.SetVisible(p.DiagramMode);
    p.CurrentRow = row;
    d.Show(false);
}

struct CallResult {
    long workingRow = 0;
    bool cameRound = false;  // the rows after the call are settled
    bool refused = false;    // too many changes: nothing more is done
};

// The call's changes and the rest of their lead; gives the row of the last
// change made.
CallResult MakeCall(Program& p, const std::string& call, int16_t row, bool freePlacement, bool cover)
{
    CallResult result;
    const long clearFrom = !p.MethodSymmetric && !freePlacement ? row - 1 : row;
    ClearRAfrom(p, core::Checked<int16_t>(clearFrom));
    if (clearFrom == 1)
        for (int q = 1; q <= p.NoOfBells; ++q) p.MethodRows(0, q) = BellSymbol(p, q);

    if (freePlacement) {
        p.CallAllowed = false;
        std::vector<std::string> changes(1);
        for (char c : call) {
            if (c == ',') changes.emplace_back();
            else changes.back() += c;
        }
        if (changes.size() > 5) {
            p.MsgBox("Too many operations in call.", forms::MsgButtons::OK, "");
            result.refused = true;
            return result;
        }
        const std::string mark = FreeCallMark(p);
        long r = row - 1;
        for (const std::string& change : changes) {
            const std::string c = WithCover(p, change, cover);
            Apply(p, r, c, c + mark);
            ++r;
        }
        // r: the row after the last call change.
        if (MethodRowIsRounds(p, r)) {
            ComeRound(p, r + 1);
            result.cameRound = true;
            return result;
        }
        if (p.LeadLength == 0) core::Raise(core::errDivisionByZero);
        long pos = ((r - p.MethodStartRow + 1) % p.LeadLength) + 1;
        if (pos == 1) {
            result.workingRow = r - 1;
            return result;
        }
        for (long cur = r;; ++pos, ++cur) {
            const std::string change = p.ChangeList(pos);
            if (change.empty()) {
                if (p.LeadEndChange == ".") {
                    p.PNList(cur - 1) += "L";
                    result.workingRow = cur - 1;
                } else {
                    Apply(p, cur, p.LeadEndChange, p.LeadEndChange + "L");
                    result.workingRow = cur;
                }
                return result;
            }
            Apply(p, cur, change, change);
            if (MethodRowIsRounds(p, cur + 1)) {
                ComeRound(p, cur + 1);
                result.cameRound = true;
                return result;
            }
        }
    }

    const std::string mark = CallMark(p.CallDialog);
    if (p.MethodSymmetric) {
        const std::string c = WithCover(p, call, cover);
        Apply(p, row - 1, c, c + mark);
    } else {
        const size_t comma = call.find(',');
        if (comma == std::string::npos) core::Raise(core::errInvalidCall, "the call has one change where the method needs two");
        const std::string first = WithCover(p, call.substr(0, comma), cover);
        const std::string second = WithCover(p, call.substr(comma + 1), cover);
        Apply(p, row - 2, first, first);
        Apply(p, row - 1, second, second + mark);
    }
    result.workingRow = row - 1;
    return result;
}

// The leads after the last change made, as the method goes on from there.
// False when their generation failed.
bool Regenerate(Program& p, long workingRow)
{
    const long w = workingRow + 1;
    if (!MethodRowIsRounds(p, w)) {
        const std::string mark = core::InStrNoCase(p.PNList(w), "M") > 0 ? "M" : "";
        return GenerateRows(p, core::Checked<int16_t>(w + 1), mark);
    }
    ComeRound(p, w);
    return true;
}

// The method rows as they stand before a call: a call refused or failed
// part way puts them back, so that the method still describes every row.
struct KeptRows {
    explicit KeptRows(const Program& p)
        : rows(p.MethodRows), changes(p.PNList), currentRow(p.CurrentRow), startRow(p.MethodStartRow), roundsRow(p.RoundsRow),
          cameRound(p.CameRound)
    {
    }
    void PutBack(Program& p) const
    {
        p.MethodRows = rows;
        p.PNList = changes;
        p.CurrentRow = currentRow;
        p.MethodStartRow = startRow;
        p.RoundsRow = roundsRow;
        p.CameRound = cameRound;
    }
    core::Table2<char> rows;
    core::Table1<std::string> changes;
    int16_t currentRow, startRow, roundsRow;
    bool cameRound;
};

// Rounds, a fresh start or a call put into the method rows; false when it
// was refused or its rows could not be generated.
bool ChangeRows(Program& p, const std::string& call, const std::string& other, int16_t row, bool freePlacement, bool cover)
{
    if (Is(other, "Rounds!")) {
        FillRounds(p, row, 30);
        ClearRAfrom(p, p.CurrentRow);
        ClearPNListFrom(p, p.CurrentRow);
        return true;
    }
    if (Is(other, "Go again")) {
        p.MethodStartRow = row;
        ClearRAfrom(p, row);
        return GenerateRows(p, row, "M");
    }
    const CallResult made = MakeCall(p, call, row, freePlacement, cover);
    if (made.refused) return false;
    return made.cameRound || Regenerate(p, made.workingRow);
}

// Diagrams mode: the synthetic ringing follows the method rows from the row
// before the call.
void RetimeDiagram(Program& p, int16_t row)
{
    const int n = p.NoOfBells;
    const int32_t f = n <= 8 ? 300 : n <= 10 ? 275 : 230;
    const long l = row - 1;
    int32_t t = 0;
    if (l != 0) {
        t = core::Add(p.RingingData(l - 1, n).time, f);
        if (l % 2 == 1) t = core::Add(t, f);
    }
    RingMethodRowsFrom(p, l, t, f);
    p.Form1.VScroll.SetMax(p.NoOfRows - 20);
}

void Implement(Program& p, const std::string& call, const std::string& other, int16_t row)
{
    if (Is(other, "Work out touch")) {
        p.MethodKnown = true;
        DiscoverTouch(p, std::to_string(row));
        return;
    }
    const int stage = p.Stage;
    const std::string& name = p.MethodName;
    const bool freePlacement = IsStedmanLike(name) || (Is(name, "bastow little bob") && stage % 2 == 1) || p.CallAllowed;
    const bool cover = p.NoOfBells == stage + 1;

    // An other choice typed that is none of the four is no call either.
    const bool knownOther = other.empty() || Is(other, "Rounds!") || Is(other, "Go again") || Is(other, "Change Method");
    if (!knownOther || (other.empty() && !IsCallText(call))) {
        p.MsgBox("No call selected, or invalid call", forms::MsgButtons::OK, "");
    } else if (Is(other, "Change Method")) {
        AskForChangeOfMethod(p, row);
        return;
    } else {
        // A refused or failed call changes nothing, and nothing is fitted again.
        const KeptRows kept(p);
        bool changed = false;
        try {
            changed = ChangeRows(p, call, other, row, freePlacement, cover);
        } catch (...) {
            kept.PutBack(p);
            throw;
        }
        if (!changed) {
            kept.PutBack(p);
            return;
        }
    }

    if (p.DiagramMode) RetimeDiagram(p, row);
    p.StatsStartRow = 1;
    RefitChangedMethodRows(p);
    if (p.RedrawAllowed) DrawBlueLines(p);
    CallDialogForm& d = p.CallDialog;
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal}) c->SetText("");
}

// Choosing in one list leaves the call to that list.
void KeepOnly(CallDialogForm& d, forms::ComboBox& chosen)
{
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal, &d.cmbOther})
        if (c != &chosen) c->SetEnabled(false);
}

}  // namespace

bool IsStedmanLike(std::string_view methodName)
{
    return Is(methodName, "Stedman") || Is(methodName, "Erin") || Is(methodName, "Cloisters");
}

void ImplementCall(Program& p, const std::string& call, const std::string& other, int16_t row)
{
    try {
        Implement(p, call, other, row);
    } catch (const std::exception& e) {
        p.MsgBox("Error in Implement Call routine: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void cmdAllow_Click(Program& p)
{
    CallDialogForm& d = p.CallDialog;
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal}) c->SetEnabled(true);
    p.CallAllowed = true;
}

void cmdDoneChooseCall_Click(Program& p)
{
    p.CallQuit = false;
    p.ShowLeadEndPlaces = false;
    p.RedrawAllowed = true;
    p.MethodKnown = true;
    // The touch is now the one with this call: Save as keeps it beside the
    // data in place of any touch saved there before.
    p.HaveTouchInfo = true;
    p.CallDialog.Hide();
}

void cmdQuit_Click(Program& p)
{
    CallDialogForm& d = p.CallDialog;
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal, &d.cmbOther}) c->SetEnabled(false);
    p.CallQuit = true;
    d.Hide();
}

void WireCallDialog(Program& p)
{
    CallDialogForm& d = p.CallDialog;
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal, &d.cmbOther}) {
        c->Click = [&d, c] { KeepOnly(d, *c); };
        c->KeyPress = [&d, c](int16_t&) { KeepOnly(d, *c); };
    }
    d.cmdAllow.Click = [&p] { cmdAllow_Click(p); };
    d.cmdDoneChooseCall.Click = [&p] { cmdDoneChooseCall_Click(p); };
    d.cmdQuit.Click = [&p] { cmdQuit_Click(p); };
    // Closing the window makes no call, as Quit.
    d.Unload = [&p] { cmdQuit_Click(p); };
}

}  // namespace tanvo
