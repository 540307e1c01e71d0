#pragma once
// The program's millisecond clock: monotonic, counted from the program's start,
// wrapping as a 32-bit count.
// The platform's TimeGetTime and the serial port's arrival stamps share it.
#include <cstdint>

namespace tanvo::platform {

uint32_t MonotonicMilliseconds();

}  // namespace tanvo::platform
