#include "display/diagram_input.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "analysis/striking_errors.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "playback/playback.h"
#include "program/program.h"
#include "touch/calls.h"

namespace tanvo {
namespace {

enum Key : int {
    kEscape = 27,
    kPageUp = 33,
    kPageDown = 34,
    kUp = 38,
    kDown = 40,
    kA = 65,
    kS = 83,
    kPad0 = 96,
    kPad2 = 98,
    kPad3 = 99,
    kPad8 = 104,
    kPad9 = 105,
};

enum Mask : int { kShift = 1, kCtrl = 2, kAlt = 4 };

// Until a bell key is recognised a failing statement is passed over: a stray
// key must not stop the keys that follow it in the same press.
template <typename F>
void Skipping(F&& statement)
{
    try {
        statement();
    } catch (const std::exception&) {
    }
}

// The character of a key code; codes outside 0 to 255 are no character.
char Chr(int code)
{
    if (code < 0 || code > 255) core::Raise(core::errInvalidCall);
    return static_cast<char>(code);
}

void ScrollDown(Program& p)
{
    forms::ScrollBar& v = p.Form1.VScroll;
    Skipping([&] {
        if (v.Value() < v.Max()) v.SetValue(v.Value() + 1);
    });
}

void ScrollUp(Program& p)
{
    forms::ScrollBar& v = p.Form1.VScroll;
    Skipping([&] {
        if (v.Value() > 1) v.SetValue(v.Value() - 1);
    });
}

void PageDown(Program& p)
{
    forms::ScrollBar& v = p.Form1.VScroll;
    Skipping([&] {
        if (v.Value() + p.LeadLength <= v.Max()) v.SetValue(v.Value() + p.LeadLength);
        else v.SetValue(v.Max());
    });
}

void PageUp(Program& p)
{
    forms::ScrollBar& v = p.Form1.VScroll;
    Skipping([&] {
        if (v.Value() > p.LeadLength) v.SetValue(v.Value() - p.LeadLength);
        else v.SetValue(1);
    });
}

void SwitchAllLines(Program& p, int shift)
{
    MainForm& f = p.Form1;
    p.AllLinesOn = !p.AllLinesOn;
    for (int b = 1; b <= p.NoOfBells; ++b) Skipping([&] { p.ShowBellLine(b) = p.AllLinesOn; });
    f.chkShading.SetEnabled(p.AllLinesOn);
    if (p.AllLinesOn) p.ShowCorrected = shift == kShift;
    Skipping([&] { DrawBlueLines(p); });
}

// The key itself: at most one of these applies.
void KeyItself(Program& p, int code, int shift)
{
    MainForm& f = p.Form1;
    switch (code) {
    case kEscape: p.Running = false; break;
    case kDown: ScrollDown(p); break;
    case kUp: ScrollUp(p); break;
    case kPageDown: PageDown(p); break;
    case kPageUp: PageUp(p); break;
    case kA:
        if (shift == 0 || shift == kShift) SwitchAllLines(p, shift);
        break;
    case kS:
        if (shift == 0 && f.chkShading.Enabled()) Skipping([&] { f.chkShading.SetTicked(!f.chkShading.Ticked()); });
        break;
    default: break;
    }
}

// Switches one bell's line; Shift alone draws the lines through the fitted
// positions, anything else through the actual ones.
void SwitchBellLine(Program& p, uint8_t bell, int shift)
{
    MainForm& f = p.Form1;
    p.ShowBellLine(bell) = !p.ShowBellLine(bell);
    f.chkShading.SetEnabled(false);
    for (int b = 1; b <= p.NoOfBells; ++b)
        if (p.ShowBellLine(b)) f.chkShading.SetEnabled(true);
    p.ShowCorrected = shift == kShift;
    DrawBlueLines(p);
}

// The key as a bell key. Sets bellFound once a bell is recognised; from then
// on an error is the caller's to report.
void BellKey(Program& p, int code, int shift, bool& bellFound)
{
    uint8_t bell = 0;
    if (bellFound) bell = BellNumber(Chr(code));
    else Skipping([&] { bell = BellNumber(Chr(code)); });
    if (bell < 1 || bell > p.NoOfBells) return;
    bellFound = true;
    if (shift == kAlt) calcStrikingErrors(p, bell);
    else SwitchBellLine(p, bell, shift);
}

// Num Lock off: the keypad's arrows scroll.
void KeypadScroll(Program& p, int code)
{
    switch (code) {
    case kPad2: ScrollDown(p); break;
    case kPad8: ScrollUp(p); break;
    case kPad3: PageDown(p); break;
    case kPad9: PageUp(p); break;
    default: break;
    }
}

void PlayFromRow(Program& p, int32_t row)
{
    RingDialogForm& d = p.RingDialog;
    p.RingCancelled = false;
    d.txtFromRow.SetText(std::to_string(row));
    d.txtToRow.SetText("");
    d.optRingTanvo.SetEnabled(!p.DiagramMode);
    d.Show(true);
    if (p.RingCancelled) return;
    p.Running = true;
    RingRows(p, core::CInt(core::Val(d.txtFromRow.Text())));
}

void EditAtPointer(Program& p, int32_t row, float x)
{
    MainForm& f = p.Form1;
    EditDialogForm& d = p.EditDialog;
    if (!core::EqualsNoCase(f.lblSorted.Caption(), "Time-sorted")) {
        p.MsgBox("Please Time-sort before editing data");
        return;
    }
    d.cmbChooseBell.Clear();
    d.cmbChooseBell.SetText("");
    d.cmbChoosePos.Clear();
    d.cmbChoosePos.SetText("");
    for (int j = 1; j <= p.NoOfBells; ++j) {
        d.cmbChooseBell.AddItem(BellChar(p, j));
        d.cmbChoosePos.AddItem(std::to_string(j));
    }
    d.txtEditRowNo.SetText(std::to_string(row));
    const int32_t halfA = core::CLng(f.Picture1.TextWidth("A")) / 2;
    const int32_t t = core::Checked<int32_t>(static_cast<long long>(p.CorrectedData(row, 1).time) + core::CLng(x) -
                                             kLeftMargin - halfA);
    d.txtEditTime.SetText(std::to_string(t));

    int position = 0;  // 0: nothing proposed
    std::string bell;
    const long long first = p.RingingData(row, 1).time;
    // Within 50 ms of the first blow the pointer is on it, even where it is
    // also far enough before it to add a blow at the front.
    const bool onFirst = std::llabs(t - first) < 50;
    for (int q = 1; q <= p.NoOfBells; ++q) {
        const BlowRecord& blow = p.RingingData(row, q);
        if (std::llabs(static_cast<long long>(t) - blow.time) < 50) {
            position = q;
            bell = blow.Empty() ? std::string() : std::string(1, blow.bell);
        } else if (blow.time < t && blow.time != 0) {
            position = q + 1;
            bell.clear();
        } else if (first - t > 25 && !onFirst) {
            position = 1;
            bell.clear();
        }
    }
    // After the last blow of a full row there is no place to propose: the
    // position is left for the user to choose.
    if (position >= 1 && position <= p.NoOfBells) d.cmbChoosePos.SetText(std::to_string(position));
    d.cmbChooseBell.SetText(bell);
    // Choosing the position shows that blow's time; an added blow goes where
    // the pointer is.
    d.txtEditTime.SetText(std::to_string(t));

    TakeUndoCopy(p);
    d.Show(true);
}

void InsertCallAtRow(Program& p, int32_t row)
{
    if (p.MethodName.empty()) {
        p.MsgBox("No method selected");
        return;
    }
    if (row == 1 && !p.DiagramMode) {
        p.MsgBox("Cannot insert a call on row 1");
        return;
    }
    CallDialogForm& d = p.CallDialog;
    p.CallAllowed = false;

    if (CallBelongsAt(p, row)) {
        d.cmdAllow.SetVisible(false);
    } else {
        for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal}) c->SetEnabled(false);
        d.cmdAllow.SetVisible(true);
    }
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal}) c->SetText("");
    d.cmbOther.Clear();
    d.cmbOther.SetText("");
    for (const char* other : {"Rounds!", "Go again", "Change Method", "Work out touch"}) d.cmbOther.AddItem(other);
    d.lblAtRow.SetCaption("Call at row " + std::to_string(row));
    d.Show(true);

    const CallChoice choice = TakeCallChoice(d);
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal, &d.cmbOther}) c->SetEnabled(true);
    if (!p.CallQuit) ImplementCall(p, choice.call, choice.other, core::Checked<int16_t>(row));
}

}  // namespace

