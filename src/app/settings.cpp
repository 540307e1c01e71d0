/*
 * Carries the settings between the settings file, the dialog's controls and the program's own
 * values. Loading checks the file, fills the controls and ends in the OK handler, which copies the
 * typed numbers into p, reopens the serial port and fits any ringing held. Saving goes the other
 * way, from the controls and the bell timers to the file, without putting the typed numbers in
 * force. The file is one line of tokens, each ended by a blank and known by its position alone, so
 * the reader and the writer must keep the same order.
 */
#include "app/settings.h"

#include <iterator>
#include <string>
#include <vector>

#include "analysis/fit.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "files/tanvo_file.h"
#include "program/program.h"

namespace tanvo {

namespace {

// Six typed values, the filter's word, six check box words and twelve bell delays: 6 + 1 + 6 + 12
// = 25.
constexpr int kTokenCount = 25;
constexpr int kFirstDelayToken = 13;  // 0-based: tokens 14 to 25 are the bell delays

// A check box's two words in the settings file: ticked, unticked.
struct BoxWords {
    // A pointer to member, so that one constant table serves both reading and saving, whichever
    // dialog object it is applied to.
    forms::CheckBox SettingsDialogForm::*box;
    const char* ticked;
    const char* unticked;
};
// The order is the file's: row i is token 7 + i (0-based), so BOLD or NORM in row 1 is token 8. A
// row added or removed moves the delays, and both constants above must follow.
constexpr BoxWords kBoxWords[] = {
    {&SettingsDialogForm::chkShowGraphics, "SHOWGRAPHICS", "HIDEGRAPHICS"},
    {&SettingsDialogForm::chkBold, "BOLD", "NORM"},
    {&SettingsDialogForm::chkSounds, "SOUND", "QUIET"},
    {&SettingsDialogForm::chkDelay, "DELAY", "IMMED"},
    {&SettingsDialogForm::chkMBI, "MBI", "NON"},
    {&SettingsDialogForm::chkTanvoMBI, "TANVO", "OTHER"},
};

// Refuses a value outside lo to hi (a number too large to read included):
// the message, and the focus stays in the field.
void CheckRange(Program& p, const forms::TextBox& field, double lo, double hi, const char* message, const char* title,
                bool& cancel)
{
    bool ok = false;
    try {
        const double v = core::Val(field.Text());
        // Both ends are allowed: 0 and 1 are valid for alpha.
        ok = v >= lo && v <= hi;
    } catch (const core::RuntimeError&) {
        ok = false;
    }
    // An accepted value leaves cancel as the caller set it; it is not cleared here.
    if (ok) return;
    p.MsgBox(message, forms::MsgButtons::OK, title);
    cancel = true;
}

}  // namespace

void ReadSettingsFile(Program& p)
{
    const std::string path = p.paths.SettingsFile();
    const std::vector<uint8_t> bytes = ReadWholeFile(path, kMaxRingingFileBytes, "a settings file");
    std::string text(bytes.begin(), bytes.end());
    if (text.empty()) core::Raise(core::errInputPastEnd, "Settings file " + path + " is empty");
    text.pop_back();  // the line break's last character

    std::vector<std::string> tokens;
    size_t pos = 0;
    // A blank ends a token, the last one too, so the 25th is found only if a blank follows it. Two
    // blanks in a row give an empty token: a file that begins with a blank has an empty COM port,
    // just as saving an empty port writes it.
    for (int t = 0; t < kTokenCount; ++t) {
        const size_t blank = text.find(' ', pos);
        if (blank == std::string::npos) core::Raise(core::errInputPastEnd, "Settings file " + path + " is incomplete");
        tokens.push_back(text.substr(pos, blank - pos));
        pos = blank + 1;
    }

    // Every delay is checked before any control changes, so that a bad file
    // leaves the settings (and the sound dialog) alone.
    int delays[kMaxPlaces] = {};
    for (int i = 0; i < kMaxPlaces; ++i) {
        const std::string& token = tokens[static_cast<size_t>(kFirstDelayToken + i)];
        bool ok = false;
        try {
            // Rounded before the range check: 65535.4 becomes 65535 and is accepted, 65535.5
            // becomes 65536 and is refused.
            const double v = core::RoundHalfEven(core::Val(token));
            ok = v >= 0 && v <= 65535;
            if (ok) delays[i] = static_cast<int>(v);
        } catch (const core::RuntimeError&) {
            // A number too large for Val is reported like one out of range, with the bell and the
            // token in the message.
            ok = false;
        }
        if (!ok)
            core::Raise(core::errInvalidProperty, "Settings file " + path + " has an impossible delay for bell " +
                                                      std::to_string(i + 1) + ": \"" + token + "\"");
    }

    auto& d = p.SettingsDialog;
    d.cmbCOMport.SetText(tokens[0]);
    d.txtAlpha.SetText(tokens[1]);
    d.txtBeta.SetText(tokens[2]);
    d.txtErrorThresh.SetText(tokens[3]);
    d.txtTimeOut.SetText(tokens[4]);
    d.txtBellsInTower.SetText(tokens[5]);
    // Whatever is not AB selects the other filter, the KA that saving writes included.
    if (core::EqualsNoCase(tokens[6], "AB"))
        d.optAB.SetValue(true);
    else
        d.optKF.SetValue(true);
    // Any word but the ticked one, in either case of letters, unticks the box.
    for (size_t i = 0; i < std::size(kBoxWords); ++i)
        (d.*kBoxWords[i].box).SetTicked(core::EqualsNoCase(tokens[7 + i], kBoxWords[i].ticked));
    // The delays have no box in the dialog: the timers' intervals hold them, and saving reads them
    // back from there.
    for (int i = 1; i <= kMaxPlaces; ++i) p.Form1.Timer1(i).SetInterval(delays[i - 1]);

    // The OK handler reports its own failures in a message and returns, so a port that does not
    // open raises nothing here and start-up goes on.
    OKButton_Click(p);
}

void CopySettings(Program& p)
{
    const auto& d = p.SettingsDialog;
    // A number that its setting cannot hold names its field.
    auto value = [](const forms::TextBox& field, const char* name, auto convert) {
        // Reading and converting share the try, so an overflow in either gives a message with the
        // field's name and text.
        try {
            return convert(core::Val(field.Text()));
        } catch (const core::RuntimeError& e) {
            // Other errors pass on unchanged.
            if (e.Number() != core::errOverflow) throw;
            core::Raise(core::errOverflow, std::string(name) + " \"" + field.Text() + "\" is out of range");
        }
    };
    p.Alpha = value(d.txtAlpha, "Alpha", [](double v) { return core::CSng(v); });
    p.Beta = value(d.txtBeta, "Beta", [](double v) { return core::CSng(v); });
    p.FaultThreshold = value(d.txtErrorThresh, "Error Threshold", [](double v) { return core::CByte(v); });
    // Typed in seconds, kept in milliseconds: 30, the most that the dialog's check allows, becomes
    // 30000.
    p.TimeOutMs = value(d.txtTimeOut, "Time-out", [](double v) { return core::CInt(v * 1000); });
}

void OKButton_Click(Program& p)
{
    auto& d = p.SettingsDialog;
    // When the port fails to open, the catch skips the hiding and the fit: the dialog stays as it
    // was, but the values copied first are already in force.
    try {
        CopySettings(p);

        // Closed even when the same port is chosen again, so that the name is set on a closed
        // port.
        if (p.MSComm1->IsOpen()) p.MSComm1->Close();
        const std::string port = d.cmbCOMport.Text();
        if (!port.empty()) {
            p.MSComm1->SetPortName(port);
            if (!p.MSComm1->IsOpen()) p.MSComm1->Open();
        } else {
            p.MsgBox("Tanvo requires a COM port to detect bells striking");
            d.Hide();
        }
        d.Hide();

        // An empty first blow means that there is no ringing to fit. Otherwise it is fitted and
        // drawn again, to follow the settings just copied.
        if (!p.RingingData(1, 1).Empty()) {
            FitAndDraw(p);
        }
    } catch (const std::exception& e) {
        p.MsgBox("Problem with Settings Dialog: " + core::DescriptionOf(e));
    }
}

void CancelButton_Click(Program& p) { p.SettingsDialog.Hide(); }

void cmdSaveSettings_Click(Program& p)
{
    auto& d = p.SettingsDialog;
    // The typed values, in the file's order. Its tokens end at a blank: a
    // value holding one would shift every later token when the file is read.
    const struct {
        const char* name;
        forms::Control& field;
        const std::string& text;
    } fields[] = {
        {"COM port", d.cmbCOMport, d.cmbCOMport.Text()},
        {"Alpha", d.txtAlpha, d.txtAlpha.Text()},
        {"Beta", d.txtBeta, d.txtBeta.Text()},
        {"Error Threshold", d.txtErrorThresh, d.txtErrorThresh.Text()},
        {"Time-out", d.txtTimeOut, d.txtTimeOut.Text()},
        {"No of bells in tower", d.txtBellsInTower, d.txtBellsInTower.Text()},
    };
    // Only these typed values need the check, as the other tokens are fixed words or whole
    // numbers. The first value with a blank gets the focus, and nothing is written.
    for (const auto& f : fields) {
        if (f.text.find(' ') == std::string::npos) continue;
        p.MsgBox(std::string(f.name) + " \"" + f.text + "\" cannot be saved: the settings file holds no blank within a value.");
        f.field.SetFocus();
        return;
    }
    try {
        std::string line;
        // The blank goes after each token, the last included, because the reader looks for it to
        // end the token.
        auto add = [&line](const std::string& token) { line += token + ' '; };
        for (const auto& f : fields) add(f.text);
        add(d.UsesAlphaBeta() ? "AB" : "KA");
        for (const BoxWords& w : kBoxWords) add((d.*w.box).Ticked() ? w.ticked : w.unticked);
        for (int i = 1; i <= kMaxPlaces; ++i) add(std::to_string(p.Form1.Timer1(i).Interval()));
        line += "\r\n";
        // Through a temporary file renamed over the old one: a failed write
        // leaves the old settings as they were.
        WriteFileReplacing(p.paths.SettingsFile(), std::vector<uint8_t>(line.begin(), line.end()));
        p.MsgBox("Tanvo settings have been saved");
    } catch (const std::exception& e) {
        p.MsgBox("Problem saving settings: " + core::DescriptionOf(e));
    }
}

void chkBold_Click(Program& p) { p.Form1.Picture1.SetDrawWidth(p.SettingsDialog.BoldLines() ? 2 : 1); }

void chkMBI_Click(Program& p)
{
    auto& d = p.SettingsDialog;
    // The second box has a meaning only while the first is ticked, so unticking the first clears
    // and disables it.
    if (d.ChecksForMbi()) {
        d.chkTanvoMBI.SetEnabled(true);
    } else {
        d.chkTanvoMBI.SetEnabled(false);
        d.chkTanvoMBI.SetTicked(false);
    }
}

void chkSounds_Click(Program& p)
{
    if (p.SettingsDialog.SoundsOn()) p.SoundDialog.Show(true);
}

void txtAlpha_Validate(Program& p, bool& cancel)
{
    CheckRange(p, p.SettingsDialog.txtAlpha, 0, 1, "Please enter a value for alpha between 0 and 1", "Alpha problem", cancel);
}

void txtBeta_Validate(Program& p, bool& cancel)
{
    CheckRange(p, p.SettingsDialog.txtBeta, 0, 1, "Please enter a value for beta between 0 and 1", "Beta problem", cancel);
}

void txtErrorThresh_Validate(Program& p, bool& cancel)
{
    CheckRange(p, p.SettingsDialog.txtErrorThresh, 20, 100, "Error Threshold should be set between 20 and 100ms",
               "Error Threshold Problem", cancel);
}

void txtTimeOut_Validate(Program& p, bool& cancel)
{
    CheckRange(p, p.SettingsDialog.txtTimeOut, 1, 30, "Please enter a value for Time-out between 1 and 30",
               "Time-out problem", cancel);
}

void mnuSettings_Click(Program& p)
{
    auto& d = p.SettingsDialog;
    // The file's two words are read independently, so NON together with TANVO leaves the second
    // box ticked; the rule of chkMBI_Click is applied again before the dialog is seen.
    if (!d.ChecksForMbi()) {
        d.chkTanvoMBI.SetTicked(false);
        d.chkTanvoMBI.SetEnabled(false);
    }
    d.Show(true);
}

void WireSettingsDialog(Program& p)
{
    // The handlers hold p by reference, so the Program must outlive the dialog's events.
    auto& d = p.SettingsDialog;
    d.OKButton.Click = [&p] { OKButton_Click(p); };
    d.CancelButton.Click = [&p] { CancelButton_Click(p); };
    d.cmdSaveSettings.Click = [&p] { cmdSaveSettings_Click(p); };
    d.chkBold.Click = [&p] { chkBold_Click(p); };
    d.chkMBI.Click = [&p] { chkMBI_Click(p); };
    d.chkSounds.Click = [&p] { chkSounds_Click(p); };
    d.txtAlpha.Validate = [&p](bool& cancel) { txtAlpha_Validate(p, cancel); };
    d.txtBeta.Validate = [&p](bool& cancel) { txtBeta_Validate(p, cancel); };
    d.txtErrorThresh.Validate = [&p](bool& cancel) { txtErrorThresh_Validate(p, cancel); };
    d.txtTimeOut.Validate = [&p](bool& cancel) { txtTimeOut_Validate(p, cancel); };
}

}  // namespace tanvo
