#pragma once
// The serial-port control and the system's list of serial ports.
#include <memory>
#include <string>
#include <vector>

#include "forms/serial_port.h"

namespace tanvo::platform {

// A port on the POSIX terminal interface (see termios_serial_port.h).
std::unique_ptr<forms::SerialPort> MakeSerialPort();
// The serial ports the system lists, as port texts ("COM1" for /dev/ttyS0,
// else the device path).
std::vector<std::string> ListSerialPorts();
// Whether the device of a port text exists.
bool SerialPortPresent(const std::string& portText);
// The port text of a device path: "COM<n+1>" for /dev/ttyS<n>, else the path.
std::string PortTextOfDevice(const std::string& devicePath);

}  // namespace tanvo::platform
