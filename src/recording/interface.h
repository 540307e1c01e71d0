#pragma once
// The serial bell interface: probes, the COM-port search and the sensor wait.
#include <cstdint>
#include <optional>
#include <string>

namespace tanvo {
struct Program;

void CheckInterfaceBox(Program& p);
void CheckCOMPorts(Program& p);
// The probe that start-up runs once the settings file is read and the port opened.
void StartupProbe(Program& p);
uint8_t WaitSensor(Program& p);
void mnuTestIface_Click(Program& p);
void mnuTestIFB_Click(Program& p);

// Says once, at the end of a recording or test, what input was dropped since
// the interface check: bytes of the own box's line that made no message,
// and bytes beyond the port's queue.
void ReportDroppedInput(Program& p);

// Sends one probe byte on the open port, waits 50 ms without yielding and
// takes one byte: the reply, or nothing when the device stayed silent.
std::optional<uint8_t> Probe(Program& p, uint8_t byte);
// The port as messages name it after "COM": "COM3" or "/dev/ttyUSB0" as its
// text shows it.
std::string PortLabel(const std::string& portText);

}  // namespace tanvo
