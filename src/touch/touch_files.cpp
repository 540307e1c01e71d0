/*
 * Four functions that take the Program and have empty bodies.
 */
#include "touch/touch_files.h"

#include "program/program.h"

namespace tanvo {

void LoadTouchInfo(Program&) {}
void SaveTouchInfo(Program&) {}
void mnuLoadTouch_Click(Program&) {}
void mnuSaveTouch_Click(Program&) {}

}  // namespace tanvo
