#pragma once
// The two serial protocols of the bell interfaces, at 2400 baud 8N1.
//
// Multi Bell Interface: probe 0xFD is answered with 0xFD within 50 ms; each
// blow is one byte, the bell symbol, which the program stamps on arrival.
//
// The own interface box: answers the Multi Bell Interface probe like one,
// answers its own probe with its identification within 50 ms, and sends each
// blow as four bytes: the bell symbol, then its 24-bit millisecond counter,
// most significant byte first.
#include <cstdint>

namespace tanvo {

struct MbiProtocol {
    static constexpr uint8_t kProbe = 0xFD;
    static constexpr uint8_t kReply = 0xFD;
    static constexpr int kMessageLength = 1;
};

struct InterfaceBoxProtocol {
    // Neither byte is a bell symbol, so a stray one is never taken for a blow.
    static constexpr uint8_t kProbe = 0xFE;
    static constexpr uint8_t kIdentification = 0xEF;
    static constexpr int kMessageLength = 4;
    static constexpr int32_t kCounterSpan = 1 << 24;  // the counter wraps here

    // A drop from near the counter's top to near its bottom is one wrap: the
    // times from there on are counted on from kCounterSpan.
    static bool Wrapped(int32_t previous, int32_t received)
    {
        constexpr int64_t kNearTheTop = 16770000;
        return previous > kNearTheTop && int64_t{previous} - received > kNearTheTop;
    }

    // Time of a blow message (bytes 1 to 3 of the four).
    static int32_t MessageTime(const uint8_t* message)
    {
        return (int32_t{message[1]} << 16) | (int32_t{message[2]} << 8) | int32_t{message[3]};
    }
};

// The probes wait this long for their one-byte answer.
constexpr uint32_t kProbeWaitMs = 50;

}  // namespace tanvo
