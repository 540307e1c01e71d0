/*
 * Runs three sensor tests that share one pattern: hide the diagram, check the interface, poll
 * WaitSensor until a wait fails or Running goes false, then restore the view. One shows each
 * bell's number in large type, one works out oddness from groups of four blows, and one lists
 * bells and times and can save the listing. The restoring calls stand after each catch block, so
 * they also run when a test throws. Blow times come through p.BlowTime, read straight after the
 * wait.
 */
#include "recording/sensor_tests.h"

#include <exception>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "files/tanvo_file.h"
#include "program/program.h"
#include "recording/interface.h"
#include "recording/recording.h"

namespace tanvo {

namespace {

// While a test runs the diagram is out of the way and the menus locked.
void HideView(Program& p)
{
    p.Form1.Picture1.SetVisible(false);
    ShowDiagramControls(p, false);
    EnableMainMenus(p, false);
}

void RestoreView(Program& p)
{
    p.Form1.Picture1.SetVisible(true);
    ShowDiagramControls(p, true);
    EnableMainMenus(p, true);
    ReportDroppedInput(p);
}

// The interface check; true when the test may poll.
bool StartPolling(Program& p)
{
    p.SensorWaitFailed = false;
    // Recording carries the answer of the check: it goes in true, and finding it false afterwards
    // stops the test before Running is set.
    p.Recording = true;
    CheckInterfaceBox(p);
    if (!p.Recording) return false;
    // No end-of-ringing time-out in the tests.
    p.Recording = false;
    p.Running = true;
    return true;
}

void AppendText(Program& p, const std::string& line)
{
    forms::TextBox& text = p.Textboxholder.Text1;
    text.SetText(text.Text() + line);
}

}  // namespace

void mnuTestB_Click(Program& p)
{
    MainForm& f = p.Form1;
    p.MsgBox("This facility tests the sensor on a bell.\nPress the Escape key when done.", forms::MsgButtons::OK, "Test a bell");
    try {
        f.lblBig.SetCaption("");
        f.lblBig.SetVisible(true);
        HideView(p);
        if (StartPolling(p)) {
            forms::Font font = f.lblBig.GetFont();
            font.size = 200;
            f.lblBig.SetFont(font);
            while (p.Running) {
                uint8_t bell = WaitSensor(p);
                if (bell == 0) break;
                if (p.SettingsDialog.DelaysOn()) f.Timer1(bell).SetEnabled(true);
                f.lblBig.SetCaption(std::to_string(bell));
                // The number stays up until this timer's handler blanks it; the handler also
                // disables the timer, so it has to be enabled again for each blow.
                f.tmrTestABell.SetEnabled(true);
            }
        }
    } catch (const std::exception& e) {
        p.MsgBox("Error: " + core::DescriptionOf(e));
    }
    f.lblBig.SetVisible(false);
    RestoreView(p);
}

void tmrTestABell_Timer(Program& p)
{
    p.Form1.lblBig.SetCaption("");
    p.Form1.tmrTestABell.SetEnabled(false);
    p.DoEvents();
}

void mnuTestOddness_Click(Program& p)
{
    // Cancelling leaves before anything is hidden, so no restore is due.
    if (p.MsgBox("Use this facility to check the odd-struck-ness of a bell.\nPress the Escape key when done.",
                 forms::MsgButtons::OKCancel, "Test for oddness") == forms::MsgResult::Cancel)
        return;
    TextboxholderForm& t = p.Textboxholder;
    try {
        t.Show(false);
        t.cmdClose.SetFocus();
        t.Text1.SetText("");
        HideView(p);
        if (StartPolling(p)) {
            while (p.Running && !p.SensorWaitFailed) {
                // Two intervals need four blows: times[0] to times[1], and times[2] to times[3]. A
                // wait that returns 0 discards the partial group.
                int32_t times[4] = {};
                uint8_t bell = 0;
                bool complete = true;
                for (int32_t& time : times) {
                    bell = WaitSensor(p);
                    if (bell == 0) {
                        complete = false;
                        break;
                    }
                    time = p.BlowTime;
                }
                if (!complete) continue;  // cut short: the loop's test decides
                // The subtraction is done in 64 bits, so two 32-bit times cannot overflow it
                // before the result is narrowed. Times 1000, 1200, 3000 and 3260 give a = 200 and
                // b = 260, hence average 230 and oddness -60.
                int16_t a = core::Checked<int16_t>(int64_t{times[1]} - times[0]);
                int16_t b = core::Checked<int16_t>(int64_t{times[3]} - times[2]);
                int16_t average = core::CInt((int32_t{a} + int32_t{b}) / 2.0);
                int16_t oddness = core::Sub<int16_t>(a, b);
                AppendText(p, std::to_string(bell) + " Average = " + std::to_string(average) +
                                  " Oddness = " + std::to_string(oddness) + "\r\n");
            }
        }
    } catch (const std::exception& e) {
        p.MsgBox("Error: " + core::DescriptionOf(e));
    }
    t.Hide();
    RestoreView(p);
}

void mnuWait_Click(Program& p)
{
    p.MsgBox("Use this facility to wait for and display \nbell and timing information from the sensors.\n",
             forms::MsgButtons::OK, "Wait for pulses");
    TextboxholderForm& t = p.Textboxholder;
    try {
        t.Text1.SetText("");
        t.Show(false);
        t.cmdClose.SetFocus();
        HideView(p);
        if (StartPolling(p)) {
            // At most 2000 waits are listed. A failed wait still adds its line, because the
            // failure is tested after the append.
            for (int i = 1; i <= 2000 && p.Running; ++i) {
                uint8_t bell = WaitSensor(p);
                AppendText(p, std::to_string(bell) + " " + std::to_string(p.BlowTime) + "\r\n");
                t.Text1.SetFocus();
                if (p.SensorWaitFailed) break;
            }
            // A first wait that gives bell 0 and time 0 and ends the loop leaves exactly this
            // text, so saving is not offered.
            if (!core::EqualsNoCase(t.Text1.Text(), "0 0\r\n") &&
                p.MsgBox("Do you wish to record this data to disc?\n(Saves to " + p.paths.In("pulses.txt") + ")",
                         forms::MsgButtons::YesNo, "Wait for pulses") == forms::MsgResult::Yes)
                SavePulses(p);
        }
    } catch (const std::exception& e) {
        p.MsgBox("Error: " + core::DescriptionOf(e));
    }
    t.Hide();
    RestoreView(p);
}

void SavePulses(Program& p)
{
    p.DataFileName = p.paths.In("pulses.txt");
    // Each listed line already ends in CR LF, so this extra one leaves an empty line at the end of
    // the file.
    const std::string text = p.Textboxholder.Text1.Text() + "\r\n";
    // The window closes after this: a listing not written must be said, and
    // the one there before stays whole.
    try {
        WriteFileReplacing(p.DataFileName, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        p.MsgBox("Pulse listing not saved: " + core::DescriptionOf(e), forms::MsgButtons::OK, "Wait for pulses");
    }
}

}  // namespace tanvo
