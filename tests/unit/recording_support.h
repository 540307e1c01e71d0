#pragma once
// A bell interface for the unit tests: a serial port whose bytes arrive at
// scripted times of the fake clock, answering the probes as a Multi Bell
// Interface or the own box would. The clock moves on 1 ms at every reading
// and at every yield, so waits end.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "fake/test_program.h"
#include "recording/protocols.h"

namespace tanvo::test {

enum class Device { Silent, Mbi, OwnBox };

class ScriptedPort : public FakeSerialPort {
public:
    explicit ScriptedPort(FakePlatform& platform) : platform_(platform)
    {
        onOutput = [this](FakeSerialPort&, uint8_t byte) { Answer(byte); };
    }

    // Bytes that arrive at a time of the clock.
    void At(uint32_t time, std::vector<uint8_t> bytes)
    {
        nextDue_ = script_.empty() ? time : std::min(nextDue_, time);
        script_.push_back({time, std::move(bytes)});
    }
    // One blow: a bell byte (Multi Bell Interface) or a 4-byte message (own box).
    void MbiBlow(uint32_t time, char bell) { At(time, {static_cast<uint8_t>(bell)}); }
    void BoxBlow(uint32_t time, char bell, int32_t counter)
    {
        At(time, {static_cast<uint8_t>(bell), static_cast<uint8_t>(counter >> 16), static_cast<uint8_t>(counter >> 8),
                  static_cast<uint8_t>(counter)});
    }

    int InBufferCount() override
    {
        Deliver();
        RaiseWhenGone();
        return static_cast<int>(input.size());
    }
    std::vector<uint8_t> Input() override
    {
        Deliver();
        if (!open) core::Raise(core::errPortNotOpen);
        lastArrivals_.clear();
        RaiseWhenGone();
        std::vector<uint8_t> bytes;
        size_t n = inputLen == 0 ? input.size() : std::min<size_t>(static_cast<size_t>(inputLen), input.size());
        for (size_t i = 0; i < n; ++i) {
            bytes.push_back(input.front());
            lastArrivals_.push_back(arrivals_.front());
            input.pop_front();
            arrivals_.pop_front();
        }
        return bytes;
    }
    void ClearInput() override
    {
        Deliver();
        input.clear();
        arrivals_.clear();
    }
    std::optional<uint32_t> LastInputArrival() const override
    {
        if (!stamps || lastArrivals_.empty()) return std::nullopt;
        return lastArrivals_.front();
    }
    std::vector<uint32_t> LastInputArrivals() const override
    {
        return stamps ? lastArrivals_ : std::vector<uint32_t>{};
    }
    // Every scripted byte has come and been taken.
    bool Idle() const { return script_.empty() && input.empty(); }
    int64_t TakeOverrun() override { return std::exchange(overrun, 0); }

    // Which interface is on the port of each name ("" = any name).
    Device device = Device::Mbi;
    std::vector<std::pair<std::string, Device>> devices;
    uint32_t replyDelayMs = 5;
    // An answer to the probes other than the protocol's own.
    std::optional<uint8_t> oddReply;
    // The device goes at this time (a vanished adaptor): nothing due from
    // then on arrives, and reads fail once the bytes that came before it
    // have been taken, as a real port's do.
    std::optional<uint32_t> failAt;
    // Whether the port stamps bytes as they arrive.
    bool stamps = false;
    // Bytes the port says it dropped, its queue full.
    int64_t overrun = 0;

private:
    struct Arrival {
        uint32_t time;
        std::vector<uint8_t> bytes;
    };
    Device DeviceHere() const
    {
        for (const auto& [port, d] : devices)
            if (port == name) return d;
        return devices.empty() ? device : Device::Silent;
    }
    void Answer(uint8_t byte)
    {
        Device d = DeviceHere();
        uint32_t when = platform_.now + replyDelayMs;
        if (oddReply && d != Device::Silent) {
            At(when, {*oddReply});
        } else if (byte == MbiProtocol::kProbe && d != Device::Silent) {
            At(when, {MbiProtocol::kReply});
        } else if (byte == InterfaceBoxProtocol::kProbe && d == Device::OwnBox) {
            At(when, {InterfaceBoxProtocol::kIdentification});
        }
    }
    bool Gone() const { return failAt && platform_.now >= *failAt; }
    void RaiseWhenGone() const
    {
        if (Gone() && input.empty()) core::Raise(core::errSerialRead, "Read error");
    }
    // What is due arrives in the order it was scripted, until the device
    // goes. Nothing to look at before the earliest time still to come.
    void Deliver()
    {
        if (script_.empty() || platform_.now < nextDue_) return;
        std::vector<Arrival> later;
        for (Arrival& a : script_) {
            const bool afterGoing = failAt && a.time >= *failAt;
            if (afterGoing && Gone()) continue;
            if (!afterGoing && a.time <= platform_.now) {
                for (uint8_t b : a.bytes) {
                    input.push_back(b);
                    arrivals_.push_back(a.time);
                }
                continue;
            }
            const uint32_t due = afterGoing ? *failAt : a.time;
            nextDue_ = later.empty() ? due : std::min(nextDue_, due);
            later.push_back(std::move(a));
        }
        script_ = std::move(later);
    }
    FakePlatform& platform_;
    std::vector<Arrival> script_;
    uint32_t nextDue_ = 0;
    std::deque<uint32_t> arrivals_;
    std::vector<uint32_t> lastArrivals_;
};

// A program whose port is a ScriptedPort, open on COM3, with a moving clock.
struct InterfaceRig {
    InterfaceRig()
    {
        auto owned = std::make_unique<ScriptedPort>(t.platform);
        port = owned.get();
        t.p().MSComm1 = std::move(owned);
        port->name = "COM3";
        port->open = true;
        t.platform.tick = 1;
        t.platform.onDoEvents = [this] {
            ++t.platform.now;
            if (escapeAt && t.platform.now >= *escapeAt) t.p().Running = false;
            if (t.platform.now - startTime > limitMs) {
                ranAway = true;
                t.p().Running = false;
            }
            if (eachYield) eachYield();
        };
        t.p().TimeOutMs = 2000;
        t.p().FaultThreshold = 50;  // as the settings dialog's OK leaves it
    }
    Program& p() { return t.p(); }
    FakePlatform& platform() { return t.platform; }
    uint32_t Now() const { return t.platform.now; }

    TestProgram t;
    ScriptedPort* port = nullptr;
    uint32_t startTime = t.platform.now;
    // Escape pressed at this time.
    std::optional<uint32_t> escapeAt;
    // A wait that runs this long has gone wrong: the loop is stopped.
    uint32_t limitMs = 30u * 60u * 1000u;
    bool ranAway = false;
    std::function<void()> eachYield;
};

}  // namespace tanvo::test
