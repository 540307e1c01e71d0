#pragma once
// The platform on Qt Widgets: real windows for the forms, message and input
// boxes, file dialogs, the message loop, the clock and font metrics.
#include <memory>

#include "forms/platform.h"

namespace tanvo::platform {

class QtPlatform : public forms::Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    // The main window: closing it ends the program.
    void Attach(forms::Form& mainForm);

    forms::MsgResult MessageBox(const forms::MsgBoxRequest& request) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::optional<std::string> FileDialog(const forms::FileDialogRequest& request) override;
    void ShowForm(forms::Form& form, bool modal) override;
    void HideForm(forms::Form& form) override;
    void DoEvents() override;
    void Quit() override;
    uint32_t TimeGetTime() override;
    bool NumLockOn() override;
    forms::Date Today() override;
    int ScreenWidthTwips() override;
    int ScreenHeightTwips() override;
    std::vector<std::string> PrinterNames() override;
    forms::Printer* CurrentPrinter() override;
    void SelectPrinter(const std::string& name) override;
    std::vector<std::string> SerialPortNames() override;
    bool SerialPortExists(const std::string& portText) override;
    std::unique_ptr<forms::SerialPort> CreateSerialPort() override;
    std::unique_ptr<forms::SoundControl> CreateSoundControl() override;
    forms::TextExtent MeasureText(const forms::Font& font, const std::string& text) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tanvo::platform
