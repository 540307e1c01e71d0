#include "platform/clock.h"

#include <errno.h>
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

void SleepUntilMilliseconds(uint32_t due)
{
    const uint64_t now = MonotonicMicroseconds();
    const int32_t ahead = static_cast<int32_t>(due - MillisecondsOf(now));
    if (ahead <= 0) return;
    // The instant the count turns to `due`, on the machine's clock: an
    // absolute time is not put back by the time taken to get here.
    const uint64_t at = kProgramStartUs + (now / 1000u + static_cast<uint64_t>(ahead)) * 1000u;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(at / 1000000u);
    ts.tv_nsec = static_cast<long>(at % 1000000u) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace tanvo::platform
