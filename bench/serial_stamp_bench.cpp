// Blow times from the Multi Bell Interface over a pseudo-terminal while the
// window is slow (15 ms of other work at every yield) and every core is busy
// with other work: for each blow, the port's arrival stamp in microseconds,
// before it is rounded to milliseconds, against the clock read just before
// the interface's write(). The recording's millisecond stamps must be those
// arrivals, rounded down. For contrast, the clock read when the program takes
// the byte. Then a touch of 72,012 blows sent as fast as the pty carries them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/wiring.h"
#include "fake/test_program.h"
#include "measures.h"
#include "platform/clock.h"
#include "platform/realtime.h"
#include "platform/serial/qt_serial_port.h"
#include "platform/serial/termios_serial_port.h"
#include "recording/protocols.h"
#include "recording/recording.h"
#include "sim/simulated_interface.h"

namespace tanvo::test {
namespace {

using bench::Percentile;

class RealClockPlatform : public FakePlatform {
public:
    uint32_t TimeGetTime() override { return platform::MonotonicMilliseconds(); }
};

// The port as the program sees it, noting the microsecond arrival of every
// byte the program takes; without stamps, the program falls back on its clock.
class WatchedPort : public forms::SerialPort {
public:
    WatchedPort(std::unique_ptr<platform::TermiosSerialPort> port, bool stamps) : port_(std::move(port)), stamps_(stamps) {}
    void SetPortName(const std::string& text) override { port_->SetPortName(text); }
    const std::string& PortName() const override { return port_->PortName(); }
    bool IsOpen() const override { return port_->IsOpen(); }
    void Open() override { port_->Open(); }
    void Close() override { port_->Close(); }
    int InBufferCount() override { return port_->InBufferCount(); }
    void ClearInput() override { port_->ClearInput(); }
    void SetInputLen(int n) override { port_->SetInputLen(n); }
    int InputLen() const override { return port_->InputLen(); }
    std::vector<uint8_t> Input() override
    {
        std::vector<uint8_t> bytes = port_->Input();
        // Blows only, not the reply to the check's probe.
        if (!bytes.empty() && bytes[0] != MbiProtocol::kReply) arrivalsUs.push_back(*port_->LastInputArrivalMicros());
        return bytes;
    }
    void Output(uint8_t byte) override { port_->Output(byte); }
    int64_t TakeOverrun() override { return port_->TakeOverrun(); }
    void WakeOnInput(std::function<void()> wake) override { port_->WakeOnInput(std::move(wake)); }
    std::optional<uint32_t> LastInputArrival() const override
    {
        return stamps_ ? port_->LastInputArrival() : std::nullopt;
    }
    std::vector<uint32_t> LastInputArrivals() const override
    {
        return stamps_ ? port_->LastInputArrivals() : std::vector<uint32_t>{};
    }

    std::vector<uint64_t> arrivalsUs;

private:
    std::unique_ptr<platform::TermiosSerialPort> port_;
    bool stamps_;
};

// Other work on every core while it lives.
class BusyCores {
public:
    BusyCores()
    {
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                uint64_t x = 1;
                while (!stop_.load(std::memory_order_relaxed)) x = x * 6364136223846793005u + 1442695040888963407u;
                sink_ += x;
            });
    }
    ~BusyCores()
    {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> sink_{0};
    std::vector<std::thread> threads_;
};

struct Bench {
    explicit Bench(bool stamps) : sim(SimulatedInterface::Kind::Mbi)
    {
        program = std::make_unique<Program>(platform, Paths{folder.Path()});
        WireForms(*program);
        auto port = std::make_unique<platform::TermiosSerialPort>();
        auto watched = std::make_unique<WatchedPort>(std::move(port), stamps);
        this->port = watched.get();
        program->MSComm1 = std::move(watched);
        program->MSComm1->SetPortName(sim.PortText());
        program->MSComm1->Open();
        program->TimeOutMs = 1500;
        program->SettingsDialog.chkMBI.SetTicked(true);
    }
    bool Ready() const { return program->MSComm1 && program->MSComm1->IsOpen(); }
    // A slow window: every yield of the recording takes this long. It also
    // notes the blow list as the recording fills it (after the touch the
    // statistics sort the rows and refill the list from them).
    void SlowWindow(int ms)
    {
        platform.onDoEvents = [this, ms] {
            Program& p = *program;
            while (p.Recording && stamps.size() < static_cast<size_t>(kDingArraySize) &&
                   !p.DingArray(static_cast<long>(stamps.size()) + 1).Empty())
                stamps.push_back(p.DingArray(static_cast<long>(stamps.size()) + 1).time);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (std::chrono::steady_clock::now() < until) {
            }
        };
    }

