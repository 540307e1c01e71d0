#include "platform/qt/qt_printer.h"

#include <QPainter>
#include <QPrinter>

#include "core/errors.h"
#include "platform/qt/qt_support.h"

namespace tanvo::platform {

QtPrinter::QtPrinter(const forms::TextMeasurer& measurer, std::unique_ptr<QPrinter> printer)
    : forms::Printer(measurer), printer_(std::move(printer))
{
    const QRectF page = printer_->pageRect(QPrinter::Inch);
    pixelWidth_ = page.width() * 96.0;
    pixelHeight_ = page.height() * 96.0;
    SetDefaultScale(pixelWidth_ * forms::kTwipsPerPixel, pixelHeight_ * forms::kTwipsPerPixel);
}

QtPrinter::~QtPrinter()
{
    if (painter_ && painter_->isActive()) painter_->end();
}

std::string QtPrinter::DeviceName() const { return S(printer_->printerName()); }

void QtPrinter::Begin()
{
    if (painter_ && painter_->isActive()) return;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        core::Raise(core::errPrinter);
    }
}

void QtPrinter::PaintPage()
{
    if (ScaleWidth() == 0 || ScaleHeight() == 0) return;
    const double width = painter_->device()->width(), height = painter_->device()->height();
    const double scale = pixelWidth_ > 0 ? width / pixelWidth_ : 1.0;
    PaintOps(*painter_, Ops(), width / ScaleWidth(), height / ScaleHeight(), scale);
}

void QtPrinter::NewPage()
{
    Begin();
    PaintPage();
    if (!printer_->newPage()) core::Raise(core::errPrinter);
    Cls();
}

void QtPrinter::EndDoc()
{
    if (!painter_ && Ops().empty()) return;
    Begin();
    PaintPage();
    painter_->end();
    painter_.reset();
    Cls();
}

}  // namespace tanvo::platform