void Form_KeyDown(Program& p, int16_t& keyCode, int16_t shift)
{
    const int code = keyCode;
    KeyItself(p, code, shift);
    bool bellFound = false;
    try {
        // Codes from 96 up are the keypad's and the function keys'; read as
        // characters they would pass for bell letters ("e" for keypad 5,
        // "t" for F5), switching a second bell.
        if (code < 96) BellKey(p, code, shift, bellFound);
        // The keypad's digits come as 96 to 105 and stand for "0" to "9".
        // No other code is moved down: F6 less 48 would read as "E".
        if (p.platform.NumLockOn()) {
            if (code >= kPad0 && code <= kPad9) BellKey(p, code - 48, shift, bellFound);
        } else {
            KeypadScroll(p, code);
        }
    } catch (const std::exception& e) {
        if (bellFound) p.MsgBox("Keyboard processing error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

bool CallBelongsAt(const Program& p, int32_t row)
{
    const std::string& name = p.MethodName;
    const bool sixEnds = core::EqualsNoCase(name, "stedman") || core::EqualsNoCase(name, "erin") ||
                         core::EqualsNoCase(name, "cloisters") ||
                         (core::EqualsNoCase(name, "bastow little bob") && p.Stage % 2 == 1);
    const std::string& m = p.PNList(row - 1);
    if (p.Stage >= 7 && sixEnds && !m.empty() && core::EqualsNoCase(m.substr(0, 1), BellChar(p, p.Stage))) return true;
    if (p.Stage == 5 && sixEnds) return true;
    if (!sixEnds && core::EndsWithNoCase(m, "L")) return true;
    return core::EndsWithNoCase(m, "B") || core::EndsWithNoCase(m, "S");
}

CallChoice TakeCallChoice(const CallDialogForm& d)
{
    for (const forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal})
        if (c->Enabled()) return {c->Text(), ""};
    if (d.cmbOther.Enabled()) return {"", d.cmbOther.Text()};
    return {};
}

void Picture1_MouseDown(Program& p, int button, int shift, float x, float y)
{
    try {
        if (p.NoOfRows == 0) {
            p.MsgBox("No data in memory");
            return;
        }
        MainForm& f = p.Form1;
        const int32_t row = core::Checked<int32_t>(static_cast<long long>(f.VScroll.Value()) +
                                                   core::CLng(core::Divide(y - p.RowHeight / 2.0, p.RowHeight)));
        const double symbolWidth = f.Picture1.TextWidth("E");
        const int32_t pointer = core::CLng(x);
        uint8_t bell = 0;
        for (int place = 1; place <= p.NoOfBells; ++place) {
            const int32_t left = p.FittedPositions(row, place).actual;
            if (left <= pointer && pointer <= left + symbolWidth) bell = BellNumber(p.RingingData(row, place).bell);
        }

        if (button == 1 && (shift == 0 || shift == kShift)) {
            if (bell >= 1 && bell <= p.NoOfBells) SwitchBellLine(p, bell, shift);
        } else if (button == 2 && shift == 0) {
            PlayFromRow(p, row);
        } else if (button == 2 && shift == kShift) {
            EditAtPointer(p, row, x);
        } else if (button == 1 && shift == kCtrl) {
            InsertCallAtRow(p, row);
        } else if (button == 1 && shift == kAlt) {
            if (bell == 0) p.MsgBox("Please ensure you click on a bell and not in a space.");
            else calcStrikingErrors(p, bell);
        }
    } catch (const std::exception& e) {
        p.MsgBox("picture1_mousedown error: " + core::DescriptionOf(e));
    }
}

void Picture1_DblClick(Program& p)
{
    // Bell 1's line alone decides whether all go off or all come on.
    const bool show = !p.ShowBellLine(1);
    for (int b = 1; b <= p.NoOfBells; ++b) p.ShowBellLine(b) = show;
    p.Form1.chkShading.SetEnabled(show);
    DrawBlueLines(p);
}

}  // namespace tanvo
