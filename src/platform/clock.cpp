#include "platform/clock.h"

#include <time.h>

namespace tanvo::platform {

uint64_t MonotonicMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

uint32_t MonotonicMilliseconds() { return MillisecondsOf(MonotonicMicroseconds()); }

}  // namespace tanvo::platform
