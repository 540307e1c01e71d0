#pragma once
// Blows out of the own interface box's byte stream. A message is four bytes
// (a bell symbol and the box's 24-bit millisecond counter); a stray, lost or
// doubled byte would put every later message out of step. A message is taken
// where its first byte is a bell symbol and its counter continues the blow
// before it (the counter moves on no more than the program's clock has,
// give or take the line's delays); failing that, where the message after it
// continues it (the box's counter has restarted). Otherwise one byte is
// dropped and the frame looked for from the next.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "program/recording_state.h"

namespace tanvo {

struct BoxBlow {
    char symbol;
    // The counter as received, or run on past a restart of the box's counter
    // (0 to 2^24 - 1 either way: the recording undoes the 24-bit wrap).
    int32_t time;
};

struct BoxTake {
    std::optional<BoxBlow> blow;
    // Without a blow: how many more bytes would let it decide (0 when no
    // byte is left).
    size_t needed = 0;
};

// The stream decides best with this many bytes in hand: two messages and
// the byte after them.
constexpr size_t kBoxLookahead = 9;

// Appends bytes taken from the port, each with the time it arrived there;
// bytes the port did not stamp take `unstamped`, the time they were taken.
void PushBoxBytes(BoxStreamState& s, const std::vector<uint8_t>& bytes, const std::vector<uint32_t>& arrivals,
                  uint32_t unstamped);
// The next blow the pending bytes hold. With `final`, no more bytes are
// coming soon: what is there is decided on, bytes that make no message are
// dropped.
BoxTake TakeBoxBlow(BoxStreamState& s, bool final);
// Forgets the stream: after a flush of the port, before a recording.
void ResetBoxStream(BoxStreamState& s);

}  // namespace tanvo
