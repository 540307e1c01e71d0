// The touch-information file: one line beside the data file holding the
// method, its set-up and the change made at every row, so that reopening
// the data restores the method rows without detecting the method again.
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "files/tanvo_file.h"
#include "methods/methods.h"
#include "methods/row_change.h"
#include "methods/row_generation.h"
#include "program/program.h"
#include "touch/touch_files.h"

namespace tanvo {

namespace {

// The first entry of the change list that the file holds: diagrams start
// at row 0.
long FirstListRow(bool diagrams) { return diagrams ? 0 : 1; }

struct TouchInfo {
    std::string methodName, stageText, startRowText, placeNotation, leadHead, startChange;
    uint8_t stage = 0;
    int16_t startRow = 0;
    bool diagrams = false, leadEndPlaces = false;
    std::vector<std::string> entries;  // from the first list row, up to the first empty one
    std::vector<std::array<char, kMaxPlaces>> rows;  // the method rows they make, from the first list row
};

[[noreturn]] void Malformed(const std::string& what) { core::Raise(core::errInvalidCall, what); }

// An entry less its mark; the entry names a row to be made, or raises.
std::string ChangeOf(const std::string& entry, size_t index)
{
    std::string change = entry;
    if (change.size() > 1) {
        const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(change.back())));
        if (last == 'B' || last == 'S' || last == 'L' || last == 'M' || last == 'R') change.pop_back();
    }
    if (core::EqualsNoCase(change, "R") || core::EqualsNoCase(change, "C") || change == "-") return change;
    bool places = !change.empty();
    for (char c : change) {
        const uint8_t n = BellNumber(c);
        if (n < 1 || n > kMaxPlaces) places = false;
    }
    if (!places) Malformed("entry " + std::to_string(index + 1) + " of the PN list (\"" + entry + "\") is no change");
    return change;
}

// The fields of the file's line, checked against the ringing loaded before
// any of them is taken over. Nothing when the PN list is missing.
std::optional<TouchInfo> ReadTouchInfo(const Program& p, const std::string& text)
{
    TouchInfo t;
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) Malformed("the file holds no method name");
    t.methodName = text.substr(0, tab);
    size_t pos = tab + 1;
    auto field = [&](const char* name) {
        const size_t blank = text.find(' ', pos);
        if (blank == std::string::npos) Malformed(std::string("the file ends before its ") + name);
        std::string f = text.substr(pos, blank - pos);
        pos = blank + 1;
        return f;
    };
    t.stageText = field("stage");
    t.startRowText = field("start row");
    t.placeNotation = field("place notation");
    t.leadHead = field("lead head");
    t.startChange = field("start change");
    const std::string list = field("PN list");
    t.diagrams = pos < text.size() && text[pos] == 'D';
    t.leadEndPlaces = pos + 2 < text.size() && text[pos + 2] == 'P';
    if (list.find('.') == std::string::npos) return std::nullopt;

    const double stage = core::Val(t.stageText);
    if (!(stage >= 4 && stage <= 12) || core::CByte(stage) > p.NoOfBells)
        Malformed("its stage (" + t.stageText + ") does not fit the " + std::to_string(p.NoOfBells) + " bells of the ringing");
    t.stage = core::CByte(stage);
    t.startRow = core::CInt(core::Val(t.startRowText));
    if (t.startChange.size() != p.NoOfBells)
        Malformed("its start row (" + t.startChange + ") does not fit the " + std::to_string(p.NoOfBells) + " bells of the ringing");

    // The entries up to the first empty one: a "." ends each.
    for (size_t from = 0, dot; (dot = list.find('.', from)) != std::string::npos && dot > from; from = dot + 1)
        t.entries.push_back(list.substr(from, dot - from));
    const long first = FirstListRow(t.diagrams);
    // Each entry makes the row after it.
    if (first + static_cast<long>(t.entries.size()) > kMaxFittedRow) Malformed("its PN list is longer than the rows can hold");

    std::array<char, kMaxPlaces> start{}, rounds{};
    for (int q = 1; q <= p.NoOfBells; ++q) {
        start[static_cast<size_t>(q - 1)] = t.startChange[static_cast<size_t>(q - 1)];
        rounds[static_cast<size_t>(q - 1)] = BellSymbol(p, q);
    }
    t.rows.push_back(start);
    for (size_t k = 0; k < t.entries.size(); ++k) {
        const std::string change = ChangeOf(t.entries[k], k);
        if (core::EqualsNoCase(change, "R")) {
            t.rows.push_back(rounds);
        } else if (core::EqualsNoCase(change, "C")) {
            t.rows.push_back(start);
        } else {
            std::array<char, kMaxPlaces> next{};
            ApplyChangeToRow(t.rows.back().data(), next.data(), p.NoOfBells, change);
            t.rows.push_back(next);
        }
    }
    return t;
}

