#pragma once
// The serial bell interface: probes, the COM-port search and the sensor wait.
#include <cstdint>

namespace tanvo {
struct Program;

void CheckInterfaceBox(Program& p);
void CheckCOMPorts(Program& p);
// The probe that start-up runs once the settings file is read and the port opened.
void StartupProbe(Program& p);
uint8_t WaitSensor(Program& p);
void mnuTestIface_Click(Program& p);
void mnuTestIFB_Click(Program& p);

}  // namespace tanvo
