// A device that runs away on the serial line (a fault that sent 195 MB in
// 20 s) while the program does not poll: the memory the port's input queue
// takes, against an idle open port beside it. The queue is bounded; the
// excess is dropped and counted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/termios_serial_port.h"

namespace {

// The process's resident memory now, in MB.
double ResidentMb()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Opens the port on a fresh pseudo-terminal; the master is the device.
struct Line {
    Line()
    {
        char name[256] = {};
        int slave = -1;
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        ::close(slave);
        port.SetPortName(name);
        port.Open();
    }
    ~Line()
    {
        port.Close();
        if (master >= 0) ::close(master);
    }
    tanvo::platform::TermiosSerialPort port;
    int master = -1;
};

void Flood(benchmark::State& state, size_t megabytes)
{
    for (auto _ : state) {
        const double before = ResidentMb();
        Line line;
        std::vector<uint8_t> chunk(64 * 1024, '5');
        size_t sent = 0;
        while (sent < megabytes * 1024 * 1024) {
            const ssize_t n = ::write(line.master, chunk.data(), chunk.size());
            if (n > 0) sent += static_cast<size_t>(n);
            else std::this_thread::yield();
        }
        // Until the port's reader has taken it all (kept or dropped).
        int64_t dropped = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (static_cast<size_t>(line.port.InBufferCount()) + static_cast<size_t>(dropped) < sent &&
               std::chrono::steady_clock::now() < deadline) {
            dropped += line.port.TakeOverrun();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.counters["sent_MB"] = static_cast<double>(sent) / (1024.0 * 1024.0);
        state.counters["queued_bytes"] = line.port.InBufferCount();
        state.counters["dropped_MB"] = static_cast<double>(dropped) / (1024.0 * 1024.0);
        state.counters["memory_growth_MB"] = ResidentMb() - before;
    }
}

// Baseline: an open port that nothing is sent to.
void BM_IdlePort(benchmark::State& state) { Flood(state, 0); }
BENCHMARK(BM_IdlePort)->Iterations(1)->Unit(benchmark::kMillisecond);

// A runaway device: 256 MB without a poll.
void BM_RunawayDevice(benchmark::State& state) { Flood(state, 256); }
BENCHMARK(BM_RunawayDevice)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
