#pragma once
// Keys and mouse clicks on the diagram.
#include <cstdint>

namespace tanvo {
struct Program;

void Form_KeyDown(Program& p, int16_t& keyCode, int16_t shift);
void Picture1_MouseDown(Program& p, int button, int shift, float x, float y);
void Picture1_DblClick(Program& p);

}  // namespace tanvo
