#pragma once
// The platform on Qt Widgets: real windows for the forms, message and input
// boxes, file dialogs, the message loop, the clock, fonts and printers.
// A QApplication must exist first, and the platform must outlive the forms
// it shows.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/form.h"
#include "forms/platform.h"

class QAction;
class QWidget;

namespace tanvo::platform {

class EventRouter;
class QtPrinter;

class QtPlatform : public forms::Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // The main window: a QMainWindow with the form's menu bar, owner of the
    // dialogs; closing it runs the form's unload.
    void Attach(forms::Form& mainForm);

    // Runs a call into the program as an event would: an error that no
    // handler of the program caught is reported, not thrown. False after one.
    bool Guard(const std::function<void()>& call);

    // For tests: when set, these answer in place of the real dialogs (and
    // can record what was asked).
    std::function<forms::MsgResult(const forms::MsgBoxRequest&)> answerMessage;
    std::function<std::string(const std::string& prompt, const std::string& title, const std::string& defaultText)> answerInput;
    std::function<std::optional<std::string>(const forms::FileDialogRequest&)> answerFileDialog;
    // Called in place of ending the process.
    std::function<void()> onQuit;

    // The window of a form, the widget of a control and the action of a menu
    // item; null before the form's first show.
    QWidget* WindowOf(const forms::Form& form) const;
    QWidget* WidgetOf(const forms::Control& control) const;
    QAction* ActionOf(const forms::MenuItem& item) const;

    forms::MsgResult MessageBox(const forms::MsgBoxRequest& request) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::optional<std::string> FileDialog(const forms::FileDialogRequest& request) override;
    void ShowForm(forms::Form& form, bool modal) override;
    void HideForm(forms::Form& form) override;
    void DoEvents() override;
    void WaitForInput(forms::SerialPort& port, uint32_t maxMs) override;
    void Quit() override;
    uint32_t TimeGetTime() override;
    void SleepUntil(uint32_t due) override;
    bool NumLockOn() override;
    forms::Date Today() override;
    int ScreenWidthTwips() override;
    int ScreenHeightTwips() override;
    std::vector<std::string> PrinterNames() override;
    forms::Printer* CurrentPrinter() override;
    // Without an installed printer the list offers "PDF file"; choosing it
    // asks where the report goes.
    void SelectPrinter(const std::string& name) override;
    // A printer that writes PDF to path (an empty path: cancelled).
    void SelectPdfPrinter(const std::string& path);
    std::vector<std::string> SerialPortNames() override;
    bool SerialPortExists(const std::string& portText) override;
    std::unique_ptr<forms::SerialPort> CreateSerialPort() override;
    std::unique_ptr<forms::SoundControl> CreateSoundControl() override;
    forms::FileTypeResult RegisterFileType(const forms::FileTypeRegistration& registration) override;
    forms::TextExtent MeasureText(const forms::Font& font, const std::string& text) const override;

private:
    struct Metrics;
    std::unique_ptr<EventRouter> router_;
    std::unique_ptr<QtPrinter> printer_;
    std::string pdfPath_;
    std::unique_ptr<Metrics> metrics_;
};

}  // namespace tanvo::platform
