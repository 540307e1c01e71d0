/*
 * Turns error numbers into exceptions and exceptions back into a number and a text for the user.
 * Raise throws a RuntimeError, filling in the standard description when none is given. At the
 * other end ErrorNumberOf and DescriptionOf take any standard exception, so a handler such as
 * Form_Load's needs a single catch for both kinds.
 */
#include "core/errors.h"

namespace core {

std::string DefaultDescription(int32_t number)
{
    switch (number) {
    case errInvalidCall: return "Invalid procedure call or argument";
    case errOverflow: return "Overflow";
    case errOutOfMemory: return "Out of memory";
    case errSubscript: return "Subscript out of range";
    case errDivisionByZero: return "Division by zero";
    case errTypeMismatch: return "Type mismatch";
    case errBadFileName: return "Bad file name or number";
    case errFileNotFound: return "File not found";
    case errDiskFull: return "Disk full";
    case errInputPastEnd: return "Input past end of file";
    case errPermissionDenied: return "Permission denied";
    case errPathFileAccess: return "Path/File access error";
    case errPathNotFound: return "Path not found";
    case errInvalidProperty: return "Invalid property value";
    case errPrinter: return "Printer error";
    case errInvalidPortNumber: return "Invalid port number";
    case errPortAlreadyOpen: return "Port already open";
    case errPortNotOpen: return "Operation valid only when the port is open";
    case errSerialRead: return "Error reading comm device";
    case errCancel: return "Cancel was selected.";
    case errSoundDevice: return "Automation error: the sound device cannot be used";
    // Numbers outside the list still get a text, so a caller may raise one of its own without
    // adding it here.
    default: return "Application-defined or object-defined error";
    }
}

// The text also goes to the base class, so code that knows only std::exception reads the same
// words from what().
RuntimeError::RuntimeError(int32_t number, const std::string& description)
    : std::runtime_error(description), number_(number), description_(description)
{
}

RuntimeError::RuntimeError(int32_t number) : RuntimeError(number, DefaultDescription(number)) {}

void Raise(int32_t number) { throw RuntimeError(number); }
void Raise(int32_t number, const std::string& description) { throw RuntimeError(number, description); }

}  // namespace core

#include <new>

namespace core {

int32_t ErrorNumberOf(const std::exception& e)
{
    if (auto* r = dynamic_cast<const RuntimeError*>(&e)) return r->Number();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return errOutOfMemory;
    // The number for exceptions that did not come from Raise. DescriptionOf must test the same
    // types in the same order, or number and text would disagree.
    return 1004;
}

std::string DescriptionOf(const std::exception& e)
{
    if (auto* r = dynamic_cast<const RuntimeError*>(&e)) return r->Description();
    // The text comes from the table because what() of bad_alloc differs between libraries.
    if (dynamic_cast<const std::bad_alloc*>(&e)) return DefaultDescription(errOutOfMemory);
    return e.what();
}

}  // namespace core
