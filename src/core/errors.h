#pragma once
// Run-time errors carry a number and a description, as the program's error
// handlers show them ("<prefix>" + description, or the number too).
#include <cstdint>
#include <stdexcept>
#include <string>

namespace core {

enum ErrorNumber : int32_t {
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileName = 52,
    errFileNotFound = 53,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errInvalidProperty = 380,
    errPrinter = 482,
    errInvalidPortNumber = 8002,
    errPortAlreadyOpen = 8005,
    errPortNotOpen = 8012,
    errSerialRead = 8020,
    errCancel = 32755,
    // The sound control's "object disconnected": the device cannot be used.
    errSoundDevice = static_cast<int32_t>(0x80010108u),
};

// The standard description for an error number ("Overflow", ...).
std::string DefaultDescription(int32_t number);

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int32_t number, const std::string& description);
    explicit RuntimeError(int32_t number);
    int32_t Number() const { return number_; }
    const std::string& Description() const { return description_; }

private:
    int32_t number_;
    std::string description_;
};

[[noreturn]] void Raise(int32_t number);
[[noreturn]] void Raise(int32_t number, const std::string& description);

}  // namespace core

namespace core {
// Number and description of any exception, as the error handlers report it:
// a RuntimeError as it is, memory exhaustion as "Out of memory", others as
// an application error with their own text.
int32_t ErrorNumberOf(const std::exception& e);
std::string DescriptionOf(const std::exception& e);
}  // namespace core
