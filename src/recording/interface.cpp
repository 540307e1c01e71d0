#include "recording/interface.h"

#include "app/program.h"

namespace tanvo {

void CheckInterfaceBox(Program&) {}
void CheckCOMPorts(Program&) {}
void StartupProbe(Program&) {}
uint8_t WaitSensor(Program&) { return 0; }
void mnuTestIface_Click(Program&) {}
void mnuTestIFB_Click(Program&) {}

}  // namespace tanvo
