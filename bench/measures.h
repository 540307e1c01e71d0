#pragma once
// What the timing benchmarks share: a clock read in seconds, and a
// percentile of the delays they took.
#include <time.h>

#include <algorithm>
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

}  // namespace tanvo::bench
