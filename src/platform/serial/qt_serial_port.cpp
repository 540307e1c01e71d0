#include "platform/serial/qt_serial_port.h"

namespace tanvo::platform {

std::unique_ptr<forms::SerialPort> MakeSerialPort() { return nullptr; }
std::vector<std::string> ListSerialPorts() { return {}; }
bool SerialPortPresent(const std::string&) { return false; }

}  // namespace tanvo::platform
