#include "platform/clock.h"

#include <time.h>

namespace tanvo::platform {

namespace {

uint64_t SinceBoot()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Counted from the program's start, not the machine's: a 32-bit count read
// as a signed time passes 2^31 after 24.8 days, which a laptop left running
// reaches while the program has just been started.
const uint64_t kProgramStart = SinceBoot();

}  // namespace

uint32_t MonotonicMilliseconds() { return static_cast<uint32_t>(SinceBoot() - kProgramStart); }

}  // namespace tanvo::platform