void TakeOver(Program& p, const TouchInfo& t)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    MainForm& f = p.Form1;
    p.MethodName = t.methodName;
    d.cmbNoOfChBells.SetText(t.stageText);
    p.Stage = t.stage;
    d.txtStartRow.SetText(t.startRowText);
    p.MethodStartRow = t.startRow;
    p.PlaceNotation = t.placeNotation;
    p.LeadHead = t.leadHead;
    p.StartChange = t.startChange;
    p.DiagramMode = t.diagrams;
    f.VScroll.SetMin(t.diagrams ? 0 : 1);
    p.ShowLeadEndPlaces = t.leadEndPlaces;

    const long first = FirstListRow(p.DiagramMode);
    long row = first;
    for (const std::string& e : t.entries) p.PNList(row++) = e;
    ClearPNListFrom(p, row);
    ClearRAfrom(p, 0);

    if (!p.DiagramMode) {
        if (core::EqualsNoCase(p.PNList(1), "R")) {
            d.ChkStartRounds.SetValue(1);
            d.TxtStartChange.SetVisible(false);
        } else {
            d.ChkStartRounds.SetValue(0);
            d.TxtStartChange.SetVisible(true);
            d.TxtStartChange.SetText(p.StartChange);
        }
    }
    for (size_t k = 0; k < t.rows.size(); ++k) {
        char* r = p.MethodRows.Row(first + static_cast<long>(k));
        for (int q = 0; q < kMaxPlaces; ++q) r[q] = t.rows[k][static_cast<size_t>(q)];
    }
    // The file does not hold the cover: the changes made from here on hold
    // its place as they did before the save.
    SetCoverForStage(p, p.Stage);
    PrepGenerateRows(p, p.MethodName, p.Stage % 2 == 1);
    f.VScroll.SetLargeChange(p.LeadLength);
    ShowMethodName(p);
}

}  // namespace

bool LoadTouchInfo(Program& p)
{
    try {
        const std::vector<uint8_t> bytes = ReadWholeFile(p.DataFileName, kMaxRingingFileBytes, "a touch-information file");
        const std::optional<TouchInfo> info = ReadTouchInfo(p, std::string(bytes.begin(), bytes.end()));
        if (!info) {
            p.MsgBox("PN list error");
            return false;
        }
        TakeOver(p, *info);
        return true;
    } catch (const std::exception& e) {
        p.MsgBox("Load Touch Information error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
        return false;
    }
}

void RemoveTouchInfoBeside(Program& p)
{
    const std::string path = core::ReplaceLast(p.DataFileName, 2, "vt");
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
}

void SaveTouchInfo(Program& p)
{
    p.DataFileName = core::ReplaceLast(p.DataFileName, 2, "vt");
    std::string list;
    for (long i = FirstListRow(p.DiagramMode); i <= kMaxFittedRow && !p.PNList(i).empty(); ++i) list += p.PNList(i) + ".";
    if (list.size() < 2) {
        p.MsgBox("No PN list to save");
        return;
    }
    // The stage and start row of the method in force: the set-method dialog's
    // boxes hold what it was left with when it is quit.
    const std::string line = p.MethodName + "\t" + std::to_string(p.Stage) + " " + std::to_string(p.MethodStartRow) + " " +
                             p.PlaceNotation + " " + p.LeadHead + " " + p.StartChange + " " + list + " " + (p.DiagramMode ? "D" : "d") +
                             " " + (p.ShowLeadEndPlaces ? "P" : "p") + "\r\n";
    try {
        WriteFileReplacing(p.DataFileName, std::vector<uint8_t>(line.begin(), line.end()));
    } catch (const std::exception& e) {
        // The data file is saved by now; say that the touch beside it is not.
        const std::string text = "Touch information not saved: " + core::DescriptionOf(e);
        if (p.RecContinuous || p.RecTouch) p.HeldNotices += (p.HeldNotices.empty() ? "" : "\n") + text;
        else p.MsgBox(text, forms::MsgButtons::OK, "");
    }
}

}  // namespace tanvo
