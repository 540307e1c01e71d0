// Playing rows back (a right click's Play, "As original" at 100 %) in the
// main window on an X server of the run's own (Xvfb, Qt's xcb platform):
// eight rows of Cambridge Surprise Major as a band strikes them, each blow
// printed on the diagram as it sounds. What it costs the machine, the CPU
// time of the whole process and of its window's thread as a share of the
// playing time, and how far each sound starts from the instant a wait that
// polls the clock all the way starts it, the clock turning past the blow's
// due time (min, median, 99th percentile and max). Beside it, that polling
// wait itself (the platform's sleep taken away), the reference for both.
// A sound is started by a control that notes when the program asks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../tools/tool_core.h"
#include "analysis/fit.h"
#include "app/wiring.h"
#include "display/blue_lines.h"
#include "fake/test_program.h"
#include "forms/sound_control.h"
#include "measures.h"
#include "methods/library_builder.h"
#include "platform/clock.h"
#include "platform/qt/qt_platform.h"
#include "playback/playback.h"
#include "program/program.h"
#include "qt_bench.h"

namespace tanvo {
namespace {

constexpr int kBells = 8;
constexpr int kRows = 8;

// Notes the instant each sound is asked for, and the clock reading that came
// last before it.
class StampingSound : public forms::SoundControl {
public:
    explicit StampingSound(const uint32_t& lastReading) : lastReading_(lastReading) {}
    void SetWindow(intptr_t) override {}
    int32_t InitializeSound() override { return 0; }
    int32_t CreateStaticSound(const std::string&) override { return ++sounds_; }
    int32_t DuplicateStaticSound(int32_t) override { return ++sounds_; }
    int32_t PlayStaticSound(int32_t, int32_t) override
    {
        startedUs.push_back(platform::MonotonicMicroseconds());
        readings.push_back(lastReading_);
        return 0;
    }
    std::vector<uint64_t> startedUs;
    std::vector<uint32_t> readings;

private:
    const uint32_t& lastReading_;
    int32_t sounds_ = 0;
};

// The Qt platform, noting its last clock reading; `Polling` takes its sleep
// away, so that the waits poll the clock all the way.
template <bool Polling>
class NotingPlatform : public platform::QtPlatform {
public:
    uint32_t TimeGetTime() override { return lastReading = QtPlatform::TimeGetTime(); }
    void SleepUntil(uint32_t due) override
    {
        if (!Polling) QtPlatform::SleepUntil(due);
    }
    uint32_t lastReading = 0;
};

std::vector<tanvo_tools::Row> CambridgeRows()
{
    const std::vector<std::string> lead = ExpandNotation("-38-14-1258-36-14-58-16-78,12", kBells);
    std::vector<tanvo_tools::Row> rows(2, tanvo_tools::Rounds(kBells));
    tanvo_tools::Row row = rows.back();
    for (size_t i = 0; rows.size() < kRows; ++i) {
        row = tanvo_tools::ApplyChange(row, lead[i] == "-" ? "" : lead[i]);
        rows.push_back(row);
    }
    return rows;
}

template <bool Polling>
void BM_Playback(benchmark::State& state)
{
    test::TempFolder folder;
    NotingPlatform<Polling> platform;
    Program p{platform, Paths{folder.Path()}};
    WireForms(p);
    platform.answerMessage = [](const forms::MsgBoxRequest&) { return forms::MsgResult::OK; };
    platform.Attach(p.Form1);
    p.Form1.Show();
    const auto struck = tanvo_tools::StrikeRows(CambridgeRows());
    p.NoOfBells = kBells;
    p.BlowCount = 0;
    for (size_t r = 0; r < struck.size(); ++r)
        for (size_t q = 0; q < struck[r].size(); ++q) {
            p.RingingData(static_cast<long>(r + 1), static_cast<long>(q + 1)) = {tanvo_tools::BellSymbol(struck[r][q].bell), struck[r][q].time};
            ++p.BlowCount;
        }
    p.NoOfRows = kRows;
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.FaultThreshold = 50;
    mnuA_D_Click(p);
    auto* sound = new StampingSound(platform.lastReading);
    p.ESound1.reset(sound);
    if (!bench::WaitUntilOnScreen()) {
        state.SkipWithError("the diagram did not reach the screen");
        return;
    }

    double wall = 0, process = 0, window = 0;
    for (auto _ : state) {
        const double wall0 = bench::Seconds(CLOCK_MONOTONIC), process0 = bench::Seconds(CLOCK_PROCESS_CPUTIME_ID),
                     window0 = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
        p.Running = true;
        RingRows(p, 1);
        wall = bench::Seconds(CLOCK_MONOTONIC) - wall0;
        process = bench::Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
        window = bench::Seconds(CLOCK_THREAD_CPUTIME_ID) - window0;
    }
    if (sound->startedUs.size() != static_cast<size_t>(kRows * kBells)) {
        state.SkipWithError(("played " + std::to_string(sound->startedUs.size()) + " blows").c_str());
        return;
    }
    // A row's first blow sounds at once, at the reading that starts the row;
    // each later one is due that reading plus the gaps before it, and a wait
    // polling all the way starts it as the clock turns past that.
    std::vector<double> errorsMs;
    for (int r = 0; r < kRows; ++r) {
        const size_t first = static_cast<size_t>(r * kBells);
        uint32_t due = sound->readings[first];
        for (int k = 1; k < kBells; ++k) {
            due += static_cast<uint32_t>(p.RingingData(r + 1, k + 1).time - p.RingingData(r + 1, k).time);
            const uint64_t polled = (static_cast<uint64_t>(due) + 1) * 1000u;
            errorsMs.push_back((static_cast<double>(sound->startedUs[first + static_cast<size_t>(k)]) - static_cast<double>(polled)) / 1000.0);
        }
    }
    state.counters["process_cpu_percent"] = process / wall * 100;
    state.counters["window_thread_cpu_percent"] = window / wall * 100;
    state.counters["start_error_min_ms"] = bench::Percentile(errorsMs, 0);
    state.counters["start_error_median_ms"] = bench::Percentile(errorsMs, 0.5);
    state.counters["start_error_p99_ms"] = bench::Percentile(errorsMs, 0.99);
    state.counters["start_error_max_ms"] = bench::Percentile(errorsMs, 1);
    state.counters["blows"] = static_cast<double>(errorsMs.size());
}

void BM_PlaybackSleepingWait(benchmark::State& state) { BM_Playback<false>(state); }
void BM_PlaybackPollingWait(benchmark::State& state) { BM_Playback<true>(state); }
BENCHMARK(BM_PlaybackSleepingWait)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PlaybackPollingWait)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tanvo

int main(int argc, char** argv) { return tanvo::bench::RunOnXServer(argc, argv); }
