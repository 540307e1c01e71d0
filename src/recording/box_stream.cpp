#include "recording/box_stream.h"

#include <algorithm>

#include "data/ringing_data.h"
#include "recording/protocols.h"

namespace tanvo {

namespace {

constexpr int32_t kSpan = InterfaceBoxProtocol::kCounterSpan;
constexpr size_t kLength = InterfaceBoxProtocol::kMessageLength;
// How far a counter may run ahead of the program's clock between two
// messages: the line's and the adaptor's delays, and a program that took the
// bytes late where the port does not stamp them.
constexpr int64_t kSlackMs = 2000;
// The longest a message's four bytes take to arrive: 17 ms on the line, and
// the delays of a USB adaptor.
constexpr uint32_t kFrameSpanMs = 150;

int32_t Wrapped(int64_t t) { return static_cast<int32_t>(((t % kSpan) + kSpan) % kSpan); }

int32_t CounterAt(const BoxStreamState& s, size_t at)
{
    const uint8_t message[4] = {s.pending[at].byte, s.pending[at + 1].byte, s.pending[at + 2].byte, s.pending[at + 3].byte};
    return InterfaceBoxProtocol::MessageTime(message);
}

// The four bytes from `at` could be a message: a bell symbol first, and all
// four come together (a message takes 17 ms on the line; one that gathers a
// byte of the next blow's message is out of step).
// A byte that came with them must start the next message: one that does
// not shows a byte too many inside these four.
bool FrameAt(const BoxStreamState& s, size_t at)
{
    const auto together = [&](size_t from, size_t to) {
        return static_cast<uint32_t>(s.pending[to].arrival - s.pending[from].arrival) <= kFrameSpanMs;
    };
    const auto bell = [&](size_t i) { return BellNumber(static_cast<char>(s.pending[i].byte)) != 0; };
    const size_t last = at + kLength - 1;
    if (!bell(at) || !together(at, last)) return false;
    return last + 1 >= s.pending.size() || !together(last, last + 1) || bell(last + 1);
}

// Whether a counter read at `arrival` continues one read at `sinceArrival`:
// it has moved on, by about as much as the program's clock.
bool Continues(int32_t since, uint32_t sinceArrival, int32_t counter, uint32_t arrival)
{
    const int64_t moved = Wrapped(int64_t{counter} - since);
    const int64_t elapsed = std::max<int64_t>(0, static_cast<int32_t>(arrival - sinceArrival));
    return moved <= elapsed + kSlackMs && moved + kSlackMs >= elapsed;
}

bool ContinuesLine(const BoxStreamState& s, size_t at)
{
    return Continues(s.lastCounter, s.lastArrival, CounterAt(s, at), s.pending[at].arrival);
}

void Drop(BoxStreamState& s, size_t n)
{
    n = std::min(n, s.pending.size());
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(n));
    s.dropped += static_cast<int32_t>(n);
}

// Takes the message at the front. A new line (a restarted counter, or one
// that was never right) runs on from the last blow's time by the clock.
BoxBlow Accept(BoxStreamState& s, bool newLine)
{
    const int32_t counter = CounterAt(s, 0);
    const uint32_t arrival = s.pending[0].arrival;
    const char symbol = static_cast<char>(s.pending[0].byte);
    if (newLine && s.anchored) {
        const int64_t elapsed = std::max<int64_t>(0, static_cast<int32_t>(arrival - s.lastArrival));
        s.offset = Wrapped(int64_t{s.lastTime} + elapsed - counter);
    }
    s.anchored = true;
    s.lastCounter = counter;
    s.lastArrival = arrival;
    s.lastTime = Wrapped(int64_t{counter} + s.offset);
    s.pending.erase(s.pending.begin(), s.pending.begin() + kLength);
    return {symbol, s.lastTime};
}

}  // namespace

void PushBoxBytes(BoxStreamState& s, const std::vector<uint8_t>& bytes, const std::vector<uint32_t>& arrivals,
                  uint32_t unstamped)
{
    for (size_t i = 0; i < bytes.size(); ++i) s.pending.push_back({bytes[i], i < arrivals.size() ? arrivals[i] : unstamped});
}

void ResetBoxStream(BoxStreamState& s) { s = BoxStreamState{}; }

BoxTake TakeBoxBlow(BoxStreamState& s, bool final)
{
    for (;;) {
        const size_t n = s.pending.size();
        if (n < kLength) {
            if (!final) return {std::nullopt, n == 0 ? 0 : kLength - n};
            Drop(s, n);
            return {};
        }
        if (!FrameAt(s, 0)) {
            Drop(s, 1);
            continue;
        }
        if (s.anchored && ContinuesLine(s, 0)) return {Accept(s, false), 0};
        // This message leaves the line (or there is none yet). A byte too
        // many before the message that continues it is dropped at once.
        if (s.anchored) {
            for (size_t k = 1; k < kLength && k + kLength <= n; ++k) {
                if (FrameAt(s, k) && ContinuesLine(s, k)) {
                    Drop(s, k);
                    return {Accept(s, false), 0};
                }
            }
        }
        // Otherwise the message after it decides: it starts a line (the
        // first of the recording, or the box's counter restarted) when the
        // next continues it.
        if (n >= 2 * kLength) {
            if (FrameAt(s, kLength) &&
                Continues(CounterAt(s, 0), s.pending[0].arrival, CounterAt(s, kLength), s.pending[kLength].arrival))
                return {Accept(s, true), 0};
            Drop(s, 1);
            continue;
        }
        if (!final) return {std::nullopt, 2 * kLength - n};
        // Nothing follows soon. The box sends whole messages, so the stream
        // ends at the end of one: bytes left over put this one out of step.
        if (n % kLength != 0) {
            Drop(s, 1);
            continue;
        }
        return {Accept(s, true), 0};
    }
}

}  // namespace tanvo
