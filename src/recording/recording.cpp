#include "recording/recording.h"

#include "app/program.h"

namespace tanvo {

void mnuRecC_Click(Program&) {}
void mnuRecB_Click(Program&) {}
void mnuRecK_Click(Program&) {}

}  // namespace tanvo
