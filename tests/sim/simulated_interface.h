#pragma once
// A bell interface on a pseudo-terminal: the program opens the slave as its
// serial port, and a thread plays the device on the master. It answers the
// probes as a Multi Bell Interface or the own interface box does (or stays
// silent), and sends blows at scripted times, noting when each was written.
// Times are on the program's millisecond clock.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "recording/protocols.h"

namespace tanvo::test {

class SimulatedInterface {
public:
    enum class Kind { Mbi, OwnBox, Silent };

    explicit SimulatedInterface(Kind kind) : kind_(kind)
    {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
        termios tio{};
        ::tcgetattr(slave_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        path_ = name;
        thread_ = std::thread([this] { Run(); });
    }
    ~SimulatedInterface()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        thread_.join();
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    SimulatedInterface(const SimulatedInterface&) = delete;
    SimulatedInterface& operator=(const SimulatedInterface&) = delete;

    // The port text the program opens.
    const std::string& PortText() const { return path_; }

    // Script, before Start: bytes written at ms after Start.
    void Bytes(uint32_t atMs, std::vector<uint8_t> bytes)
    {
        std::lock_guard lock(mutex_);
        script_.push_back({atMs, std::move(bytes)});
    }
    // A blow in this device's protocol; the own box stamps it with its
    // counter, `counter` ms, or Start's time plus atMs when not given.
    void Blow(uint32_t atMs, char bell, int64_t counter = -1)
    {
        if (kind_ == Kind::OwnBox) {
            const uint32_t c = static_cast<uint32_t>(counter >= 0 ? counter : int64_t{atMs} + 1000) & 0xFFFFFF;
            Bytes(atMs, {static_cast<uint8_t>(bell), static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                         static_cast<uint8_t>(c)});
        } else {
            Bytes(atMs, {static_cast<uint8_t>(bell)});
        }
    }
    // The device goes away (an adaptor pulled out) at ms after Start.
    void VanishAt(uint32_t atMs)
    {
        std::lock_guard lock(mutex_);
        vanishAt_ = atMs;
    }
    // Starts the script now; send times are noted from here.
    void Start()
    {
        std::lock_guard lock(mutex_);
        std::stable_sort(script_.begin(), script_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
        start_ = platform::MonotonicMilliseconds();
        started_ = true;
    }
    uint32_t StartTime() const { return start_; }
    // Whether every scripted byte has been written.
    bool Done()
    {
        std::lock_guard lock(mutex_);
        return started_ && next_ == script_.size();
    }
    // The clock when each scripted item's last byte had been written.
    std::vector<uint32_t> SendTimes()
    {
        std::lock_guard lock(mutex_);
        std::vector<uint32_t> times;
        for (const Item& i : script_)
            if (i.sentAt) times.push_back(i.sentAt);
        return times;
    }
    // The clock in microseconds just before the write that sent each sent
    // item's first byte.
    std::vector<uint64_t> SendStartMicros()
    {
        std::lock_guard lock(mutex_);
        std::vector<uint64_t> times;
        for (const Item& i : script_)
            if (i.sentAt) times.push_back(i.firstWriteUs);
        return times;
    }
    // Bytes the program has sent (its probes).
    std::vector<uint8_t> Received()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Answers to the probes; off, the device hears them and stays silent.
    std::atomic<bool> answerProbes{true};

private:
    struct Item {
        uint32_t at;
        std::vector<uint8_t> bytes;
        size_t written = 0;
        uint32_t sentAt = 0;
        uint64_t firstWriteUs = 0;
    };

    void Run()
    {
        std::vector<uint8_t> replies;
        for (;;) {
            int timeout = 5;
            bool wantWrite = !replies.empty();
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                if (master_ < 0) return;
                if (started_) {
                    const uint32_t now = platform::MonotonicMilliseconds() - start_;
                    if (vanishAt_ >= 0 && now >= static_cast<uint32_t>(vanishAt_)) {
                        ::close(master_);
                        master_ = -1;
                        return;
                    }
                    if (next_ < script_.size()) {
                        if (script_[next_].at <= now)
                            wantWrite = true;
                        else
                            timeout = std::min<int>(timeout, static_cast<int>(script_[next_].at - now));
                    }
                }
            }
            pollfd fd{master_, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0};
            ::poll(&fd, 1, wantWrite ? 5 : timeout);
            std::lock_guard lock(mutex_);
            if (fd.revents & POLLIN) {
                uint8_t buffer[256];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                for (ssize_t i = 0; i < n; ++i) {
                    received_.push_back(buffer[i]);
                    if (answerProbes) AnswerProbe(buffer[i], replies);
                }
            }
            if (!replies.empty()) {
                const ssize_t n = ::write(master_, replies.data(), replies.size());
                if (n > 0) replies.erase(replies.begin(), replies.begin() + n);
            }
            WriteDue();
        }
    }

    void AnswerProbe(uint8_t byte, std::vector<uint8_t>& replies) const
    {
        if (kind_ == Kind::Silent) return;
        if (byte == MbiProtocol::kProbe) replies.push_back(MbiProtocol::kReply);
        if (kind_ == Kind::OwnBox && byte == InterfaceBoxProtocol::kProbe)
            replies.push_back(InterfaceBoxProtocol::kIdentification);
    }

    // With mutex_ held: writes every item that is due, as far as the pty
    // takes it.
    void WriteDue()
    {
        if (!started_) return;
        while (next_ < script_.size()) {
            Item& item = script_[next_];
            if (item.at > platform::MonotonicMilliseconds() - start_) return;
            if (item.written == 0) item.firstWriteUs = platform::MonotonicMicroseconds();
            const ssize_t n = ::write(master_, item.bytes.data() + item.written, item.bytes.size() - item.written);
            if (n <= 0) return;  // full: the port must read first
            item.written += static_cast<size_t>(n);
            if (item.written < item.bytes.size()) return;
            item.sentAt = platform::MonotonicMilliseconds();
            ++next_;
        }
    }

    Kind kind_;
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::thread thread_;
    std::mutex mutex_;
    // Guarded by mutex_:
    std::vector<Item> script_;
    size_t next_ = 0;
    std::vector<uint8_t> received_;
    uint32_t start_ = 0;
    bool started_ = false;
    bool stop_ = false;
    int64_t vanishAt_ = -1;
};

}  // namespace tanvo::test
