#pragma once
// A platform for tests: answers message boxes and dialogs from a script,
// records what was shown, drives a settable clock and runs injected events at
// each yield to the message loop.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/platform.h"
#include "forms/printer.h"

namespace tanvo::test {

class FakeSerialPort : public forms::SerialPort {
public:
    void SetPortName(const std::string& text) override { name = text; }
    const std::string& PortName() const override { return name; }
    bool IsOpen() const override { return open; }
    void Open() override;
    void Close() override { open = false; }
    int InBufferCount() override { return static_cast<int>(input.size()); }
    void ClearInput() override { input.clear(); }
    void SetInputLen(int n) override { inputLen = n; }
    int InputLen() const override { return inputLen; }
    std::vector<uint8_t> Input() override;
    void Output(uint8_t byte) override;

    std::string name;
    bool open = false;
    int inputLen = 0;
    std::deque<uint8_t> input;
    std::vector<uint8_t> output;
    // Ports that can be opened; empty means every port.
    std::vector<std::string> openable;
    // Called after each byte sent (an interface can answer a probe here).
    std::function<void(FakeSerialPort&, uint8_t)> onOutput;
    int opens = 0;
};

class FakeSoundControl : public forms::SoundControl {
public:
    void SetWindow(intptr_t handle) override { window = handle; }
    int32_t InitializeSound() override;
    int32_t CreateStaticSound(const std::string& path) override;
    int32_t DuplicateStaticSound(int32_t index) override;
    int32_t PlayStaticSound(int32_t index, int32_t loop) override;

    bool noDevice = false;
    intptr_t window = 0;
    bool initialized = false;
    std::vector<std::string> sounds;  // index - 1 -> path
    std::vector<int32_t> played;
};

// A printer that keeps its sheets: each NewPage ends one, and EndDoc ends the
// last unless it is empty. A hook can raise an error at a page break.
class FakePrinter : public forms::Printer {
public:
    FakePrinter(const forms::TextMeasurer& measurer, std::string name);
    std::string DeviceName() const override { return name; }
    void NewPage() override;
    void EndDoc() override;

    std::string name;
    std::vector<std::vector<forms::DrawOp>> sheets;
    int documents = 0;
    std::function<void()> onNewPage;
    // An A4 page less its margins, in logical pixels.
    double pixelWidth = 746, pixelHeight = 1075;

protected:
    double PixelWidth() const override { return pixelWidth; }
    double PixelHeight() const override { return pixelHeight; }
};

class FakePlatform : public forms::Platform {
public:
    FakePlatform();

    forms::MsgResult MessageBox(const forms::MsgBoxRequest& request) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::optional<std::string> FileDialog(const forms::FileDialogRequest& request) override;
    void ShowForm(forms::Form& form, bool modal) override;
    void HideForm(forms::Form& form) override;
    void DoEvents() override;
    void Quit() override { quitCalled = true; }
    uint32_t TimeGetTime() override;
    // Moves the clock to the time given, as a sleep would, and notes it.
    void SleepUntil(uint32_t due) override;
    void TimeBeginPeriod(int ms) override { timerPeriod = ms; }
    void TimeEndPeriod(int) override { timerPeriod = 0; }
    bool NumLockOn() override { return numLock; }
    forms::Date Today() override
    {
        if (onToday) onToday();
        return today;
    }
    int ScreenWidthTwips() override { return screenWidthTwips; }
    int ScreenHeightTwips() override { return screenHeightTwips; }
    std::vector<std::string> PrinterNames() override { return printerNames; }
    forms::Printer* CurrentPrinter() override;
    void SelectPrinter(const std::string& name) override;
    std::vector<std::string> SerialPortNames() override { return serialPortNames; }
    bool SerialPortExists(const std::string& portText) override;
    std::unique_ptr<forms::SerialPort> CreateSerialPort() override;
    std::unique_ptr<forms::SoundControl> CreateSoundControl() override;
    forms::TextExtent MeasureText(const forms::Font& font, const std::string& text) const override;
    forms::FileTypeResult RegisterFileType(const forms::FileTypeRegistration& registration) override;

    // Texts of the message boxes shown, in order.
    std::vector<std::string> MessageTexts() const;
    bool Shown(const std::string& text) const;

    // Script: answers taken in order; without one, a message box gives its
    // default button, an input box its default text, a file dialog a cancel.
    std::deque<forms::MsgResult> msgAnswers;
    std::deque<std::string> inputAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    // Runs while a form is shown modally; the form hides afterwards unless
    // the handler left it hidden.
    std::map<std::string, std::function<void(forms::Form&)>> onModal;
    std::function<void()> onDoEvents;
    std::function<void(const forms::MsgBoxRequest&)> onMessage;
    // Runs at every reading of the date (each automatic-save name asks for it).
    std::function<void()> onToday;

    std::vector<forms::MsgBoxRequest> messages;
    std::vector<std::string> inputPrompts;
    std::vector<forms::FileDialogRequest> fileRequests;
    std::vector<std::string> formsShown;
    int doEventsCount = 0;
    bool quitCalled = false;
    int timerPeriod = 0;

    uint32_t now = 1000;
    uint32_t tick = 0;  // added to the clock at every reading
    int clockReadings = 0;
    std::vector<uint32_t> sleptUntil;
    bool numLock = true;
    forms::Date today{2026, 12, 27};
    int screenWidthTwips = 1366 * 15;
    int screenHeightTwips = 768 * 15;
    std::vector<std::string> serialPortNames;
    std::vector<std::string> existingPorts;

    // File types registered, and the answer to give (raising the error of
    // fileTypeError when it is set).
    std::vector<forms::FileTypeRegistration> fileTypes;
    forms::FileTypeResult fileTypeResult = forms::FileTypeResult::Done;
    std::optional<int32_t> fileTypeError;

    // Installed printers; the first is current until another is selected.
    std::vector<std::string> printerNames;
    std::vector<std::string> printerSelections;
    FakePrinter* Printer(const std::string& name);

    FakeSerialPort* lastSerialPort = nullptr;
    std::vector<FakeSerialPort*> serialPorts;
    FakeSoundControl* soundControl = nullptr;
    bool soundNoDevice = false;

private:
    std::map<std::string, std::unique_ptr<FakePrinter>> printers_;
    std::string currentPrinter_;
};

}  // namespace tanvo::test
