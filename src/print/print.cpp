#include "print/print.h"

#include "app/program.h"

namespace tanvo {

void mnuPrint_Click(Program&) {}

}  // namespace tanvo
