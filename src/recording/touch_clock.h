#pragma once
// The program's millisecond clock counts from its start as a 32-bit count;
// read as a signed time it passes from 2^31 - 1 to -2^31 after 24.8 days.
// A touch that spans that crossing is kept, as a whole, on the clock read
// from 2^31: its times then run on from small negative to small positive
// values, and every interval between them holds (as the own box's 24-bit
// wrap is undone, but inside 32 bits).
#include <cstdint>

namespace tanvo {

// Whether a time as received has crossed 2^31 since the one before it: only
// the crossing makes a clock time fall by more than 2^31.
inline bool ClockCrossed(int32_t previous, int32_t received)
{
    return int64_t{previous} - received > (int64_t{1} << 31);
}

// A time moved onto the clock read from 2^31 (and back: the move is its own
// inverse).
inline int32_t AcrossTheCrossing(int32_t time)
{
    return static_cast<int32_t>(static_cast<uint32_t>(time) ^ 0x80000000u);
}

}  // namespace tanvo
