#pragma once
// What the timing benchmarks share: clocks read in seconds, a percentile of
// the delays they took, and the spread of their runs as counters.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace tanvo::bench {

// The clock (CLOCK_MONOTONIC, or the CPU time of the process or the thread)
// in seconds.
inline double Seconds(clockid_t clock)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds on the steady clock since `start`.
inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The value a fraction q of the way up the sorted values (0 the least, 1
// the most), 0 when there are none.
inline double Percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

// The least, the median and the most of the runs' times (in seconds), as
// counters in `unit`: `<what>min_ms`, `<what>median_ms` and `<what>max_ms`
// for milliseconds.
inline void CountSpread(benchmark::State& state, const std::string& what, const std::vector<double>& seconds,
                        benchmark::TimeUnit unit = benchmark::kMillisecond)
{
    double scale = 1e3;
    std::string suffix = "_ms";
    switch (unit) {
    case benchmark::kNanosecond:
        scale = 1e9;
        suffix = "_ns";
        break;
    case benchmark::kMicrosecond:
        scale = 1e6;
        suffix = "_us";
        break;
    case benchmark::kSecond:
        scale = 1;
        suffix = "_s";
        break;
    default: break;
    }
    state.counters[what + "min" + suffix] = Percentile(seconds, 0) * scale;
    state.counters[what + "median" + suffix] = Percentile(seconds, 0.5) * scale;
    state.counters[what + "max" + suffix] = Percentile(seconds, 1) * scale;
}

}  // namespace tanvo::bench
