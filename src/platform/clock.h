#pragma once
// The program's millisecond clock: monotonic, counted from the program's start,
// wrapping as a 32-bit count.
// The platform's TimeGetTime and the serial port's arrival stamps share it.
#include <cstdint>

namespace tanvo::platform {

uint32_t MonotonicMilliseconds();
// The same clock in microseconds, not wrapping: its milliseconds are
// MonotonicMilliseconds().
uint64_t MonotonicMicroseconds();
// Sleeps until MonotonicMilliseconds() reads `due` (compared across the
// wrap); returns at once when it already does.
void SleepUntilMilliseconds(uint32_t due);
// The millisecond count of a microsecond reading.
inline uint32_t MillisecondsOf(uint64_t micros) { return static_cast<uint32_t>(micros / 1000u); }

}  // namespace tanvo::platform
