// How long a bell takes from the trigger to its first sample at the sound
// server: a PulseAudio server of the benchmark's own with a null sink, whose
// monitor is read as it plays. 40 triggers, median and 90th percentile, for
// the program's sound control and, beside it, for a bare stream of the same
// format (a 5 ms buffer written straight from a tight loop), the least this
// server and Qt's sink allow. Skips when PulseAudio cannot run here.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "measures.h"
#include "platform/pulse_server.h"
#include "platform/realtime.h"
#include "platform/sound/audio_output.h"
#include "platform/sound/mixer_sound_control.h"

namespace {

using Clock = std::chrono::steady_clock;
using tanvo::bench::Percentile;
using tanvo::bench::Seconds;
using tanvo::test::PulseServer;

constexpr int kRate = 48000;
constexpr int kTriggers = 40;
// A burst's first sample is already loud, so its onset is its first sample;
// every sample of it is loud, so a gap in it is the stream running dry.
constexpr int kBurstMs = 60;
constexpr size_t kBurstFrames = kRate * kBurstMs / 1000;
constexpr int16_t kLoud = 3000;
constexpr float kBurstLevel = 0.6f;

// The square wave of a burst at the given frame.
float Burst(size_t frame) { return (frame / 24) % 2 == 0 ? kBurstLevel : -kBurstLevel; }

std::vector<uint8_t> BurstWav()
{
    const uint32_t frames = kBurstFrames;
    std::vector<uint8_t> b;
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(36 + frames * 2, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) put(static_cast<uint16_t>(static_cast<int16_t>(Burst(i) * 32767)), 2);
    return b;
}

// The sink's monitor, read through parec as it plays: the clock time of
// every onset of sound after a quiet spell.
class Monitor {
public:
    explicit Monitor(const PulseServer& pulse, const std::string& sink)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        read_ = fds[0];
        // The child opens the pipe's write end by its path, before it runs
        // parec; a time limit ends parec should this process die first.
        const std::string writeEnd = "/proc/self/fd/" + std::to_string(fds[1]);
        pid_ = pulse.Spawn({"timeout", "120", "parec", "-d", sink + ".monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=1",
                            "--latency-msec=1"},
                           writeEnd);
        ::close(fds[1]);
        if (pid_ > 0) thread_ = std::thread([this] { Run(); });
    }
    ~Monitor()
    {
        PulseServer::Stop(pid_);
        if (thread_.joinable()) thread_.join();
        if (read_ >= 0) ::close(read_);
    }

    // Whether the monitor delivers sound within a few seconds.
    bool WaitRunning()
    {
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            if (frames_ > kRate / 10) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::vector<Clock::time_point> Onsets()
    {
        std::lock_guard lock(mutex_);
        return onsets_;
    }
    // Bursts with a quiet sample within their length.
    int Broken() const { return broken_; }

private:
    void Run()
    {
        std::vector<int16_t> buffer(4096);
        size_t quiet = 0;
        size_t loud = kBurstFrames;  // loud samples since the last onset
        for (;;) {
            const ssize_t n = ::read(read_, buffer.data(), buffer.size() * sizeof(int16_t));
            if (n <= 0) return;
            const Clock::time_point arrived = Clock::now();
            const size_t samples = static_cast<size_t>(n) / sizeof(int16_t);
            for (size_t i = 0; i < samples; ++i) {
                if (std::abs(buffer[i]) < kLoud) {
                    if (quiet == 0 && loud < kBurstFrames) ++broken_;
                    loud = kBurstFrames;
                    ++quiet;
                    continue;
                }
                ++loud;
                if (quiet > kRate / 50) {
                    loud = 1;
                    // The sample was heard as many frames before the read as
                    // follow it in this chunk.
                    const auto after = std::chrono::microseconds((samples - i) * 1000000 / kRate);
                    std::lock_guard lock(mutex_);
                    onsets_.push_back(arrived - after);
                }
                quiet = 0;
            }
            frames_ += samples;
        }
    }

    int read_ = -1;
    pid_t pid_ = -1;
    std::thread thread_;
    std::atomic<size_t> frames_{0};
    std::atomic<int> broken_{0};
    std::mutex mutex_;
    std::vector<Clock::time_point> onsets_;
};

// Triggers at uneven times and each trigger's delay to the onset that
// follows it; a trigger without one counts as lost.
template <typename Trigger>
void Measure(benchmark::State& state, Monitor& monitor, Trigger trigger)
{
    const int brokenAtStart = monitor.Broken();
    std::mt19937 random(40);
    std::uniform_int_distribution<int> spread(0, 9999);
    std::vector<Clock::time_point> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200000 + spread(random)));
        triggers.push_back(Clock::now());
        trigger();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<Clock::time_point> onsets = monitor.Onsets();
    state.counters["broken_bursts"] = monitor.Broken() - brokenAtStart;
    std::vector<double> delays;
    int lost = 0;
    for (const Clock::time_point t : triggers) {
        auto it = std::lower_bound(onsets.begin(), onsets.end(), t);
        if (it == onsets.end() || *it - t > std::chrono::milliseconds(140)) {
            ++lost;
            continue;
        }
        delays.push_back(std::chrono::duration<double, std::milli>(*it - t).count());
    }
    state.counters["median_ms"] = Percentile(delays, 0.5);
    state.counters["p90_ms"] = Percentile(delays, 0.9);
    state.counters["max_ms"] = Percentile(delays, 1.0);
    state.counters["lost"] = lost;
}

