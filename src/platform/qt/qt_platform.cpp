#include "platform/qt/qt_platform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/desktop/file_type.h"
#include "platform/qt/qt_control_views.h"
#include "platform/qt/qt_event_router.h"
#include "platform/qt/qt_form_host.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_support.h"
#include "platform/serial/qt_serial_port.h"
#include "platform/sound/mixer_sound_control.h"

namespace tanvo::platform {

// Font metrics are asked for often (every symbol of the diagram): keep them,
// and the extents of the texts measured, as shaping a text costs microseconds.
struct QtPlatform::Metrics {
    struct ForFont {
        explicit ForFont(const QFont& font) : metrics(font) {}
        QFontMetricsF metrics;
        std::unordered_map<std::string, forms::TextExtent> extents;
    };
    std::map<std::tuple<std::string, double, bool>, std::unique_ptr<ForFont>> byFont;

    ForFont& For(const forms::Font& font)
    {
        auto key = std::make_tuple(font.name, font.size, font.bold);
        auto it = byFont.find(key);
        if (it != byFont.end()) return *it->second;
        if (byFont.size() > 64) byFont.clear();
        return *byFont.emplace(key, std::make_unique<ForFont>(MakeQFont(font))).first->second;
    }
};

QtPlatform::QtPlatform() : router_(std::make_unique<EventRouter>(*this)), metrics_(std::make_unique<Metrics>())
{
    // The program ends through its main window's unload, not when its last
    // window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // A write past the file-size limit fails like any other write and ends
    // in its command's message, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::Attach(forms::Form& mainForm) { router_->mainForm = &mainForm; }

bool QtPlatform::Guard(const std::function<void()>& call) { return router_->Safely(call); }

QWidget* QtPlatform::WindowOf(const forms::Form& form) const
{
    FormHost* host = router_->FindHost(form);
    return host ? host->window : nullptr;
}

QWidget* QtPlatform::WidgetOf(const forms::Control& control) const
{
    FormHost* host = router_->FindHost(control.Owner());
    ControlViewBase* view = host ? host->ViewOf(control) : nullptr;
    return view ? view->widget : nullptr;
}

QAction* QtPlatform::ActionOf(const forms::MenuItem& item) const
{
    FormHost* host = router_->mainForm ? router_->FindHost(*router_->mainForm) : nullptr;
    return host ? host->ActionOf(item) : nullptr;
}

forms::MsgResult QtPlatform::MessageBox(const forms::MsgBoxRequest& request)
{
    if (answerMessage) return answerMessage(request);
    QWidget* owner = router_->DialogParent();
    auto box = MakeMessageBox(request, owner);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    GiveActivationBack(owner);
    return MessageBoxAnswer(*box);
}

std::string QtPlatform::InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    if (answerInput) return answerInput(prompt, title, defaultText);
    QWidget* owner = router_->DialogParent();
    QInputDialog dialog(owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(FromProgramText(prompt));
    dialog.setWindowTitle(WindowTitle(title));
    dialog.setTextValue(Q(defaultText));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    GiveActivationBack(owner);
    if (!accepted) return {};
    return S(dialog.textValue());
}

std::optional<std::string> QtPlatform::FileDialog(const forms::FileDialogRequest& request)
{
    if (answerFileDialog) return answerFileDialog(request);
    QWidget* owner = router_->DialogParent();
    auto dialog = MakeFileDialog(request, owner);
    dialog->setWindowModality(Qt::ApplicationModal);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    GiveActivationBack(owner);
    if (!accepted) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return S(chosen.first());
}

void QtPlatform::ShowForm(forms::Form& form, bool modal) { router_->HostFor(form).Show(modal); }

void QtPlatform::HideForm(forms::Form& form)
{
    if (FormHost* host = router_->FindHost(form)) host->Hide();
}

void QtPlatform::DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtPlatform::WaitForInput(forms::SerialPort& port, uint32_t maxMs)
{
    // The port's reader wakes the event loop; only while this waits, so
    // that it never reaches a loop that has gone.
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    if (!loop) return;
    port.WakeOnInput([loop] { loop->wakeUp(); });
    struct Unhook {
        forms::SerialPort& port;
        ~Unhook() { port.WakeOnInput({}); }
    } unhook{port};
    // A byte may have come before the hook was in place.
    if (port.InBufferCount() > 0) return;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    if (maxMs < static_cast<uint32_t>(std::numeric_limits<int>::max())) limit.start(static_cast<int>(maxMs));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtPlatform::Quit()
{
    if (onQuit) {
        onQuit();
        return;
    }
    // At once, from wherever it is called (a polling loop, a modal dialog):
    // no further event may reach the program, and the code after the call
    // must not run on. The unload has closed the port; the rest is the
    // system's to reclaim.
    router_->closing = true;
    std::fflush(nullptr);
    std::_Exit(0);
}

uint32_t QtPlatform::TimeGetTime() { return MonotonicMilliseconds(); }

void QtPlatform::SleepUntil(uint32_t due) { SleepUntilMilliseconds(due); }

bool QtPlatform::NumLockOn() { return router_->numLock.value_or(true); }

forms::Date QtPlatform::Today()
{
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

namespace {

QRect AvailableScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

}  // namespace

int QtPlatform::ScreenWidthTwips() { return AvailableScreen().width() * forms::kTwipsPerPixel; }
int QtPlatform::ScreenHeightTwips() { return AvailableScreen().height() * forms::kTwipsPerPixel; }

// With no printer installed, the report can still go to a PDF file.
const char* const kPdfPrinterName = "PDF file";

std::vector<std::string> QtPlatform::PrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(S(name));
    if (names.empty()) names.push_back(kPdfPrinterName);
    return names;
}

forms::Printer* QtPlatform::CurrentPrinter()
{
    if (!printer_) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const QStringList names = QPrinterInfo::availablePrinterNames();
            if (names.isEmpty()) return nullptr;
            info = QPrinterInfo::printerInfo(names.first());
        }
        if (info.isNull()) return nullptr;
        printer_ = std::make_unique<QtPrinter>(*this, std::make_unique<QPrinter>(info, QPrinter::HighResolution));
    }
    return printer_.get();
}

void QtPlatform::SelectPrinter(const std::string& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(Q(name));
    if (!info.isNull()) {
        printer_ = std::make_unique<QtPrinter>(*this, std::make_unique<QPrinter>(info, QPrinter::HighResolution));
        return;
    }
    if (name != kPdfPrinterName || !QPrinterInfo::availablePrinterNames().isEmpty()) return;
    forms::FileDialogRequest request;
    request.save = true;
    request.title = "Print to PDF file";
    request.filter = "PDF files (*.pdf)|*.pdf";
    request.flags = forms::kOverwritePrompt | forms::kHideReadOnly;
    request.fileName = pdfPath_.empty() ? QDir::home().filePath(QStringLiteral("Tanvo report.pdf")).toStdString() : pdfPath_;
    const std::optional<std::string> path = FileDialog(request);
    if (path) pdfPath_ = *path;
    // A cancelled dialog leaves a PDF printer without a file: printing on it
    // reports the cancel.
    SelectPdfPrinter(path.value_or(std::string()));
}

void QtPlatform::SelectPdfPrinter(const std::string& path)
{
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    // 600 dots to the inch, as an office laser: lines 5 dots wide stay fine.
    device->setResolution(600);
    device->setOutputFileName(Q(path));
    printer_ = std::make_unique<QtPrinter>(*this, std::move(device));
}

std::vector<std::string> QtPlatform::SerialPortNames() { return ListSerialPorts(); }
bool QtPlatform::SerialPortExists(const std::string& portText) { return SerialPortPresent(portText); }
std::unique_ptr<forms::SerialPort> QtPlatform::CreateSerialPort() { return MakeSerialPort(); }
std::unique_ptr<forms::SoundControl> QtPlatform::CreateSoundControl() { return MakeSoundControl(); }

forms::FileTypeResult QtPlatform::RegisterFileType(const forms::FileTypeRegistration& registration)
{
    const std::string program = desktop::InstalledProgram(registration.programFolder, desktop::OwnExecutable());
    if (!DrawProgramIcon(256).save(Q(registration.iconPath), "PNG")) return forms::FileTypeResult::CannotWrite;
    return desktop::RegisterFileType(registration, program, desktop::DataHome(), desktop::RunTool);
}

forms::TextExtent QtPlatform::MeasureText(const forms::Font& font, const std::string& text) const
{
    Metrics::ForFont& known = metrics_->For(font);
    auto it = known.extents.find(text);
    if (it != known.extents.end()) return it->second;
    // A text of several lines is as wide as its widest and as high as all.
    const QStringList lines = FromProgramText(text).split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines) width = std::max(width, known.metrics.horizontalAdvance(line));
    const forms::TextExtent extent{width, known.metrics.height() * static_cast<double>(lines.size())};
    if (known.extents.size() > 4096) known.extents.clear();
    if (text.size() <= 64) known.extents.emplace(text, extent);
    return extent;
}

}  // namespace tanvo::platform
