// Touch collections: titled touches (a method, its stage and the call at
// each lead end) appended to a text file, listed by title, and replayed
// call by call over the ringing or as a diagram.
#include <cctype>
#include <filesystem>
#include <vector>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/title.h"
#include "data/ringing_data.h"
#include "files/tanvo_file.h"
#include "files/text_lines.h"
#include "methods/methods.h"
#include "program/program.h"
#include "touch/calls.h"
#include "touch/touch_files.h"
#include "touch/touch_script.h"

namespace tanvo {

namespace {

bool Is(std::string_view name, std::string_view other) { return core::EqualsNoCase(name, other); }

// The file dialog of both commands; its path becomes TouchFileName.
void ChooseCollection(Program& p)
{
    forms::CommonDialog& d = p.CommonDialog1;
    d.CancelError = true;
    d.Flags = forms::kExplorer | forms::kNoChangeDir | forms::kHideReadOnly;
    d.InitDir = p.paths.folder;
    d.Filter = "Tanvo touch collection (*.tvc)|*.tvc|All files (*.*)|*.*";
    // The dialog would otherwise offer the data file last opened or saved,
    // and a touch appended to it spoils the ringing data.
    d.FileName = p.TouchFileName;
    d.ShowOpen();
    p.TouchFileName = d.FileName;
}

// The touch's call string: one character a lead end from the method's start.
// Empty when the touch cannot be written (the message has been shown).
std::string CallString(Program& p)
{
    long m = 0;
    while (!core::EndsWithNoCase(p.PNList(m), "M"))
        if (++m > kMaxFittedRow) core::Raise(core::errSubscript, "no row of the touch starts its method");
    for (long r = m + 1; r <= 6500; ++r) {
        if (core::EndsWithNoCase(p.PNList(r), "M")) {
            p.MsgBox("Cannot save touch with several method starts!");
            return "";
        }
    }
    const bool stedman = Is(p.MethodName, "Stedman");
    long first = 0, step = 0;
    if (stedman) {
        if (p.NoOfBells == 5 || p.NoOfBells == 6) {
            p.MsgBox("Sorry, cannot save Stedman Doubles touch scripts");
            return "";
        }
        first = p.NoOfBells == 8 || p.NoOfBells == 10 || p.NoOfBells == 12 ? m + 2 : m + 6;
        step = 6;
    } else {
        first = m - 1 + p.LeadLength;
        step = p.LeadLength;
    }
    if (step < 1) core::Raise(core::errInvalidCall, "the method's leads are too short to step through");
    std::string calls;
    for (long le = first; le <= p.NoOfRows && le <= kMaxFittedRow; le += step) {
        const std::string& entry = p.PNList(le);
        // Past the method rows (a long rest in rounds after the touch) the touch has ended.
        if (entry.empty()) break;
        const char mark = static_cast<char>(std::toupper(static_cast<unsigned char>(entry.back())));
        if (mark == 'B' || mark == 'S' || mark == 'R') {
            calls += mark;
        } else if (mark == 'L' || stedman) {
            calls += '-';
        } else {
            p.MsgBox("Can't save this touch:\nproblem at lead end, row " + std::to_string(le));
            return "";
        }
    }
    return calls.empty() ? std::string("-") : calls;
}

void SaveTouch(Program& p)
{
    if (!p.MethodKnown) {
        p.MsgBox("No method selected");
        return;
    }
    if (p.MethodName.find('&') != std::string::npos) {
        p.MsgBox("Cannot save spliced touch!");
        return;
    }
    const std::string calls = CallString(p);
    if (calls.empty()) return;
    const std::string title =
        p.platform.InputBox("Please give a title for this touch...\nthen choose which touch collection file to save it in.", kProgramTitle, "");
    if (title.empty()) return;
    ChooseCollection(p);
    const std::string entry = "\r\nTitle: " + title + "\r\n" + p.MethodName + "," + std::to_string(p.Stage) + " " + calls + "\r\nEnd\r\n";
    // The entries already there are written again with the new one after
    // them, and the file replaced only once all is written.
    std::vector<uint8_t> bytes;
    std::error_code ec;
    if (std::filesystem::exists(p.TouchFileName, ec)) bytes = ReadWholeFile(p.TouchFileName, kMaxRingingFileBytes, "a touch collection");
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    WriteFileReplacing(p.TouchFileName, bytes);
    p.MsgBox("Touch \"" + title + "\" saved in " + p.TouchFileName);
}

void LoadTouch(Program& p)
{
    ChooseCollection(p);
    TouchDialogForm& d = p.TouchDialog;
    d.lstTitles.Clear();
    TextLines lines(p.TouchFileName);
    while (!lines.AtEnd()) {
        const std::string line = lines.ReadLine();
        if (line.size() >= 7 && Is(line.substr(0, 7), "title: ")) d.lstTitles.AddItem(line.substr(7));
    }
    if (d.lstTitles.ListCount() == 0) {
        p.MsgBox("No touch titles found in  " + p.TouchFileName, forms::MsgButtons::OK, "Choose Touch");
        return;
    }
    d.Show(false);
    d.cmdDoneTouchSelect.SetEnabled(false);
    p.Form1.mnuSettings.SetEnabled(true);
    p.Form1.mnuEdit.SetEnabled(true);
}

// The body of the entry whose title line matches the title (a pattern):
// its lines up to its "End", each followed by CR LF. Empty when no title
// matches.
std::string EntryBody(const std::string& path, const std::string& title)
{
    TextLines lines(path);
    bool found = false;
    while (!found && !lines.AtEnd()) {
        std::string line = lines.ReadLine();
        if (line.size() > 7 && Is(line.substr(0, 7), "Title: ")) line.erase(0, 7);
        found = core::Like(line, title);
    }
    std::string body;
    while (found) {
        if (lines.AtEnd()) throw TouchScriptError("Problem with Tanvo Touch Collection file format");
        const std::string line = lines.ReadLine();
        if (line.size() >= 3 && Is(line.substr(0, 3), "end")) break;
        body += line + "\r\n";
        if (body.size() > kMaxTouchText) throw TouchScriptError(kTouchTooLong);
    }
    return body;
}

// The stage of an entry or of a change of method, as a number of bells.
uint8_t StageOf(const std::string& text)
{
    const double stage = core::Val(text);
    if (!(stage >= 4 && stage <= 12)) throw TouchScriptError("Problem with touch file format: \"" + text + "\" is no stage from 4 to 12");
    return core::CByte(stage);
}

// "name,stage " from `from`: the method an entry starts with, or the one a
// change of method goes on with. Raises with the message given for a
// missing comma or space.
struct MethodHead {
    std::string name, stageText;
    size_t rest = 0;  // just past the space
};
MethodHead ReadMethodHead(const std::string& s, size_t from, const char* noComma, const char* noSpace)
{
    const size_t comma = from < s.size() ? s.find(',', from) : std::string::npos;
    if (comma == std::string::npos) throw TouchScriptError(noComma);
    const size_t blank = s.find(' ', comma + 1);
    if (blank == std::string::npos) throw TouchScriptError(noSpace);
    return {s.substr(from, comma - from), s.substr(comma + 1, blank - comma - 1), blank + 1};
}

// What a replay changes before its method is set: put back when setting it
// fails, so that the method in force keeps its name, stage and boxes.
struct MethodInForce {
    explicit MethodInForce(const Program& p)
        : name(p.MethodName), stageText(p.SetMethodDialog.cmbNoOfChBells.Text()), startRowText(p.SetMethodDialog.txtStartRow.Text()),
          stage(p.Stage), bells(p.NoOfBells), fromRounds(p.SetMethodDialog.ChkStartRounds.Value()), diagrams(p.DiagramMode),
          diagramInit(p.DiagramInit), leadEndPlaces(p.ShowLeadEndPlaces)
    {
    }
    void PutBack(Program& p) const
    {
        SetMethodDialogForm& d = p.SetMethodDialog;
        p.MethodName = name;
        d.cmbNoOfChBells.SetText(stageText);
        d.txtStartRow.SetText(startRowText);
        d.ChkStartRounds.SetValue(fromRounds);
        p.Stage = stage;
        p.NoOfBells = bells;
        p.DiagramMode = diagrams;
        p.DiagramInit = diagramInit;
        p.ShowLeadEndPlaces = leadEndPlaces;
    }
    std::string name, stageText, startRowText;
    uint8_t stage, bells;
    int fromRounds;
    bool diagrams, diagramInit, leadEndPlaces;
};

// The touch window left without a replay: what its "Run in Diagrams?" box
// changed is as it was.
void PutBackRunInDiagrams(Program& p)
{
    if (!p.BeforeRunInDiagrams) return;
    const TouchState::BeforeRunInDiagramsState before = *p.BeforeRunInDiagrams;
    TouchDialogForm& d = p.TouchDialog;
    // Its handler puts the start-row box and its label back with the tick.
    d.chkRunInDiagrams.SetValue(before.ticked);
    d.txtStartRow.SetText(before.startRowText);
    p.DiagramMode = before.diagramMode;
    p.DiagramInit = before.diagramInit;
    p.BeforeRunInDiagrams.reset();
}

class Replay {
public:
    Replay(Program& p, std::string title) : p_(p), calls_(p.CallDialog), title_(std::move(title)) {}
    void Run(const std::string& name, const std::string& stageText, const std::string& callString);

private:
    void Advance() { r_ += Is(p_.MethodName, "Stedman") || Is(p_.MethodName, "Cloisters") ? 6 : p_.LeadLength; }
    void Make(const std::string& call)
    {
        ImplementCall(p_, call, "", core::Checked<int16_t>(r_));
        Advance();
    }
    // A change of method at the lead end just passed; false when the
    // replay ends there (raises for a fault in its notation).
    bool ChangeMethod(const std::string& s, size_t& i);

