#pragma once
// Playing rows of the diagram back with bell sounds.
#include <cstdint>

namespace tanvo {
struct Program;

void RingRows(Program& p, int16_t fromRow);

}  // namespace tanvo
