#pragma once
// A bell interface's byte stream for the serial fuzz targets, fed through
// the fake port as the bytes would arrive, with the port able to vanish and
// the window able to be held up (a long repaint, a slow disk) once.
//
// The input:
//
//   byte 0    the play:
//     bits 0-3  ms between bytes, × 20 (in a clean touch: the bells, 4 + n mod 9)
//     bit 4     the port vanishes after the last byte (else the time-out ends it)
//     bits 5-6  single touch, continuous recording, Test a bell, Wait for pulses
//     bit 7     the port stamps bytes as they arrive
//   byte 1    the busy window:
//     bits 0-6  how long the window is held up, × 50 ms (0: never)
//     bit 7     the rest is a clean touch (below), not the bytes themselves
//   bytes 2-3 where: the window is held up once byte (or blow) number n of
//             the stream has arrived, n little-endian, from 0
//   the rest  the stream.
//
// A stream of bytes: one every few milliseconds; 0xFF k pauses k × 50 ms
// (long enough to end a touch at the time-out), and 0xFF 0xFF is the byte
// 0xFF.
//
// A clean touch: rounds on the play's bells, as the interface sends them at
// the line's pace (a byte each 4 ms). Its first byte's bit 4 starts the own
// box's counter a second before its wrap; each further byte is a blow, c × 4
// + 20 ms after the one before. A single touch of one must keep every blow
// in its rows (the own box's where the port stamps, as the program's own
// does), and where the port stamps, at the interval it was rung. The blows
// sent and kept in these are counted over the run and said at its end.
#include <cstddef>
#include <cstdint>

namespace tanvo::fuzz {

enum class Interface { MultiBell, OwnBox };

int FuzzSerialStream(const uint8_t* data, size_t size, Interface device);

}  // namespace tanvo::fuzz
