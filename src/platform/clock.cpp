#include "platform/clock.h"

#include <time.h>

namespace tanvo::platform {

namespace {

uint64_t SinceBootMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

// Counted from the program's start, not the machine's: a 32-bit count read
// as a signed time passes 2^31 after 24.8 days, which a laptop left running
// reaches while the program has just been started. The start is on a whole
// millisecond, so that both counts tick together.
const uint64_t kProgramStartUs = SinceBootMicros() / 1000u * 1000u;

}  // namespace

uint64_t MonotonicMicroseconds() { return SinceBootMicros() - kProgramStartUs; }

uint32_t MonotonicMilliseconds() { return MillisecondsOf(MonotonicMicroseconds()); }

}  // namespace tanvo::platform
