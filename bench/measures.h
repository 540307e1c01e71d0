#pragma once
// What the timing benchmarks share: a clock read in seconds, a percentile
// of the delays they took, and the spread of their runs as counters.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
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

// The value a fraction q of the way up the sorted values (0 the least, 1
// the most), 0 when there are none.
inline double Percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

// The least, the median and the most of the runs' times (in seconds), as
// counters in milliseconds: `<what>min_ms`, `<what>median_ms`, `<what>max_ms`.
inline void CountSpread(benchmark::State& state, const std::string& what, const std::vector<double>& seconds)
{
    state.counters[what + "min_ms"] = Percentile(seconds, 0) * 1e3;
    state.counters[what + "median_ms"] = Percentile(seconds, 0.5) * 1e3;
    state.counters[what + "max_ms"] = Percentile(seconds, 1) * 1e3;
}

}  // namespace tanvo::bench
