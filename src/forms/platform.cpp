/*
 * Holds the platform parts that need no window system: the default refusal to register file types,
 * the common dialog's round trip through FileDialog, and the translation of a port text into a
 * device path.
 */
#include "forms/platform.h"

#include <cctype>

#include "core/errors.h"
#include "core/text.h"

namespace forms {

FileTypeResult Platform::RegisterFileType(const FileTypeRegistration&)
{
    core::Raise(core::errInvalidCall, "File types cannot be registered on this platform");
}

void CommonDialog::ShowOpen() { Show(false); }
void CommonDialog::ShowSave() { Show(true); }

void CommonDialog::Show(bool save)
{
    FileDialogRequest request;
    request.save = save;
    request.title = DialogTitle;
    request.filter = Filter;
    request.flags = Flags;
    request.initialDir = InitDir;
    request.fileName = FileName;
    std::optional<std::string> chosen = platform_.FileDialog(request);
    if (!chosen) {
        // Without CancelError a cancel is silent and FileName keeps its earlier value.
        if (CancelError) core::Raise(core::errCancel);
        return;
    }
    // The chosen path also becomes the proposed name the next time a dialog is shown.
    FileName = *chosen;
}

std::string SerialDevicePath(const std::string& portText)
{
    // A text beginning "COM" names a serial port by its number.
    if (portText.size() >= 3 && core::EqualsNoCase(portText.substr(0, 3), "COM")) {
        std::string digits = portText.substr(3);
        size_t i = 0;
        while (i < digits.size() && digits[i] == ' ') ++i;
        digits = digits.substr(i);
        // At most five digits pass, so std::stol below can neither fail nor overflow.
        bool allDigits = !digits.empty() && digits.size() <= 5;
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) allDigits = false;
        if (!allDigits) core::Raise(core::errInvalidPortNumber);
        long n = std::stol(digits);
        if (n < 1 || n > 255) core::Raise(core::errInvalidPortNumber);
        // Ports count from 1 but devices from 0: "COM 3" gives /dev/ttyS2.
        return "/dev/ttyS" + std::to_string(n - 1);
    }
    if (portText.empty()) core::Raise(core::errInvalidPortNumber);
    if (portText[0] == '/') return portText;
    return "/dev/" + portText;
}

}  // namespace forms
