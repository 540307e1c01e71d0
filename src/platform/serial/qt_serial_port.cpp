/*
 * Translates between the system's serial devices and the port texts shown to the user. Listing
 * turns each device path into a text and sorts on both forms; the presence check goes the other
 * way, from text to path, and looks at the file system without opening the device.
 */
#include "platform/serial/qt_serial_port.h"

#include <sys/stat.h>

#include <QSerialPortInfo>
#include <algorithm>
#include <cctype>
#include <tuple>

#include "core/errors.h"
#include "platform/serial/termios_serial_port.h"

namespace tanvo::platform {

std::unique_ptr<forms::SerialPort> MakeSerialPort() { return std::make_unique<TermiosSerialPort>(); }

std::string PortTextOfDevice(const std::string& devicePath)
{
    const std::string prefix = "/dev/ttyS";
    // The prefix has 9 characters, so only paths of 10 to 12 pass; at most three digits also keep
    // stoi within range.
    if (devicePath.size() > prefix.size() && devicePath.size() <= prefix.size() + 3 &&
        devicePath.compare(0, prefix.size(), prefix) == 0) {
        const std::string digits = devicePath.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            return "COM" + std::to_string(std::stoi(digits) + 1);
    }
    return devicePath;
}

std::vector<std::string> ListSerialPorts()
{
    std::vector<std::string> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.push_back(info.systemLocation().toStdString());
    // The system gives them in no particular order; list ttyS ports by
    // number first, then the others by path.
    auto key = [](const std::string& path) {
        // A text that differs from its path is a COM name, so its number starts at index 3. COM3
        // therefore sorts before COM11, which plain text order would reverse.
        const std::string text = PortTextOfDevice(path);
        const bool com = text != path;
        return std::make_tuple(com ? 0 : 1, com ? std::stoi(text.substr(3)) : 0, path);
    };
    std::sort(devices.begin(), devices.end(), [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    std::vector<std::string> texts;
    for (const std::string& d : devices) texts.push_back(PortTextOfDevice(d));
    return texts;
}

bool SerialPortPresent(const std::string& portText)
{
    std::string path;
    try {
        path = forms::SerialDevicePath(portText);
    } catch (const core::RuntimeError&) {
        // A text that names no device counts as absent, not as an error.
        return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace tanvo::platform
