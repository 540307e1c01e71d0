// Blow times from the Multi Bell Interface over a pseudo-terminal while the
// window is busy: each byte's stamp against the time it was sent, with the
// port's arrival stamps and, for contrast, with the clock read when the
// program takes the byte. Then a touch of 72,012 blows sent as fast as the
// pty carries them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "analysis/fit.h"
#include "app/wiring.h"
#include "display/blue_lines.h"
#include "fake/test_program.h"
#include "platform/clock.h"
#include "platform/serial/qt_serial_port.h"
#include "recording/recording.h"
#include "sim/simulated_interface.h"

namespace tanvo::test {
namespace {

class RealClockPlatform : public FakePlatform {
public:
    uint32_t TimeGetTime() override { return platform::MonotonicMilliseconds(); }
};

// The port without its arrival stamps: the program falls back on its clock.
class UnstampedPort : public forms::SerialPort {
public:
    explicit UnstampedPort(std::unique_ptr<forms::SerialPort> port) : port_(std::move(port)) {}
    void SetPortName(const std::string& text) override { port_->SetPortName(text); }
    const std::string& PortName() const override { return port_->PortName(); }
    bool IsOpen() const override { return port_->IsOpen(); }
    void Open() override { port_->Open(); }
    void Close() override { port_->Close(); }
    int InBufferCount() override { return port_->InBufferCount(); }
    void ClearInput() override { port_->ClearInput(); }
    void SetInputLen(int n) override { port_->SetInputLen(n); }
    int InputLen() const override { return port_->InputLen(); }
    std::vector<uint8_t> Input() override { return port_->Input(); }
    void Output(uint8_t byte) override { port_->Output(byte); }

private:
    std::unique_ptr<forms::SerialPort> port_;
};

// A program whose diagram holds 500 rows of 8 bells, redrawn at every yield
// of the recording, and a fixed 15 ms of other work as a slow window would.
struct Bench {
    explicit Bench(bool stamps) : sim(SimulatedInterface::Kind::Mbi)
    {
        program = std::make_unique<Program>(platform, Paths{folder.Path()});
        viewer = std::make_unique<Program>(viewerPlatform, Paths{folder.Path()});
        WireForms(*program);
        WireForms(*viewer);
        FillViewer();
        std::unique_ptr<forms::SerialPort> port = platform::MakeSerialPort();
        if (!port) return;
        program->MSComm1 = stamps ? std::move(port) : std::make_unique<UnstampedPort>(std::move(port));
        program->MSComm1->SetPortName(sim.PortText());
        program->MSComm1->Open();
        program->TimeOutMs = 1500;
        program->SettingsDialog.chkMBI.SetTicked(true);
    }
    bool Ready() const { return program->MSComm1 && program->MSComm1->IsOpen(); }
    void FillViewer()
    {
        Program& v = *viewer;
        v.NoOfBells = 8;
        int32_t t = 1000;
        for (int r = 1; r <= 500; ++r)
            for (int q = 1; q <= 8; ++q, t += 220) v.RingingData(r, q) = {static_cast<char>('0' + q), t + (r * q) % 37};
        v.NoOfRows = 500;
        v.SettingsDialog.optAB.SetValue(true);
        RunChosenFit(v);
        v.DataReady = true;
    }
    void BusyWindow(int ms)
    {
        platform.onDoEvents = [this, ms] {
            // The blow list as the recording fills it: after the touch the
            // statistics sort the rows and refill the list from them.
            Program& p = *program;
            while (p.Recording && stamps.size() < static_cast<size_t>(kDingArraySize) &&
                   !p.DingArray(static_cast<long>(stamps.size()) + 1).Empty())
                stamps.push_back(p.DingArray(static_cast<long>(stamps.size()) + 1).time);
            DrawBlueLines(*viewer);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (std::chrono::steady_clock::now() < until) {
            }
        };
    }

    SimulatedInterface sim;
    RealClockPlatform platform;
    FakePlatform viewerPlatform;
    TempFolder folder;
    std::unique_ptr<Program> program;
    std::unique_ptr<Program> viewer;
    std::vector<int32_t> stamps;
};

double Percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void StampAgainstSendTime(benchmark::State& state, bool stamps)
{
    // Faster than any band (12 bells take 200 ms a blow), so the busy window
    // falls behind now and then.
    constexpr int kBlows = 400;
    std::vector<double> lags;
    for (auto _ : state) {
        Bench b(stamps);
        if (!b.Ready()) {
            state.SkipWithError("no serial-port control on this build");
            return;
        }
        for (int k = 0; k < kBlows; ++k) b.sim.Blow(300 + static_cast<uint32_t>(k) * 40 + (k * 7) % 3, "12345678"[k % 8]);
        b.BusyWindow(15);
        b.sim.Start();
        mnuRecB_Click(*b.program);
        const std::vector<uint32_t> sent = b.sim.SendTimes();
        if (b.program->BlowCount != kBlows || b.stamps.size() != static_cast<size_t>(kBlows) ||
            sent.size() != static_cast<size_t>(kBlows)) {
            state.SkipWithError("blows lost");
            return;
        }
        for (size_t k = 0; k < static_cast<size_t>(kBlows); ++k)
            lags.push_back(static_cast<double>(b.stamps[k] - static_cast<int32_t>(sent[k])));
    }
    state.counters["median_ms"] = Percentile(lags, 0.5);
    state.counters["p99_ms"] = Percentile(lags, 0.99);
    state.counters["max_ms"] = Percentile(lags, 1.0);
    state.counters["min_ms"] = Percentile(lags, 0.0);
}

void BM_MbiStampWithArrivalStamps(benchmark::State& state) { StampAgainstSendTime(state, true); }
void BM_MbiStampWithClockWhenTaken(benchmark::State& state) { StampAgainstSendTime(state, false); }
BENCHMARK(BM_MbiStampWithArrivalStamps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MbiStampWithClockWhenTaken)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FullTouchAtPtySpeed(benchmark::State& state)
{
    constexpr int kBlows = kDingArraySize;
    int lost = 0;
    int misplaced = 0;
    for (auto _ : state) {
        Bench b(true);
        if (!b.Ready()) {
            state.SkipWithError("no serial-port control on this build");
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
