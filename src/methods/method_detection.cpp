/*
 * Names the method that was rung by turning the struck rows into changes and looking up one lead
 * of them in the stage's method index. Detect finds the start row, tests for a cover, measures the
 * lead, then tries lead after lead until the index knows one. The steps pass their results on
 * through Program (MethodStartRow, LeadLength, ObservedChanges, MethodName), so their order
 * matters. A name that was found goes on to the method dialog's Done and then to touch discovery.
 */
#include "methods/method_detection.h"

#include <array>

#include "analysis/fit.h"
#include "analysis/fit_steps.h"
#include "analysis/handstroke_gap.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "data/sorting.h"
#include "methods/change_token.h"
#include "methods/method_library.h"
#include "methods/methods.h"
#include "methods/row_generation.h"
#include "program/program.h"
#include "touch/calls.h"

namespace tanvo {

namespace {

bool Recording(const Program& p) { return p.RecContinuous || p.RecTouch; }

bool TrebleLeads(const Program& p, long row) { return row <= kMaxRingingRow && p.RingingData(row, 1).bell == '1'; }

// The names that a lead found under another name is set as.
struct Replacement {
    const char* found;
    const char* set;
};
constexpr Replacement kFirstPass[] = {
    {"St Augustine Bob", "Grandsire"},
    {"Single Surrey Bob", "Grandsire"},
    {"Vantrell Old Bob", "Grandsire"},
    {"Single St Hilda's Bob", "Plain Bob"},
    {"St Hilda's Place", "Plain Bob"},
};
// Used only after the shorter comparison, where a method that differs in the last two changes of
// the lead can match too.
constexpr Replacement kSecondPass[] = {
    {"Holy Orders Bob", "Plain Bob"},
    {"Union", "Grandsire"},
};

template <size_t N>
void Replace(Program& p, const Replacement (&table)[N])
{
    for (const Replacement& r : table)
        if (core::EqualsNoCase(p.MethodName, r.found)) p.MethodName = r.set;
}

// Tries the leads from `from`, each of lead changes, comparing count of them.
bool TryLeads(Program& p, MethodIndexFile& index, long from, int16_t lead, int16_t count)
{
    // The last lead must lie wholly within the rows: with 40 rows, a start at 3 and a lead of 12,
    // the leads at 3, 15 and 27 are tried; one at 39 would need row 50.
    for (long r = from; r + lead - 1 <= p.NoOfRows; r += lead) {
        // The whole lead is observed even when fewer changes are compared, so an impossible change
        // among the last two still skips it.
        if (!GetLeadNotation(p, core::Checked<int16_t>(r), lead)) continue;
        index.Reopen();
        if (SearchMethodLibrary(p, count, index)) return true;
    }
    return false;
}

void Detect(Program& p)
{
    MainForm& f = p.Form1;
    SetMethodDialogForm& d = p.SetMethodDialog;
    auto tell = [&](const std::string& text) {
        if (!Recording(p)) p.MsgBox(text, forms::MsgButtons::OK, "");
    };
    if (p.NoOfRows == 0) {
        tell("No data loaded");
        p.RedrawAllowed = true;
        return;
    }
    if (p.NoOfRows < 10) {
        tell("Not enough rows");
        p.RedrawAllowed = true;
        return;
    }
    if (p.DiagramMode) {
        p.MsgBox("Can't do method and touch discovery in Diagrams mode.\r\nTry 'Work out touch' facility instead.",
                 forms::MsgButtons::OK, "");
        return;
    }
    if (!core::EqualsNoCase(f.lblSorted.Caption(), "Row-sorted")) {
        mnuSort_Click(p);
        mnuRowSort_Click(p);
    }
    f.lblSorted.SetCaption("");
    p.MethodName.clear();
    p.AddCoverPlace = false;

    FindStartRow(p, 1);
    if (p.MethodStartRow == 0) {
        tell("Could not find start row of method");
        p.RedrawAllowed = true;
        p.HaveTouchInfo = false;
        return;
    }
    d.txtStartRow.SetText(std::to_string(p.MethodStartRow));
    const uint8_t stage = CheckCover(p) ? core::Checked<uint8_t>(p.NoOfBells - 1) : p.NoOfBells;
    d.cmbNoOfChBells.SetText(std::to_string(stage));
    const int16_t found = FindLeadLength(p, p.MethodStartRow, stage);
    p.LeadLength = found != 0 ? found : 12;
    calcHG(p);

    const std::string indexPath = MethodLibraryFile(p, "z", std::to_string(stage), ".tvm");
    auto noMethod = [&] {
        tell("Cannot find PN match to any method in " + indexPath);
        p.RedrawAllowed = true;
        p.HaveTouchInfo = false;
    };
    // A cover on four bells leaves three: no stage of the library.
    if (stage < 4 || stage > 12) {
        noMethod();
        return;
    }
    MethodIndexFile index(indexPath);
    const int16_t lead = p.LeadLength;
    auto startRow = [&] { return static_cast<long>(core::CInt(core::Val(d.txtStartRow.Text()))); };
    bool known = TryLeads(p, index, p.MethodStartRow, lead, lead);
    if (known) Replace(p, kFirstPass);
    if (!known && lead > 2) {
        // Compares two changes fewer, 10 of a lead of 12, so a lead whose end was altered by a
        // call can still match. The search keeps to methods of the full lead length, and the first
        // one listed with these changes wins.
        known = TryLeads(p, index, startRow(), lead, core::Checked<int16_t>(lead - 2));
        if (known) {
            Replace(p, kFirstPass);
            Replace(p, kSecondPass);
        }
    }
    // LeadLength has to be set before each try, because the search skips methods of any other
    // length. When neither length fits, it stays at 6.
    for (int16_t l : {int16_t{12}, int16_t{6}}) {
        if (known) break;
        p.LeadLength = l;
        known = TryLeads(p, index, startRow(), l, l);
    }
    if (!known) {
        noMethod();
        return;
    }
    f.lblSorted.SetCaption(p.MethodName);
    d.ChkStartRounds.SetValue(1);
    cmdDoneMethodChoose_Click(p);
    if (!p.MethodKnown) return;
    // Done's fit has said why the chosen filter cannot fit this ringing:
    // no calls can be worked out without it.
    if (!ChosenFitCanRun(p)) {
        p.HaveTouchInfo = false;
        return;
    }
    DiscoverTouch(p, "");
}

}  // namespace

std::string GetChangeNotation(Program& p, int16_t row)
{
    std::array<char, kMaxPlaces> before{}, after{};
    for (int q = 1; q <= p.NoOfBells; ++q) {
        before[q - 1] = p.RingingData(row - 1, q).bell;
        after[q - 1] = p.RingingData(row, q).bell;
    }
    return ChangeToken(before.data(), after.data(), p.NoOfBells, p.AddCoverPlace);
}

void FindStartRow(Program& p, int16_t row)
{
    if (p.DiagramMode) {
        p.MethodStartRow = 1;
        return;
    }
    // Rounds leave every bell in place, 4 symbols on four bells or 6 on six, and so never get
    // below the limit. Up to 3 symbols, or 4 on more than four bells, count as a change.
    const size_t limit = p.NoOfBells <= 4 ? 4 : 5;
    // A row past the end of the table is no change of few places.
    auto change = [&](long r) {
        std::string c = r <= kMaxRingingRow ? GetChangeNotation(p, core::Checked<int16_t>(r)) : "?";
        // Five characters reach either limit, whereas a lone "?" would pass as a change with one
        // place.
        return c == "?" ? std::string("?????") : c;
    };
    long r = (row % 2 != 0 ? row : row - 1) + 2;
    for (;; r += 2) {
        if (p.NoOfRows < r) {
            p.MethodStartRow = 0;
            return;
        }
        if (change(r).size() < limit && change(r + 1).size() < limit && change(r + 2).size() < limit) break;
    }
    p.MethodStartRow = core::Checked<int16_t>(r);
    // The treble leads in the row before the changes start.
    if (p.RingingData(p.MethodStartRow - 1, 1).bell != '1') p.MethodStartRow = 0;
}

bool CheckCover(Program& p)
{
    if (p.NoOfRows < p.MethodStartRow + 8) return false;
    const char tenor = BellSymbol(p, p.NoOfBells);
    int count = 0;
    for (long r = p.MethodStartRow + 1; r <= p.MethodStartRow + 8; ++r)
        if (SameBell(p.RingingData(r, p.NoOfBells).bell, tenor)) ++count;
    // Six of the eight rows are enough, so the tenor may be missing from last place twice.
    const bool covers = count > 5;
    SetCoverForStage(p, core::Checked<uint8_t>(covers ? p.NoOfBells - 1 : p.NoOfBells));
    return covers;
}

int16_t FindLeadLength(Program& p, int16_t row, uint8_t stage)
{
    // The first two rows running that the treble leads, at an even offset, mark the lead end.
    // Plain Bob on six has them at offsets 10 and 11 from the start row, which gives 12. The
    // shortest result is 6, the longest 4 * stage + 2.
    for (long d = 3; d <= 4L * stage; ++d)
        if (d % 2 == 0 && TrebleLeads(p, row + d) && TrebleLeads(p, row + d + 1)) return core::Checked<int16_t>(d + 2);
    return 0;
}

bool GetLeadNotation(Program& p, int16_t row, int16_t count)
{
    for (long i = 1; i <= kMaxLeadLength; ++i) p.ObservedChanges(i).clear();
    bool possible = true;
    for (long i = 1; i <= count; ++i) {
        p.ObservedChanges(i) = GetChangeNotation(p, core::Checked<int16_t>(row + i - 1));
        // Has to be noted before the '6' is added below, after which the text no longer equals
        // "?".
        if (p.ObservedChanges(i) == "?") possible = false;
    }
    // On five bells each change gets a sixth place, as if a cover rang behind: "1" becomes "16"
    // and "345" becomes "3456".
    if (p.NoOfBells == 5)
        for (long i = 1; i <= count; ++i) p.ObservedChanges(i) += '6';
    return possible;
}

void mnuDetectMethod_Click(Program& p)
{
    try {
        Detect(p);
    } catch (const std::exception& e) {
        p.MsgBox("Error in mnuDetectMethod " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

}  // namespace tanvo
