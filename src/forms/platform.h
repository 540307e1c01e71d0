#pragma once
// What the program needs of the machine it runs on: message boxes, input
// boxes, file dialogs, showing forms, the message loop, the clock, key state,
// font metrics, printers, and the serial-port and sound controls.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/picture_box.h"
#include "forms/serial_port.h"
#include "forms/sound_control.h"

namespace forms {

class Form;
class Printer;

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MsgBoxRequest {
    std::string text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;  // 1 to 3
    std::string title;
};

// Flags of the file dialogs, as the commands set them.
enum FileDialogFlag : unsigned {
    kReadOnly = 0x1,
    kOverwritePrompt = 0x2,
    kHideReadOnly = 0x4,
    kNoChangeDir = 0x8,
    kPathMustExist = 0x800,
    kFileMustExist = 0x1000,
    kExplorer = 0x80000,
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    // "Description|pattern|Description|pattern".
    std::string filter;
    int filterIndex = 1;
    unsigned flags = 0;
    std::string initialDir;
    std::string fileName;  // proposed name or path
};

// A file type for the desktop to open with this program.
struct FileTypeRegistration {
    std::string extension;    // ".tnv"
    std::string mimeType;     // the type's name, "application/x-..."
    std::string description;  // shown for the type
    std::string iconPath;     // drawn there by the registration
    std::string programName;  // shown for the program
    // The folder whose copy of the program opens the files (the running
    // program's file name in it); empty: the running program itself.
    std::string programFolder;
};
// The option before a file on the command line that names the program
// folder: the desktop runs the program with the folder it was registered from.
inline constexpr const char* kProgramFolderOption = "--program-folder";
// How a registration ended: done, a folder that cannot be made, or a file
// or a desktop database that cannot be written.
enum class FileTypeResult { Done, CannotCreateFolder, CannotWrite };

struct Date {
    int year = 2000, month = 1, day = 1;
};

// A wait without a time limit (WaitForInput).
inline constexpr uint32_t kNoTimeLimit = UINT32_MAX;

class Platform : public TextMeasurer {
public:
    ~Platform() override = default;

    virtual MsgResult MessageBox(const MsgBoxRequest& request) = 0;
    // The text entered, or empty when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;

    // A modal show returns once the form is hidden.
    virtual void ShowForm(Form& form, bool modal) = 0;
    virtual void HideForm(Form& form) = 0;
    // Lets waiting events run (key presses, clicks, timers, repaints).
    virtual void DoEvents() = 0;
    // When no byte waits at the port: sleeps until an event comes (and lets
    // it run), input arrives at the port or maxMs pass, so that a wait for
    // the bells leaves the processor alone. A platform that cannot sleep so
    // returns at once, and its caller polls.
    virtual void WaitForInput(SerialPort& port, uint32_t maxMs)
    {
        (void)port;
        (void)maxMs;
    }
    // Ends the program at once.
    virtual void Quit() = 0;

    // Milliseconds of a monotonic clock, wrapping as a 32-bit count.
    virtual uint32_t TimeGetTime() = 0;
    // Sleeps, letting no event run, until the clock reads `due` (a reading
    // of TimeGetTime, compared across the wrap); at once when it already
    // does. A platform that cannot sleep so returns at once, and its caller
    // polls the clock.
    virtual void SleepUntil(uint32_t due) { (void)due; }
    virtual void TimeBeginPeriod(int) {}
    virtual void TimeEndPeriod(int) {}
    virtual bool NumLockOn() = 0;
    // The system date.
    virtual Date Today() = 0;

    virtual int ScreenWidthTwips() = 0;
    virtual int ScreenHeightTwips() = 0;

    // The installed printers' names and the current printer (nothing when
    // none is installed).
    virtual std::vector<std::string> PrinterNames() = 0;
    virtual Printer* CurrentPrinter() = 0;
    virtual void SelectPrinter(const std::string& name) = 0;

    // Serial ports the system lists, as port texts ("COM1", "/dev/ttyUSB0").
    virtual std::vector<std::string> SerialPortNames() = 0;
    virtual bool SerialPortExists(const std::string& portText) = 0;
    virtual std::unique_ptr<SerialPort> CreateSerialPort() = 0;
    virtual std::unique_ptr<SoundControl> CreateSoundControl() = 0;

    // Makes the desktop open files of the type with this program, their
    // path on its command line. Raises the run-time error of a failure that
    // is no folder or file of the registration.
    virtual FileTypeResult RegisterFileType(const FileTypeRegistration& registration);
};

// The common dialog control: keeps its settings and the name it last showed
// between uses; a cancel raises "Cancel was selected." when CancelError is set.
class CommonDialog {
public:
    explicit CommonDialog(Platform& platform) : platform_(platform) {}
    std::string Filter;
    unsigned Flags = 0;
    std::string InitDir;
    std::string FileName;
    std::string DialogTitle;
    bool CancelError = false;
    void ShowOpen();
    void ShowSave();

private:
    void Show(bool save);
    Platform& platform_;
};

}  // namespace forms
