#include "files/lowndes_abel.h"

#include "app/program.h"

namespace tanvo {

void mnuOpenL_Click(Program&) {}
void mnuOpenAbel_Click(Program&) {}
void mnuExpLowndes_Click(Program&) {}

}  // namespace tanvo
