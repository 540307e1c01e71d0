#include "recording/recording.h"

#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "analysis/fit.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "data/sorting.h"
#include "display/blue_lines.h"
#include "display/stats_graphics.h"
#include "files/tanvo_file.h"
#include "methods/methods.h"
#include "program/program.h"
#include "recording/interface.h"
#include "recording/protocols.h"
#include "recording/touch_clock.h"

namespace tanvo {

namespace {

void SetStatus(Program& p, const std::string& caption, forms::Color color, double size)
{
    forms::Label& status = p.Form1.lblWaiting;
    forms::Font font = status.GetFont();
    font.size = size;
    status.SetFont(font);
    status.SetForeColor(color);
    status.SetCaption(caption);
}

// Vertical scroll maximum for the rows held.
void SetRowScrollMax(Program& p, int rows)
{
    p.Form1.VScroll.SetMax(rows < p.RowsOnScreen ? rows : rows - 20);
}

// The same after a recording has ended: one row less below a screenful.
void SetEndScrollMax(Program& p, int rows)
{
    p.Form1.VScroll.SetMax(rows < p.RowsOnScreen ? rows - 1 : rows - 20);
}

void EnableDataMenus(Program& p)
{
    MainForm& f = p.Form1;
    for (forms::MenuItem* m : {&f.mnuSave, &f.mnuExpCSV, &f.mnuExpCSVLin, &f.mnuExpLowndes, &f.mnuExpCorr, &f.mnuSetMethod})
        m->SetEnabled(true);
}

// Sorting, saving, detection, fitting and statistics of a touch just
// recorded; a Snapshot is taken after the fit when recording continuously.
void AnalyseTouch(Program& p, bool takeSnapshot)
{
    p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
    AutoSave(p, "Tanvo");
    p.StatsStartRow = 1;
    p.CallDialog.cmbOther.SetText("");
    mnuDetectMethod_Click(p);
    mnuA_D_Click(p);
    if (takeSnapshot) SaveData(p);
    DrawStatsFrame(p);
    DrawErrorVRowPicture(p);
    DrawStatsForm(p);
}

// A touch that ended out of the ordinary (the port gone, the blow list
// full) is kept on disk whatever its length: the raw blow list when nothing
// else was saved for it (too short for the automatic save, or too few bells).
void SaveUnusualTouch(Program& p, int32_t blows, const std::string& nameBefore)
{
    if (blows == 0 || p.DataFileName != nameBefore) return;
    if (!p.SensorWaitFailed && blows < kDingArraySize) return;
    p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
    SaveDingArray(p);
}

bool Saved(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A touch just recorded, dealt into rows. When the rows could not take it
// all (longer than they hold, or a blow in the wrong row), the rows that
// were dealt stay and the raw blow list keeps every blow.
struct SortedTouch {
    int rows = 0;          // the rows dealt
    std::string rawList;   // the raw blow list written for it
    int badLeadingRow = 0; // the row that filled while the row before it was open
};

// Deals a touch just recorded into rows, as DetermineNoOfBells and RowSort
// do. While recording RowSort says nothing of bad leading, and the blows
// after it would be in neither the rows nor a file: they are kept in the raw
// blow list, as are those of a touch longer than the rows hold.
SortedTouch SortTouch(Program& p)
{
    DetermineNoOfBells(p);
    const DealResult result = DealBlows(p);
    SortedTouch sorted;
    // Under 16 blows the bell count is not taken from the touch, so its
    // rows mean little: such a touch is sorted as it comes, and not saved.
    const bool counted = p.BlowCount >= 16;
    if (!result.rowsFull && (result.badLeadingRow == 0 || !counted)) {
        ReportDeal(p, result);  // silent on bad leading, as this is a recording
        sorted.rows = p.NoOfRows;
        return sorted;
    }
    if (result.rowsFull) {
        int rows = 0;
        while (rows < kMaxRingingRow && FilledPlaces(p, rows + 1) == p.NoOfBells) ++rows;
        p.NoOfRows = static_cast<int16_t>(rows);
    }
    sorted.rows = p.NoOfRows;
    sorted.badLeadingRow = result.rowsFull ? 0 : result.badLeadingRow;
    // The blows held are those the table holds, which the fit walks.
    int32_t held = 0;
    for (int r = 1; r <= kMaxRingingRow; ++r) held += FilledPlaces(p, r);
    p.BlowCount = held;
    p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
    SaveDingArray(p);
    if (Saved(p.DataFileName)) sorted.rawList = p.DataFileName;
    return sorted;
}

// What a touch longer than the blow list or the rows, or one with a blow in
// the wrong row, kept where; empty for any other touch.
std::string KeptNotice(Program& p, int32_t blows, const SortedTouch& sorted)
{
    std::string text;
    if (blows == kDingArraySize)
        text = "The blow list is full at " + std::to_string(blows) + " blows: the recording stopped there.";
    const bool saved = Saved(p.DataFileName) && p.DataFileName != sorted.rawList;
    if (!sorted.rawList.empty()) {
        if (!text.empty()) text += "\n";
        text += sorted.badLeadingRow != 0
                    ? "Too many blows in wrong row at row " + std::to_string(sorted.badLeadingRow) + ": rows 1 to "
                    : "The touch is longer than the rows hold: rows 1 to ";
        text += std::to_string(sorted.rows) + " (" + std::to_string(sorted.rows * p.NoOfBells) + " blows) are shown" +
                (saved ? " and saved as " + p.DataFileName : "") + "; all " + std::to_string(blows) +
                " blows are saved as " + sorted.rawList + ".";
    } else if (!text.empty()) {
        text += Saved(p.DataFileName) ? "\nThe touch is saved as " + p.DataFileName + "." : "\nThe touch could not be saved.";
    }
    return text;
}

// One message for a touch the port cut short: the wait's problem, then what
// became of the touch.
void ReportCutTouch(Program& p, int32_t blows, bool kept)
{
    if (!p.SensorWaitFailed) return;
    std::string text = p.SensorProblem;
    p.SensorProblem.clear();
    if (blows == 0) {
        text += "\nNo blow of this touch had come: nothing was recorded.";
    } else {
        text += "\nThe touch so far (" + std::to_string(blows) + " blows) was ";
        if (Saved(p.DataFileName))
            text += std::string(kept ? "kept and " : "") + "saved as " + p.DataFileName;
        else
            text += kept ? "kept, but could not be saved" : "lost: it could not be saved";
    }
    p.MsgBox(text, forms::MsgButtons::OK, "");
}

void AddNotice(std::string& notices, const std::string& notice)
{
    if (notice.empty()) return;
    if (!notices.empty()) notices += "\n";
    notices += notice;
}

// Start of both bell recordings: the view cleared and locked.
void BeginBellRecording(Program& p)
{
    MainForm& f = p.Form1;
    f.Picture1.Cls();
    f.Picture1.SetVisible(false);
    p.Textboxholder.Hide();
    f.lblWaiting.SetVisible(true);
    EnableMainMenus(p, false);
    p.LowndesData = false;
    ShowDiagramControls(p, false);
    p.Recording = true;
    p.DiagramMode = false;
    p.SensorWaitFailed = false;
    p.SensorProblem.clear();
    p.HeldNotices.clear();
}

// A key's time: the clock's, kept across its 2^31 crossing as the bell
// recordings keep theirs. The keys before the crossing are in rows 1 to the
// row after the current one.
int32_t KeyTime(Program& p, int32_t received)
{
    if (p.BlowCount > 1 && !p.KbdClockCrossed && ClockCrossed(p.KbdLastKeyTime, received)) {
        p.KbdClockCrossed = true;
        for (int r = 1; r <= p.CurrentRow + 1; ++r)
            for (int q = 1; q <= p.NoOfBells; ++q)
                if (!p.RingingData(r, q).Empty()) p.RingingData(r, q).time = AcrossTheCrossing(p.RingingData(r, q).time);
    }
    p.KbdLastKeyTime = received;
    return p.KbdClockCrossed ? AcrossTheCrossing(received) : received;
}

// After a failed interface check the diagram that was there comes back.
void ShowDiagramAgain(Program& p)
{
    if (p.DataReady) DrawBlueLines(p);
}

void EndKeyboardRecording(Program& p)
{
    p.KbdEnded = true;
    p.Textboxholder.cmdClose.SetEnabled(true);
    p.Textboxholder.cmdClose.SetFocus();
    SetSettings(p);
    p.Form1.mnuA_D.SetEnabled(true);
    p.Form1.mnuSave.SetEnabled(true);
    EnableMainMenus(p, true);
    SetEndScrollMax(p, p.CurrentRow);
    p.NoOfRows = p.RingingData(p.CurrentRow, 1).Empty() ? static_cast<int16_t>(p.CurrentRow - 1) : p.CurrentRow;
    p.DataReady = true;
}

}  // namespace

void EnableMainMenus(Program& p, bool enabled)
{
    MainForm& f = p.Form1;
    for (forms::MenuItem* m : {&f.mnuFile, &f.mnuTools, &f.mnuSettings, &f.mnuEdit}) m->SetEnabled(enabled);
}

void ShowDiagramControls(Program& p, bool visible)
{
    p.Form1.HScroll.SetVisible(visible);
    p.Form1.VScroll.SetVisible(visible);
    p.Form1.chkShading.SetVisible(visible);
}

void RecordBlows(Program& p)
{
    p.DoEvents();
    ClearData(p);
    p.DingArray.Clear();

    uint8_t bell = WaitSensor(p);
    if (!p.Running) return;
    // The port went before the first blow: a touch with no blows, not the
    // count of whatever was loaded before.
    if (p.SensorWaitFailed) {
        p.BlowCount = 0;
        return;
    }

    int32_t count = 0;
    int32_t previous = 0;  // time of the last blow as received
    bool wrapped = false;
    bool crossed = false;
    // Results without a bell symbol (none, or a comma) are not stored: an
    // empty entry would end the sorting of the touch there. The own box's
    // times are its 24-bit counter, the Multi Bell Interface's the program's
    // clock: each has its own discontinuity to undo.
    auto store = [&](int32_t received) {
        if (count > 0 && p.TanvoIFB && InterfaceBoxProtocol::Wrapped(previous, received)) wrapped = true;
        if (count > 0 && !p.TanvoIFB && !crossed && ClockCrossed(previous, received)) {
            crossed = true;
            for (int32_t i = 1; i <= count; ++i) p.DingArray(i).time = AcrossTheCrossing(p.DingArray(i).time);
        }
        previous = received;
        ++count;
        int64_t time = wrapped ? int64_t{received} + InterfaceBoxProtocol::kCounterSpan : received;
        if (crossed) time = AcrossTheCrossing(received);
        p.DingArray(count) = BlowRecord{BellSymbol(p, bell), static_cast<int32_t>(time)};
    };
    if (BellSymbol(p, bell) != '\0') store(p.BlowTime);
    SetStatus(p, "Recording...", forms::RGB(255, 0, 0), 14);

    for (;;) {
        bell = WaitSensor(p);
        if (!p.Running || !p.Recording || p.SensorWaitFailed) break;
        if (BellSymbol(p, bell) == '\0') continue;
        store(p.BlowTime);
        // A full blow list ends the touch as the time-out would, so that what
        // was rung is sorted and saved.
        if (count == kDingArraySize) break;
    }
    p.BlowCount = count;
}

void mnuRecB_Click(Program& p)
{
    MainForm& f = p.Form1;
    try {
        BeginBellRecording(p);
        p.RecTouch = true;
        CheckInterfaceBox(p);
        if (!p.Recording) {
            f.lblWaiting.SetVisible(false);
            f.Picture1.SetVisible(true);
            EnableMainMenus(p, true);
            ShowDiagramControls(p, true);
            p.RecTouch = false;
            ShowDiagramAgain(p);
            return;
        }
        p.Running = true;
        p.Recording = true;
        SetStatus(p, "Waiting...", forms::RGB(0, 0, 255), 14);
        p.BlowSeen = false;
        RecordBlows(p);
        const int32_t blows = p.BlowCount;
        const std::string nameBefore = p.DataFileName;
        if (p.Running) {
            const SortedTouch sorted = SortTouch(p);
            if (p.BellMissing) {
                p.Running = false;
                p.RecTouch = false;
                f.lblWaiting.SetVisible(false);
                f.lblSorted.SetVisible(false);
                ShowDiagramControls(p, true);
                EnableMainMenus(p, true);
                f.VScroll.SetMin(1);
                SaveUnusualTouch(p, blows, nameBefore);
                ClearData(p);
                ReportCutTouch(p, blows, false);
                ReportDroppedInput(p);
                return;
            }
            SetRowScrollMax(p, p.NoOfRows);
            if (p.NoOfBells > 3 && p.NoOfRows > 9) AnalyseTouch(p, false);
            if (p.NoOfRows > 1) EnableDataMenus(p);
            SaveUnusualTouch(p, blows, nameBefore);
            ReportCutTouch(p, blows, true);
            if (const std::string notice = KeptNotice(p, blows, sorted); !notice.empty())
                p.MsgBox(notice, forms::MsgButtons::OK, "");
        }
    } catch (const std::exception& e) {
        p.MsgBox("Error recording from bells (single touch): " + core::DescriptionOf(e));
    }
    f.lblWaiting.SetVisible(false);
    f.lblEarly.SetVisible(false);
    f.lblLate.SetVisible(false);
    f.lblSorted.SetVisible(false);
    p.RecTouch = false;
    ShowDiagramControls(p, true);
    EnableMainMenus(p, true);
    if (p.NoOfRows > 0) SetEndScrollMax(p, p.NoOfRows);
    f.VScroll.SetMin(1);
    if (!p.HeldNotices.empty()) p.MsgBox(std::exchange(p.HeldNotices, {}), forms::MsgButtons::OK, "");
    ReportDroppedInput(p);
}

void mnuRecC_Click(Program& p)
{
    MainForm& f = p.Form1;
    int32_t cutBlows = 0;
    bool cutTouchKept = false;
    std::string notices;  // of long touches, said once at the end
    try {
        BeginBellRecording(p);
        f.Picture1.SetEnabled(false);
        p.RecContinuous = true;
        CheckInterfaceBox(p);
        if (!p.Recording) {
            f.lblWaiting.SetVisible(false);
            f.Picture1.SetVisible(true);
            f.Picture1.SetEnabled(true);
            EnableMainMenus(p, true);
            ShowDiagramControls(p, true);
            p.RecContinuous = false;
            ShowDiagramAgain(p);
            return;
        }
        p.Running = true;
        for (;;) {
            p.Recording = true;
            SetStatus(p, "Waiting...", forms::RGB(0, 0, 255), 14);
            p.BlowSeen = false;
            RecordBlows(p);
            cutBlows = p.BlowCount;
            const std::string nameBefore = p.DataFileName;
            if (!p.Running) {
                if (core::EqualsNoCase(f.lblWaiting.Caption(), "Recording...") &&
                    p.MsgBox("Do you wish to save this touch?", forms::MsgButtons::YesNo, "User interrupted recording process",
                             forms::MsgIcon::Exclamation) == forms::MsgResult::Yes) {
                    const SortedTouch sorted = SortTouch(p);
                    p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
                    AutoSave(p, "Tanvo");
                    AddNotice(notices, KeptNotice(p, cutBlows, sorted));
                }
                break;
            }
            const SortedTouch sorted = SortTouch(p);
            f.lblSorted.SetCaption(p.MethodName);
            if (p.BellMissing) {
                p.Running = false;
                f.Picture1.Cls();
                f.Picture1.SetEnabled(true);
                if (f.Picture1.Visible()) f.Picture1.SetFocus();
                p.NoOfRows = 0;
                p.SnapshotNoOfRows = 0;
                SaveUnusualTouch(p, cutBlows, nameBefore);
                break;
            }
            if (p.NoOfBells > 3 && p.NoOfRows > 9) {
                AnalyseTouch(p, true);
                f.lblEarly.SetVisible(true);
                f.lblLate.SetVisible(true);
                cutTouchKept = true;
            }
            if (p.NoOfRows > 1) EnableDataMenus(p);
            SaveUnusualTouch(p, cutBlows, nameBefore);
            AddNotice(notices, KeptNotice(p, cutBlows, sorted));
            // The port has gone: the touch it cut short is kept as above,
            // and no further touch can come.
            if (p.SensorWaitFailed) {
                p.Running = false;
                break;
            }
            cutTouchKept = false;
        }
    } catch (const std::exception& e) {
        p.MsgBox("Error recording from bells (continuous): " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
    try {
        f.lblWaiting.SetVisible(false);
        f.lblEarly.SetVisible(false);
        f.lblLate.SetVisible(false);
        f.frmstats.SetVisible(false);
        f.frmstats.picStats.SetVisible(false);
        f.lblSorted.SetVisible(false);
        p.RecContinuous = false;
        ShowDiagramControls(p, true);
        EnableMainMenus(p, true);
        RestoreData(p);
        if (p.NoOfRows > 0) SetEndScrollMax(p, p.NoOfRows);
        f.VScroll.SetMin(1);
        if (!p.BellMissing && p.NoOfRows > 0) mnuA_D_Click(p);
        // Back at the last analysed touch, which is the cut one only when it
        // was analysed itself.
        ReportCutTouch(p, cutBlows, cutTouchKept);
        AddNotice(notices, std::exchange(p.HeldNotices, {}));
        if (!notices.empty()) p.MsgBox(notices, forms::MsgButtons::OK, "");
        ReportDroppedInput(p);
    } catch (const std::exception& e) {
        p.MsgBox("Error recording from bells (continuous): " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void mnuRecK_Click(Program& p)
{
    MainForm& f = p.Form1;
    try {
        f.Picture1.Cls();
        f.Picture1.SetVisible(false);
        EnableMainMenus(p, false);
        p.LowndesData = false;
        p.RowParity = true;
        p.BellStroke.Fill(false);

        std::string answer = p.platform.InputBox("Please enter number of bells", "Recording from keyboard", "");
        if (answer.empty()) {
            EnableMainMenus(p, true);
            return;
        }
        uint8_t bells = core::CByte(core::Val(answer));
        if (bells < 4 || bells > 12) {
            p.MsgBox("invalid number of bells", forms::MsgButtons::OK, "Recording from keyboard");
            EnableMainMenus(p, true);
            return;
        }
        p.NoOfBells = bells;
        p.MsgBox("Use keyboard number keys 1 - 0, plus letters E and T to simulate ringing.\nPress any other key to quit",
                 forms::MsgButtons::OK, "Recording from keyboard");
        TextboxholderForm& t = p.Textboxholder;
        t.Show(false);
        t.cmdClose.SetEnabled(false);
        t.Text1.SetText("");
        f.lblWaiting.SetCaption("");
        p.KbdRecording = true;
        p.KbdEnded = false;
        p.KbdClockCrossed = false;
        p.HeldBackEcho.clear();
        p.CurrentRow = 1;
        p.RowParity = true;
        p.NextPlace(true) = 1;
        p.NextPlace(false) = 1;
        p.BlowCount = 0;
        p.DataFileName = p.paths.In("keyboard.tnv");
        ClearData(p);
        p.DiagramMode = false;
        t.SetKeyPreview(true);
        t.Text1.SetFocus();
    } catch (const std::exception& e) {
        p.MsgBox("Recording from keyboard error: " + core::DescriptionOf(e));
        EnableMainMenus(p, true);
    }
}

void Textboxholder_Form_KeyPress(Program& p, int16_t& keyAscii)
{
    if (!p.KbdRecording || p.KbdEnded) return;
    try {
        if (keyAscii < 0 || keyAscii > 255) keyAscii = 0;
        const char key = core::UCase(std::string(1, static_cast<char>(keyAscii)))[0];
        const uint8_t bell = BellNumber(key);
        // The fitting's tables end at row 6500: a recording that would run
        // past them ends as a non-bell key ends it.
        const bool full = p.CurrentRow >= kMaxFittedRow;
        if (bell == 0 || bell > p.NoOfBells || full) {
            p.MsgBox("Recording from keyboard ended", forms::MsgButtons::OK, "Non-bell key-press");
            EndKeyboardRecording(p);
            return;
        }
        forms::TextBox& text = p.Textboxholder.Text1;
        p.BellStroke(bell) = !p.BellStroke(bell);
        p.BlowCount = core::Add<int32_t>(p.BlowCount, 1);
        const int32_t now = KeyTime(p, static_cast<int32_t>(p.platform.TimeGetTime()));
        if (p.BellStroke(bell) == p.RowParity) {
            uint8_t& place = p.NextPlace(p.RowParity);
            p.RingingData(p.CurrentRow, place) = BlowRecord{key, now};
            text.SetText(text.Text() + key);
            text.SetFocus();
            ++place;
            if (place > p.NoOfBells) {
                place = 1;
                p.RowParity = !p.RowParity;
                ++p.CurrentRow;
                text.SetText(text.Text() + "\r\n" + p.HeldBackEcho);
                p.HeldBackEcho.clear();
            }
        } else {
            p.HeldBackEcho += key;
            uint8_t& place = p.NextPlace(!p.RowParity);
            p.RingingData(p.CurrentRow + 1, place) = BlowRecord{key, now};
            ++place;
        }
    } catch (const std::exception& e) {
        p.MsgBox("Recording from keyboard error: " + core::DescriptionOf(e));
        EndKeyboardRecording(p);
    }
}

void Textboxholder_cmdClose_Click(Program& p)
{
    MainForm& f = p.Form1;
    TextboxholderForm& t = p.Textboxholder;
    t.Hide();
    f.Picture1.SetVisible(true);
    ShowDiagramControls(p, true);
    f.mnuTools.SetEnabled(true);
    f.mnuFile.SetEnabled(true);
    p.Recording = false;
    p.Running = false;
    t.SetKeyPreview(false);
    if (!p.KbdRecording) return;
    try {
        p.StatsStartRow = 1;
        RunChosenFit(p);
        SetRowScrollMax(p, p.NoOfRows);
        f.HScroll.SetValue(4000);
        f.VScroll.SetValue(1);
        DrawBlueLines(p);
    } catch (const std::exception& e) {
        p.MsgBox("Recording from keyboard error: " + core::DescriptionOf(e));
    }
    p.KbdRecording = false;
    p.KbdEnded = false;
    f.SetCaption("4_6");
}

void Textboxholder_Form_Unload(Program& p)
{
    // Closing the window while keys are being recorded ends the recording as
    // a non-bell key would, so the menus come back and the rows are kept.
    if (p.KbdRecording && !p.KbdEnded) EndKeyboardRecording(p);
    Textboxholder_cmdClose_Click(p);
}

void WireRecordingForms(Program& p)
{
    TextboxholderForm& t = p.Textboxholder;
    t.KeyPress = [&p](int16_t& keyAscii) { Textboxholder_Form_KeyPress(p, keyAscii); };
    t.cmdClose.Click = [&p] { Textboxholder_cmdClose_Click(p); };
    t.Unload = [&p] { Textboxholder_Form_Unload(p); };
}

}  // namespace tanvo
