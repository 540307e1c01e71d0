#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QScreen>

namespace tanvo::platform {

struct QtPlatform::Impl {
    QElapsedTimer clock;
    forms::Form* mainForm = nullptr;
};

QtPlatform::QtPlatform() : impl_(std::make_unique<Impl>()) { impl_->clock.start(); }
QtPlatform::~QtPlatform() = default;

void QtPlatform::Attach(forms::Form& mainForm) { impl_->mainForm = &mainForm; }

forms::MsgResult QtPlatform::MessageBox(const forms::MsgBoxRequest& request)
{
    QMessageBox::information(nullptr, QString::fromStdString(request.title), QString::fromStdString(request.text));
    return forms::MsgResult::OK;
}

std::string QtPlatform::InputBox(const std::string&, const std::string&, const std::string& defaultText) { return defaultText; }
std::optional<std::string> QtPlatform::FileDialog(const forms::FileDialogRequest&) { return std::nullopt; }
void QtPlatform::ShowForm(forms::Form&, bool) {}
void QtPlatform::HideForm(forms::Form&) {}
void QtPlatform::DoEvents() { QApplication::processEvents(); }
void QtPlatform::Quit() { QApplication::quit(); }
uint32_t QtPlatform::TimeGetTime() { return static_cast<uint32_t>(impl_->clock.elapsed()); }
bool QtPlatform::NumLockOn() { return true; }
forms::Date QtPlatform::Today()
{
    QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}
int QtPlatform::ScreenWidthTwips() { return 1366 * 15; }
int QtPlatform::ScreenHeightTwips() { return 768 * 15; }
std::vector<std::string> QtPlatform::PrinterNames() { return {}; }
forms::Printer* QtPlatform::CurrentPrinter() { return nullptr; }
void QtPlatform::SelectPrinter(const std::string&) {}
std::vector<std::string> QtPlatform::SerialPortNames() { return {}; }
bool QtPlatform::SerialPortExists(const std::string&) { return false; }
std::unique_ptr<forms::SerialPort> QtPlatform::CreateSerialPort() { return nullptr; }
std::unique_ptr<forms::SoundControl> QtPlatform::CreateSoundControl() { return nullptr; }
forms::TextExtent QtPlatform::MeasureText(const forms::Font& font, const std::string& text) const
{
    QFont f(QString::fromStdString(font.name));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    QFontMetricsF m(f);
    return {m.horizontalAdvance(QString::fromStdString(text)), m.height()};
}

}  // namespace tanvo::platform
