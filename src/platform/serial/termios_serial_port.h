#pragma once
// The serial-port control on a POSIX terminal device (a serial port, a USB
// serial adapter or a pseudo-terminal), at 2400 baud, 8N1, raw.
//
// A reader thread takes bytes from the device as they arrive and stamps
// each one with the program's millisecond clock, so a blow's time does not
// depend on when the window gets round to polling. The queue holds
// kMaxQueued bytes, over an hour of a line at 2400 baud (and 8 MB): far more
// than a bell interface sends between two polls, however busy the program.
// A device that runs away past that has the excess dropped and counted.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "forms/serial_port.h"

namespace tanvo::platform {

class TermiosSerialPort : public forms::SerialPort {
public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    void SetPortName(const std::string& text) override;
    const std::string& PortName() const override { return portText_; }
    bool IsOpen() const override { return fd_ >= 0; }
    // Raises errPortAlreadyOpen when this port is open, errPortAlreadyOpen
    // with "<device>: Device or resource busy" when another holds the device,
    // and errInvalidPortNumber with "<device>: <reason>" otherwise.
    void Open() override;
    // Safe in any state, also after the device has gone.
    void Close() override;
    // Once the device has gone and every byte that came before is taken,
    // InBufferCount and Input raise errSerialRead.
    int InBufferCount() override;
    void ClearInput() override;
    void SetInputLen(int n) override;
    int InputLen() const override { return inputLen_; }
    std::vector<uint8_t> Input() override;
    // Hands the byte to the device and returns; when the device cannot take
    // it at once, the reader thread sends it as soon as it can.
    void Output(uint8_t byte) override;
    std::optional<uint32_t> LastInputArrival() const override;
    std::vector<uint32_t> LastInputArrivals() const override;
    // The same arrival on the microsecond count of the millisecond clock,
    // before it is rounded to milliseconds.
    std::optional<uint64_t> LastInputArrivalMicros() const;
    int64_t TakeOverrun() override;
    // Called with the queue's lock held, from the reader thread.
    void WakeOnInput(std::function<void()> wake) override;

    static constexpr size_t kMaxQueued = size_t{1} << 20;

private:
    // Eight bytes a byte, as the queue may hold a million.
    struct Arrival {
        uint32_t stampMs;
        uint16_t micros;  // within stampMs
        uint8_t byte;
    };

    void ReaderLoop();
    // Reads all the device has into the queue, taking mutex_ for each
    // chunk once it is read. False once the device has gone.
    bool ReadAvailable();
    // With mutex_ held: sends pending output. False once the device has gone.
    bool WritePending();
    void MarkLost(const std::string& reason);
    void Wake();
    [[noreturn]] void RaiseLost() const;
    void RequireOpen() const;

    std::string portText_;
    std::string devicePath_;
    int inputLen_ = 0;
    int fd_ = -1;
    int wakeFd_ = -1;
    std::thread reader_;
    // The bytes the last Input() returned, with their stamps.
    std::vector<Arrival> lastInput_;

    mutable std::mutex mutex_;
    // Guarded by mutex_:
    std::deque<Arrival> queue_;
    std::deque<uint8_t> pendingOutput_;
    int64_t overrun_ = 0;
    bool lost_ = false;
    std::string lostReason_;
    bool stopping_ = false;
    std::function<void()> wakeOnInput_;
};

}  // namespace tanvo::platform