    Program& p_;
    CallDialogForm& calls_;
    std::string title_;
    long start_ = 0;
    long r_ = 0;
};

bool Replay::ChangeMethod(const std::string& s, size_t& i)
{
    r_ = r_ - p_.LeadLength + 1;
    const MethodHead head = ReadMethodHead(s, i + 2, "Problem with touch file format: \nmissing comma after spliced name?",
                                           "Problem with touch file format: missing space?");
    const MethodInForce before(p_);
    p_.Stage = StageOf(head.stageText);
    calls_.cmbOther.SetText("Change Method");
    p_.MethodName = head.name;
    SetMethodDialogForm& sm = p_.SetMethodDialog;
    sm.cmbNoOfChBells.SetText(head.stageText);
    sm.txtStartRow.SetText(std::to_string(r_));
    ImplementCall(p_, "", "Change Method", core::Checked<int16_t>(r_));
    if (!cmdDoneMethodChoose_Click(p_)) {
        before.PutBack(p_);
        return false;
    }
    r_ = p_.LeadLength + r_ - 1;
    i = head.rest;
    return true;
}

void Replay::Run(const std::string& name, const std::string& stageText, const std::string& callString)
{
    TouchDialogForm& d = p_.TouchDialog;
    SetMethodDialogForm& sm = p_.SetMethodDialog;
    const uint8_t stage = StageOf(stageText);
    const uint8_t bells = static_cast<uint8_t>(stage + stage % 2);
    const bool diagrams = d.chkRunInDiagrams.Ticked();
    // Over recorded ringing the touch must be rung on its bells, or on one
    // more that covers (a Minor touch with the 7th behind, as detection sets
    // it): the ringing keeps its own.
    if (!diagrams && bells != p_.NoOfBells && stage + 1 != p_.NoOfBells) {
        p_.MsgBox("This touch is rung on " + std::to_string(bells) + " bells, the ringing loaded on " + std::to_string(p_.NoOfBells) +
                      ".",
                  forms::MsgButtons::OK, "");
        return;
    }
    const MethodInForce before(p_);
    d.Hide();
    sm.ChkStartRounds.SetValue(1);
    sm.txtStartRow.SetText(d.txtStartRow.Text());
    sm.cmbNoOfChBells.SetText(stageText);
    p_.MethodName = name;
    p_.Stage = stage;
    if (diagrams) p_.NoOfBells = bells;
    calls_.cmbOther.SetText("");
    chkRunInDiagrams_Click(p_);
    p_.ShowLeadEndPlaces = false;
    // A refusal (a start row before row 3 among them) or a method the library
    // does not hold has been reported: no calls to make over the rows.
    if (!cmdDoneMethodChoose_Click(p_)) {
        before.PutBack(p_);
        PutBackRunInDiagrams(p_);
        return;
    }
    p_.BeforeRunInDiagrams.reset();
    // The touch replayed is the one Save as keeps beside the data.
    p_.HaveTouchInfo = true;

    // The start row the user gave: the "Run in Diagrams?" handler has since
    // emptied the touch window's box when it is unticked.
    start_ = core::CInt(core::Val(sm.txtStartRow.Text()));
    const std::string& method = p_.MethodName;
    if (Is(method, "Stedman") && stage < 7) r_ = start_ - 1 + 6;
    else if (Is(method, "Stedman") || Is(method, "Cloisters")) r_ = start_ - 1 + 3;
    else r_ = start_ - 1 + p_.LeadLength;

    const std::string& s = callString;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        switch (c) {
        case '-':
        case 'P':
        case 'p':
            Advance();
            ++i;
            break;
        case 'B':
        case 'b':
            calls_.cmbBob.SetText(CallListItem(calls_.cmbBob, 0));
            Make(calls_.cmbBob.Text());
            ++i;
            break;
        case 'S':
        case 's': {
            calls_.cmbBob.SetText("");
            std::string single = CallListItem(calls_.cmbSingle, 0);
            if (Is(p_.MethodName, "Stedman") && p_.Stage == 5) single = (r_ - start_ + 1) % 12 == 0 ? "145" : "345";
            calls_.cmbSingle.SetText(single);
            Make(single);
            ++i;
            break;
        }
        case 'X':
        case 'x': {
            const size_t end = s.find_first_of(" \r\n-BbSsXx", i + 1);
            const std::string call = s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            calls_.cmbBob.SetText(call);
            Make(call);
            i = end == std::string::npos ? s.size() : end;
            break;
        }
        case 'M':
        case 'm':
            if (!ChangeMethod(s, i)) return;
            break;
        case ' ':
        case '\r':
        case '\n':
        case '\t':
            ++i;
            break;
        default:
            i = s.size();
            break;
        }
    }
    p_.Form1.SetCaption("Tanvo 4_6 " + title_);
}

void ReplayChosenTouch(Program& p)
{
    TouchDialogForm& d = p.TouchDialog;
    if (d.txtStartRow.Text().empty()) {
        p.MsgBox("No start row defined");
        return;
    }
    if (!(p.NoOfRows >= 10 || p.DiagramMode)) {
        p.MsgBox("No data loaded", forms::MsgButtons::OK, "");
        p.RedrawAllowed = true;
        return;
    }
    const std::string title = d.lstTitles.Text();
    const std::string body = ExpandRepeatGroups(EntryBody(p.TouchFileName, title));
    const MethodHead head =
        ReadMethodHead(body, 0, "Problem with touch file format: missing comma", "Problem with touch file format: missing space");
    Replay(p, title).Run(head.name, head.stageText, body.substr(head.rest));
}

}  // namespace

