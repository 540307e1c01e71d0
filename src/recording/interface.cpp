#include "recording/interface.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "app/settings.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "playback/bell_sounds.h"
#include "program/program.h"
#include "recording/box_stream.h"
#include "recording/protocols.h"

namespace tanvo {

namespace {

const char* const kReadProblem = "Problem reading input from COM port\nPlease consult documentation re USB/RS232 adaptors";

// A port search that fails reports the read error in its own words.
void ReportPortSearchError(Program& p, const std::exception& e)
{
    if (core::ErrorNumberOf(e) == core::errSerialRead)
        p.MsgBox(kReadProblem, forms::MsgButtons::OK, "");
    else
        p.MsgBox("Problem with COM ports: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
}

forms::SerialPort& Port(Program& p)
{
    if (!p.MSComm1) core::Raise(core::errPortNotOpen, "No serial port on this machine");
    return *p.MSComm1;
}

bool PortOpen(Program& p) { return p.MSComm1 && p.MSComm1->IsOpen(); }

// The number of a "COM<n>" port text; nothing for a device path. A number
// beyond 8 bits is an overflow, as the search reports it.
std::optional<uint8_t> ComNumber(const std::string& text)
{
    if (text.size() < 4 || !core::EqualsNoCase(text.substr(0, 3), "COM")) return std::nullopt;
    return core::CByte(core::Val(text.substr(3)));
}

// A failure that ends the sensor wait for good. A bell recording reports it
// itself, once it knows what it kept of the touch.
void ReportWaitFailure(Program& p, const std::string& message)
{
    p.SensorWaitFailed = true;
    if (p.RecTouch || p.RecContinuous)
        p.SensorProblem = message;
    else
        p.MsgBox(message, forms::MsgButtons::OK, "");
}

void FailCheck(Program& p, const std::string& message)
{
    p.MsgBox(message, forms::MsgButtons::OK, "");
    p.Recording = false;
    p.Form1.mnuSettings.SetEnabled(true);
}

// Probes the open port for the own box and reports what came back.
void ProbeOwnBox(Program& p, const std::string& portText)
{
    std::optional<uint8_t> reply = Probe(p, InterfaceBoxProtocol::kProbe);
    if (!reply) {
        p.MsgBox("Tanvo interface box NOT found on " + PortLabel(portText));
        p.TanvoIFB = false;
    } else if (*reply == InterfaceBoxProtocol::kIdentification) {
        p.MsgBox("Tanvo interface box found on " + PortLabel(portText));
        p.TanvoIFB = true;
    }
}

// The own box's next blow. The stream takes from the port only the few
// bytes it decides on; bytes beyond a message wait for the next call. Each
// byte keeps the time the port stamped it with, so bytes that waited while
// the window was busy are still told apart by when they came. The rest of a
// message is on its way (4 bytes take 17 ms at 2400 baud): what has not come
// within a second is decided on as it stands. Escape ends the wait at once.
std::optional<BoxBlow> TakeBoxMessage(Program& p, forms::SerialPort& port)
{
    BoxStreamState& s = p.BoxStream;
    std::optional<uint32_t> partialSince;
    for (;;) {
        for (;;) {
            int waiting = 0;
            try {
                waiting = port.InBufferCount();
            } catch (const std::exception& e) {
                // The device has gone, and nothing follows the bytes taken
                // from it: their whole messages are blows, one a call, before
                // the read error ends the wait.
                if (core::ErrorNumberOf(e) == core::errSerialRead)
                    if (std::optional<BoxBlow> blow = TakeBoxBlow(s, true).blow) return blow;
                throw;
            }
            if (waiting > 0 && s.pending.size() < kBoxLookahead) {
                port.SetInputLen(static_cast<int>(std::min<size_t>(kBoxLookahead - s.pending.size(), static_cast<size_t>(waiting))));
                const std::vector<uint8_t> bytes = port.Input();
                PushBoxBytes(s, bytes, port.LastInputArrivals(), p.platform.TimeGetTime());
                continue;
            }
            const BoxTake take = TakeBoxBlow(s, false);
            if (take.blow) return take.blow;
            if (waiting <= 0) break;
        }
        if (s.pending.empty()) return std::nullopt;
        const uint32_t now = p.platform.TimeGetTime();
        if (!partialSince) partialSince = now;
        const uint32_t waited = now - *partialSince;
        if (waited > 1000) return TakeBoxBlow(s, true).blow;
        p.DoEvents();
        if (!p.Running || !PortOpen(p)) return std::nullopt;
        // The rest of the message, an event or the second's end.
        p.platform.WaitForInput(port, 1001 - waited);
    }
}

}  // namespace

std::string PortLabel(const std::string& portText) { return portText; }

void ReportDroppedInput(Program& p)
{
    const int32_t box = p.BoxStream.dropped;
    const int64_t overrun = p.InputOverrun;
    p.BoxStream.dropped = 0;
    p.InputOverrun = 0;
    std::string text;
    if (box > 0)
        text = std::to_string(box) + (box == 1 ? " byte" : " bytes") +
               " from the Tanvo interface box made no whole blow message and " + (box == 1 ? "was" : "were") + " dropped.";
    if (overrun > 0) {
        if (!text.empty()) text += "\n";
        text += "The COM port received far more than a bell interface sends: " + std::to_string(overrun) +
                (overrun == 1 ? " byte" : " bytes") + " that did not fit its input queue " + (overrun == 1 ? "was" : "were") +
                " dropped.";
    }
    if (!text.empty()) p.MsgBox(text, forms::MsgButtons::OK, "");
}

std::optional<uint8_t> Probe(Program& p, uint8_t byte)
{
    forms::SerialPort& port = Port(p);
    port.Output(byte);
    const uint32_t start = p.platform.TimeGetTime();
    // A busy wait: the probes must not let other events in. The second clock
    // only guards against a millisecond clock that stands still.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (static_cast<uint32_t>(p.platform.TimeGetTime() - start) <= kProbeWaitMs &&
           std::chrono::steady_clock::now() < guard) {
    }
    port.SetInputLen(1);
    std::vector<uint8_t> bytes = port.Input();
    if (bytes.empty()) return std::nullopt;
    return bytes.front();
}

void CheckInterfaceBox(Program& p)
{
    if (!PortOpen(p)) {
        FailCheck(p, "COM port for bell interface not open:\nUse Tools or Settings menu to initialise.");
        return;
    }
    forms::SerialPort& port = Port(p);
    ResetBoxStream(p.BoxStream);
    p.InputOverrun = 0;
    port.TakeOverrun();
    try {
        bool failed = false;
        port.ClearInput();
        port.SetInputLen(1);
        if (p.TanvoIFB) {
            failed = !Probe(p, InterfaceBoxProtocol::kProbe);
            if (failed) FailCheck(p, "Problem with Tanvo IFB");
        } else if (p.SettingsDialog.ChecksForMbi()) {
            failed = !Probe(p, MbiProtocol::kProbe);
            if (failed) FailCheck(p, "Problem with interface box");
        }
        port.ClearInput();
        // A device that has gone (an adaptor pulled out) is found here, also
        // without a probe, before the recording waits on it.
        if (!failed) port.InBufferCount();
    } catch (const std::exception& e) {
        if (core::ErrorNumberOf(e) != core::errSerialRead) throw;
        FailCheck(p, "Problem reading input from COM port\nCheck that the bell interface is plugged in and that "
                     "Settings names the port it is on (" + PortLabel(port.PortName()) + ").");
    }
}

void CheckCOMPorts(Program& p)
{
    forms::Label& status = p.Form1.lblWaiting;
    forms::Font font = status.GetFont();
    font.size = 12;
    status.SetFont(font);
    status.SetForeColor(forms::kBlack);
    status.SetCaption("Checking COM ports...");
    status.SetVisible(true);
    p.DoEvents();

    p.TanvoIFB = false;
    forms::ComboBox& list = p.SettingsDialog.cmbCOMport;
    list.Clear();
    list.SetText("");

    std::vector<std::string> names = p.platform.SerialPortNames();
    if (names.empty()) {
        p.MsgBox("No COM ports found.");
        return;
    }
    try {
        forms::SerialPort& port = Port(p);
        bool found = false;
        for (const std::string& name : names) {
            list.AddItem(name);
            if (std::optional<uint8_t> n = ComNumber(name); n && *n > 16) {
                p.MsgBox("A COM port with value greater than COM16 has been found.\nTanvo cannot work with such devices.");
                continue;
            }
            port.SetPortName(name);
            port.Open();
            port.ClearInput();
            port.SetInputLen(1);
            std::optional<uint8_t> reply = Probe(p, MbiProtocol::kProbe);
            if (reply == MbiProtocol::kReply) {
                if (found) {
                    p.MsgBox("Possible error in detecting real COM ports\nUse Windows Device Manager to check");
                } else {
                    p.MsgBox("Interface found on " + PortLabel(name), forms::MsgButtons::OK, "");
                    list.SetText(name);
                    found = true;
                }
                if (p.SettingsDialog.ChecksForOwnBox()) ProbeOwnBox(p, name);
            }
            port.Close();
        }
    } catch (const std::exception& e) {
        ReportPortSearchError(p, e);
        return;
    }
    p.MsgBox("Remember to check and save any new Settings");
    OKButton_Click(p);
}

void mnuTestIface_Click(Program& p)
{
    try {
        if (PortOpen(p)) p.MSComm1->Close();
        p.Form1.Picture1.SetVisible(false);
        p.SettingsDialog.cmbCOMport.Clear();
        CheckCOMPorts(p);
    } catch (const std::exception& e) {
        p.MsgBox("Problem with COM ports: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
    p.Form1.Picture1.SetVisible(true);
    p.Form1.lblWaiting.SetVisible(false);
    p.SettingsDialog.cmbCOMport.AddItem("");
}

void mnuTestIFB_Click(Program& p)
{
    bool found = false;
    try {
        forms::SerialPort& port = Port(p);
        if (port.IsOpen()) {
            std::string name = port.PortName();
            port.ClearInput();
            port.SetInputLen(1);
            if (Probe(p, InterfaceBoxProtocol::kProbe) == InterfaceBoxProtocol::kIdentification) {
                p.MsgBox("Tanvo interface box found on " + PortLabel(name));
                p.TanvoIFB = true;
                found = true;
            }
        } else {
            // COM1 to COM16, then the listed ports that have no COM number
            // (USB adaptors and the like).
            std::vector<std::string> candidates;
            for (int n = 1; n <= 16; ++n) candidates.push_back("COM" + std::to_string(n));
            for (const std::string& name : p.platform.SerialPortNames())
                if (!ComNumber(name)) candidates.push_back(name);
            for (const std::string& name : candidates) {
                if (!p.platform.SerialPortExists(name)) continue;
                port.SetPortName(name);
                try {
                    port.Open();
                } catch (const core::RuntimeError&) {
                    continue;  // busy or refused: as if it were not there
                }
                port.SetInputLen(1);
                std::optional<uint8_t> number = ComNumber(name);
                p.MsgBox("COM port " + (number ? std::to_string(*number) : name) + " found.");
                if (Probe(p, InterfaceBoxProtocol::kProbe) == InterfaceBoxProtocol::kIdentification) {
                    p.MsgBox("Tanvo interface box found on " + PortLabel(name));
                    p.TanvoIFB = true;
                    found = true;
                    break;
                }
                port.Close();
            }
        }
    } catch (const std::exception& e) {
        ReportPortSearchError(p, e);
        return;
    }
    if (!found) p.MsgBox("Tanvo interface box not found");
}

void StartupProbe(Program& p)
{
    if (!PortOpen(p)) {
        p.MsgBox("COM port to bell interface not open", forms::MsgButtons::OK, "");
        return;
    }
    forms::SerialPort& port = Port(p);
    const std::string name = port.PortName();
    port.ClearInput();
    port.SetInputLen(1);
    if (Probe(p, MbiProtocol::kProbe) == MbiProtocol::kReply)
        p.MsgBox("Interface found on " + PortLabel(name), forms::MsgButtons::OK, "");
    if (p.SettingsDialog.ChecksForOwnBox()) ProbeOwnBox(p, name);
}

uint8_t WaitSensor(Program& p)
{
    uint8_t bell = 0;
    try {
        // The tower's number of bells, read here so that a value beyond a
        // byte is this wait's error (the sound rule reads it again).
        p.SettingsDialog.BellsInTower();
        uint32_t start = p.platform.TimeGetTime();
        p.DoEvents();
        std::vector<uint8_t> message;
        std::optional<uint32_t> arrival;
        int32_t boxTime = 0;
        for (;;) {
            p.DoEvents();
            if (!PortOpen(p)) {
                ReportWaitFailure(p, "No COM port open for bell interface.\nUse Settings menu to choose one.");
                return 0;
            }
            forms::SerialPort& port = *p.MSComm1;
            p.InputOverrun += port.TakeOverrun();
            bell = 0;
            bool nothingWaiting;
            if (p.TanvoIFB) {
                const std::optional<BoxBlow> blow = TakeBoxMessage(p, port);
                if (!PortOpen(p)) continue;  // reported at the top of the loop
                if (blow) {
                    bell = BellNumber(blow->symbol);
                    boxTime = blow->time;
                }
                nothingWaiting = !blow && p.BoxStream.pending.empty();
            } else {
                // The count is not limited to a byte: a buffer that filled
                // while the program was busy holds good blows, taken one per
                // call.
                const int waiting = port.InBufferCount();
                port.SetInputLen(MbiProtocol::kMessageLength);
                if (waiting > 0) {
                    message = port.Input();
                    arrival = port.LastInputArrival();
                    if (!message.empty()) bell = BellNumber(static_cast<char>(message[0]));
                }
                nothingWaiting = waiting == 0;
            }
            if (nothingWaiting) {
                if (p.BlowSeen && p.Recording) {
                    const int64_t waited = static_cast<uint32_t>(p.platform.TimeGetTime() - start);
                    if (waited > p.TimeOutMs) {
                        p.Recording = false;
                        return 0;
                    }
                    // Nothing to do until a byte, an event or the time-out.
                    p.platform.WaitForInput(port, static_cast<uint32_t>(p.TimeOutMs - waited + 1));
                } else {
                    p.DoEvents();
                    if (!p.Running) break;
                    p.platform.WaitForInput(port, forms::kNoTimeLimit);
                }
            }
            if (!p.Running) break;
            if (bell != 0) {
                p.BlowSeen = true;
                break;
            }
        }
        if (bell == 0) return 0;
        if (p.TanvoIFB)
            p.BlowTime = boxTime;
        else
            p.BlowTime = static_cast<int32_t>(arrival ? *arrival : p.platform.TimeGetTime());

        if (!p.SettingsDialog.SoundsOn()) return bell;
        if (p.SettingsDialog.DelaysOn()) {
            p.Form1.Timer1(bell).SetEnabled(true);
            return bell;
        }
        SoundBell(p, bell);
        return bell;
    } catch (const std::exception& e) {
        if (core::ErrorNumberOf(e) == core::errSerialRead) {
            ReportWaitFailure(p, kReadProblem);
            return 0;
        }
        // An error before any byte was taken would come back at every call.
        if (bell == 0) p.SensorWaitFailed = true;
        p.MsgBox("Error in WaitSensor routine: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
        p.Recording = false;
        return bell;
    }
}

}  // namespace tanvo
