#pragma once
// A bell interface's byte stream for the serial fuzz targets, fed through
// the fake port as the bytes would arrive, with the port able to vanish.
//
// The input: its first byte chooses the play, the rest are the bytes the
// interface sends, one every few milliseconds; 0xFF k pauses k × 50 ms (long
// enough to end a touch at the time-out), and 0xFF 0xFF is the byte 0xFF.
//
//   bits 0-3  ms between bytes, × 20
//   bit 4     the port vanishes after the last byte (else the time-out ends it)
//   bits 5-6  single touch, continuous recording, Test a bell, Wait for pulses
//   bit 7     the port stamps bytes as they arrive
#include <cstddef>
#include <cstdint>

namespace tanvo::fuzz {

enum class Interface { MultiBell, OwnBox };

int FuzzSerialStream(const uint8_t* data, size_t size, Interface device);

}  // namespace tanvo::fuzz