void mnuSaveTouch_Click(Program& p)
{
    try {
        SaveTouch(p);
    } catch (const std::exception& e) {
        if (core::ErrorNumberOf(e) == core::errCancel) return;
        p.MsgBox("Touch save error: " + core::DescriptionOf(e));
    }
}

void mnuLoadTouch_Click(Program& p)
{
    try {
        LoadTouch(p);
    } catch (const std::exception& e) {
        if (core::ErrorNumberOf(e) == core::errCancel) return;
        p.MsgBox("Touch Error: " + core::DescriptionOf(e));
    }
}

void lstTitles_Click(Program& p) { p.TouchDialog.cmdDoneTouchSelect.SetEnabled(true); }

void cmdQuitTouchSelect_Click(Program& p)
{
    p.TouchDialog.Hide();
    PutBackRunInDiagrams(p);
}

void chkRunInDiagrams_Click(Program& p)
{
    TouchDialogForm& d = p.TouchDialog;
    const bool diagrams = d.chkRunInDiagrams.Ticked();
    if (d.Visible() && !p.BeforeRunInDiagrams)
        p.BeforeRunInDiagrams = TouchState::BeforeRunInDiagramsState{p.DiagramMode, p.DiagramInit, diagrams ? 0 : 1, d.txtStartRow.Text()};
    p.DiagramMode = diagrams;
    if (diagrams) {
        p.DiagramInit = true;
        d.txtStartRow.SetText("1");
    } else {
        d.txtStartRow.SetText("");
    }
    d.txtStartRow.SetEnabled(!diagrams);
    d.lblChanges.SetEnabled(!diagrams);
}

void cmdDoneTouchSelect_Click(Program& p)
{
    try {
        ReplayChosenTouch(p);
    } catch (const TouchScriptError& e) {
        p.MsgBox(e.what());
    } catch (const std::exception& e) {
        p.MsgBox("Touch replay error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void WireTouchDialog(Program& p)
{
    TouchDialogForm& d = p.TouchDialog;
    d.lstTitles.Click = [&p] { lstTitles_Click(p); };
    d.chkRunInDiagrams.Click = [&p] { chkRunInDiagrams_Click(p); };
    d.cmdDoneTouchSelect.Click = [&p] { cmdDoneTouchSelect_Click(p); };
    d.cmdQuit.Click = [&p] { cmdQuitTouchSelect_Click(p); };
    // Closing the window is Quit.
    d.Unload = [&p] { cmdQuitTouchSelect_Click(p); };
}

}  // namespace tanvo
