#pragma once
// The Qt platform with the machine's serial ports out of sight, for the tests
// that start the program: the port search lists none and finds none, so no
// test opens or waits on a real port, whatever the machine has and whoever
// else holds it.
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"

namespace tanvo {

class PortlessQtPlatform : public platform::QtPlatform {
public:
    std::vector<std::string> SerialPortNames() override { return {}; }
    bool SerialPortExists(const std::string&) override { return false; }
};

// A port text for a settings file that names no device on any machine: a
// path below a file.
inline constexpr const char* kNoSuchPort = "/dev/null/no-serial-port";

}  // namespace tanvo
