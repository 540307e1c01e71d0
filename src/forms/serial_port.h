#pragma once
// The serial-port control: a port chosen by its text, opened at the stored
// line settings (2400 baud, 8N1), polled for input. Errors are run-time
// errors with the device's description.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // The port as the settings show it: "COM<n>" or a device path.
    virtual void SetPortName(const std::string& text) = 0;
    virtual const std::string& PortName() const = 0;
    virtual bool IsOpen() const = 0;
    // Raises an error carrying the system's description when the port is
    // missing, busy or cannot be set up.
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Bytes waiting to be read.
    virtual int InBufferCount() = 0;
    // Discards all waiting input.
    virtual void ClearInput() = 0;
    virtual void SetInputLen(int n) = 0;
    virtual int InputLen() const = 0;
    // Removes and returns the waiting bytes, at most InputLen (all when 0);
    // empty when none wait. A failed read raises the read error 8020.
    virtual std::vector<uint8_t> Input() = 0;
    // Sends one byte without waiting.
    virtual void Output(uint8_t byte) = 0;
    // When the port stamps bytes as they arrive: the arrival time, on the
    // platform's millisecond clock, of the first byte the last Input()
    // returned. Nothing when it does not stamp (the caller reads the clock).
    virtual std::optional<uint32_t> LastInputArrival() const { return std::nullopt; }
    // The same for every byte the last Input() returned, in order: bytes
    // that waited together at the port keep the times they came, which a
    // message of several bytes needs to be told from its neighbours. Empty
    // when the port does not stamp.
    virtual std::vector<uint32_t> LastInputArrivals() const { return {}; }
    // Bytes dropped since the last call because the input queue was full
    // (a device sending far faster than a bell interface does).
    virtual int64_t TakeOverrun() { return 0; }
    // A port that reads on a thread of its own calls wake from that thread
    // whenever input arrives or the device goes, until wake is replaced (an
    // empty one: no more calls once this returns). The sensor wait sleeps
    // on it instead of polling.
    virtual void WakeOnInput(std::function<void()> wake) { (void)wake; }
};

// "COM<n>" means /dev/ttyS<n-1>; a text beginning with "/" is a device path;
// any other text is a name in /dev. A "COM" text without a number raises
// "Invalid port number".
std::string SerialDevicePath(const std::string& portText);

}  // namespace forms