    SimulatedInterface sim;
    RealClockPlatform platform;
    TempFolder folder;
    std::unique_ptr<Program> program;
    WatchedPort* port = nullptr;
    std::vector<int32_t> stamps;
};

// Whether this process may take real-time priority, as the port's reader
// asks for (without it, busy cores delay the reader's stamps).
bool RealTimeGranted()
{
    bool granted = false;
    std::thread([&] { granted = platform::RequestRealTimePriority(platform::kSerialReaderPriority); }).join();
    return granted;
}

void StampAgainstSendTime(benchmark::State& state, bool stamps)
{
    // Faster than any band (12 bells take 200 ms a blow), so the slow window
    // falls behind now and then.
    constexpr int kBlows = 400;
    std::vector<double> lags;
    int notTheArrival = 0;
    for (auto _ : state) {
        Bench b(stamps);
        if (!b.Ready()) {
            state.SkipWithError("the pseudo-terminal would not open");
            return;
        }
        for (int k = 0; k < kBlows; ++k) b.sim.Blow(300 + static_cast<uint32_t>(k) * 25 + (k * 7) % 3, "12345678"[k % 8]);
        b.SlowWindow(15);
        {
            BusyCores busy;
            b.sim.Start();
            mnuRecB_Click(*b.program);
        }
        const std::vector<uint64_t> sent = b.sim.SendStartMicros();
        const std::vector<uint64_t>& arrived = b.port->arrivalsUs;
        if (b.program->BlowCount != kBlows || sent.size() != static_cast<size_t>(kBlows) ||
            arrived.size() != static_cast<size_t>(kBlows) || b.stamps.size() != static_cast<size_t>(kBlows)) {
            state.SkipWithError("blows lost");
            return;
        }
        for (size_t k = 0; k < static_cast<size_t>(kBlows); ++k) {
            const int32_t stamp = b.stamps[k];
            if (stamps) {
                lags.push_back(static_cast<double>(arrived[k] - sent[k]) / 1000.0);
                // Against the first blow's, so that a clock counted from
                // elsewhere still compares.
                const int64_t fromFirst = stamp - b.stamps[0];
                const int64_t arrivalFromFirst = int64_t{platform::MillisecondsOf(arrived[k])} - platform::MillisecondsOf(arrived[0]);
                if (fromFirst != arrivalFromFirst) ++notTheArrival;
            } else {
                // The clock when taken, against the microsecond send time.
                lags.push_back(static_cast<double>(stamp) - static_cast<double>(sent[k]) / 1000.0);
            }
        }
    }
    state.counters["median_ms"] = Percentile(lags, 0.5);
    state.counters["p99_ms"] = Percentile(lags, 0.99);
    state.counters["max_ms"] = Percentile(lags, 1.0);
    state.counters["min_ms"] = Percentile(lags, 0.0);
    if (stamps) state.counters["stamps_not_the_arrival"] = notTheArrival;
    state.counters["realtime_reader"] = RealTimeGranted();
}

void BM_MbiArrivalStampBusyCores(benchmark::State& state) { StampAgainstSendTime(state, true); }
void BM_MbiClockWhenTakenBusyCores(benchmark::State& state) { StampAgainstSendTime(state, false); }
BENCHMARK(BM_MbiArrivalStampBusyCores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MbiClockWhenTakenBusyCores)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FullTouchAtPtySpeed(benchmark::State& state)
{
    constexpr int kBlows = kDingArraySize;
    int lost = 0;
    int misplaced = 0;
    for (auto _ : state) {
        Bench b(true);
        if (!b.Ready()) {
            state.SkipWithError("the pseudo-terminal would not open");
            return;
        }
        const std::string bells = "1234567890ET";
        std::vector<uint8_t> touch(kBlows);
        for (int k = 0; k < kBlows; ++k) touch[static_cast<size_t>(k)] = static_cast<uint8_t>(bells[static_cast<size_t>(k % 12)]);
        b.sim.Bytes(300, touch);
        b.sim.Start();
        mnuRecB_Click(*b.program);
        lost = kBlows - b.program->BlowCount;
        for (int k = 1; k <= b.program->BlowCount; ++k)
            if (b.program->DingArray(k).bell != bells[static_cast<size_t>((k - 1) % 12)]) ++misplaced;
    }
    state.counters["blows_lost"] = lost;
    state.counters["blows_out_of_order"] = misplaced;
}
BENCHMARK(BM_FullTouchAtPtySpeed)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tanvo::test

BENCHMARK_MAIN();