// One server for the whole run: Qt's audio keeps its first connection.
struct Server {
    Server() : pulse("tanvo_bench"), monitor(pulse, "tanvo_bench")
    {
        ::setenv("PULSE_SERVER", pulse.Server().c_str(), 1);
        running = pulse.Ready() && monitor.WaitRunning();
    }
    PulseServer pulse;
    Monitor monitor;
    bool running = false;
};

std::unique_ptr<Server> theServer;

Server& TheServer()
{
    if (!theServer) theServer = std::make_unique<Server>();
    return *theServer;
}

void BM_SoundControlTriggerToSink(benchmark::State& state)
{
    for (auto _ : state) {
        Server& server = TheServer();
        if (!server.running) {
            state.SkipWithError("PulseAudio with a null sink's monitor cannot run here");
            return;
        }
        // What the monitor's reader costs on its own.
        const double before = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        state.counters["monitor_cpu_percent"] = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - before) / 3 * 100;
        auto sound = tanvo::platform::MakeSoundControl();
        try {
            sound->InitializeSound();
        } catch (const core::RuntimeError&) {
            state.SkipWithError("Qt does not see the PulseAudio server");
            return;
        }
        const std::string path = server.pulse.Dir() + "/burst.wav";
        const std::vector<uint8_t> wav = BurstWav();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        const int32_t bell = sound->CreateStaticSound(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Measure(state, server.monitor, [&] { sound->PlayStaticSound(bell, 0); });
        // The output runs all the time the program does: what it costs with
        // nothing to play, the monitor's reader included.
        const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        bool granted = false;
        std::thread([&] { granted = tanvo::platform::RequestRealTimePriority(tanvo::platform::kSoundPumpPriority); }).join();
        state.counters["realtime_pump"] = granted;
        state.counters["idle_cpu_percent"] = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / 3 * 100;
    }
}
BENCHMARK(BM_SoundControlTriggerToSink)->Iterations(1)->Unit(benchmark::kSecond);

// A Qt sink of the program's format with a 5 ms buffer, written from a loop
// that looks every millisecond; a trigger makes its next write a burst.
void BM_BareStreamTriggerToSink(benchmark::State& state)
{
    for (auto _ : state) {
        Server& server = TheServer();
        if (!server.running) {
            state.SkipWithError("PulseAudio with a null sink's monitor cannot run here");
            return;
        }
        const auto output = tanvo::platform::OpenDefaultAudioOutput();
        if (!output) {
            state.SkipWithError("Qt does not see the PulseAudio server");
            return;
        }
        const QAudioFormat format = output->Format();
        std::atomic<bool> stop{false}, triggered{false}, started{false};
        std::unique_ptr<QThread> writer(QThread::create([&] {
            QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
            sink.setBufferSize(format.bytesForDuration(5000));
            QIODevice* io = sink.start();
            started = io != nullptr;
            size_t burstFrame = SIZE_MAX;
            std::vector<char> bytes;
            while (io && !stop) {
                if (triggered.exchange(false)) burstFrame = 0;
                const qsizetype free = sink.bytesFree() / format.bytesPerFrame() * format.bytesPerFrame();
                if (free > 0) {
                    bytes.assign(static_cast<size_t>(free), 0);
                    for (qsizetype f = 0; f < free / format.bytesPerFrame() && burstFrame < kBurstFrames; ++f, ++burstFrame) {
                        const float v = Burst(burstFrame);
                        for (int c = 0; c < format.channelCount(); ++c) {
                            char* to = bytes.data() + f * format.bytesPerFrame() + c * format.bytesPerSample();
                            if (format.sampleFormat() == QAudioFormat::Float) {
                                std::memcpy(to, &v, sizeof v);
                            } else if (format.sampleFormat() == QAudioFormat::Int32) {
                                const auto s = static_cast<int32_t>(v * 2147483647.0);
                                std::memcpy(to, &s, sizeof s);
                            } else {
                                const auto s = static_cast<int16_t>(v * 32767);
                                std::memcpy(to, &s, sizeof s);
                            }
                        }
                    }
                    io->write(bytes.data(), free);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sink.stop();
        }));
        writer->start();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!started) {
            stop = true;
            writer->wait();
            state.SkipWithError("the bare stream would not start");
            return;
        }
        Measure(state, server.monitor, [&] { triggered = true; });
        stop = true;
        writer->wait();
        state.counters["rate"] = format.sampleRate();
        state.counters["channels"] = format.channelCount();
    }
}
BENCHMARK(BM_BareStreamTriggerToSink)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Qt's audio and libpulse do not part cleanly at exit from a server that
    // is going away: stop the server and leave at once.
    std::fflush(nullptr);
    theServer.reset();
    std::_Exit(0);
}
