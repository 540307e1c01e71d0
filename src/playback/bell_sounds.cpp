#include "playback/bell_sounds.h"

#include "app/program.h"

namespace tanvo {

void Timer1_Timer(Program&, int) {}

}  // namespace tanvo
