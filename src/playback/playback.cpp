#include "playback/playback.h"

#include "app/program.h"

namespace tanvo {

void RingRows(Program&, int16_t) {}

}  // namespace tanvo
