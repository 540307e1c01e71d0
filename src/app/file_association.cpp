#include "app/file_association.h"

#include "app/program.h"

namespace tanvo {

void mnuSetFileAss_Click(Program&) {}

}  // namespace tanvo
