#pragma once
// The serial-port control on QSerialPort.
#include <memory>
#include <string>
#include <vector>

#include "forms/serial_port.h"

namespace tanvo::platform {

std::unique_ptr<forms::SerialPort> MakeSerialPort();
// The serial ports the system lists, as port texts ("COM1" for /dev/ttyS0,
// else the device path).
std::vector<std::string> ListSerialPorts();
// Whether the device of a port text exists.
bool SerialPortPresent(const std::string& portText);

}  // namespace tanvo::platform
