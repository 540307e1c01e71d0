#include "display/diagram_input.h"

#include "app/program.h"

namespace tanvo {

void Form_KeyDown(Program& p, int16_t& keyCode, int16_t)
{
    // Escape stops every running loop.
    if (keyCode == 27) p.Running = false;
}
void Picture1_MouseDown(Program&, int, int, float, float) {}
void Picture1_DblClick(Program&) {}

}  // namespace tanvo
