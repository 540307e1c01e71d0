#include "data/editing.h"

#include "app/program.h"

namespace tanvo {

void mnuCheckMissing_Click(Program&) {}
void mnuCheckDouble_Click(Program&) {}
void mnuDelete_Click(Program&) {}
void mnuDeleteTo_Click(Program&) {}

}  // namespace tanvo
