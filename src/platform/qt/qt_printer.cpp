/*
 * Prints by replaying a page's collected drawing operations through a QPainter, which is opened on
 * the printer when the first page is needed. NewPage paints the operations, clears them and only
 * marks the page as ended; the sheet break reaches the device when another page is painted. EndDoc
 * paints what is left, closes the painter and resets the state, so that the next page opens a new
 * document.
 */
#include "platform/qt/qt_printer.h"

#include <QPainter>
#include <QPrinter>

#include "core/errors.h"
#include "platform/qt/qt_paint.h"
#include "platform/qt/qt_support.h"
#include "platform/qt/text_runs.h"

namespace tanvo::platform {

QtPrinter::QtPrinter(const forms::TextMeasurer& measurer, std::unique_ptr<QPrinter> printer)
    : forms::Printer(measurer), printer_(std::move(printer)), texts_(std::make_unique<TextRuns>(TextRuns::Order::Grouped))
{
    // Eight printable inches give 768 logical pixels and, at 15 twips each, a starting scale 11520
    // wide.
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
    // A PDF printer whose file dialog was cancelled has nowhere to write.
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty())
        core::Raise(core::errCancel);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        core::Raise(core::errPrinter);
    }
}

void QtPrinter::PaintPage()
{
    if (ScaleWidth() == 0 || ScaleHeight() == 0) return;
    // With 4800 dots across 768 logical pixels, scale is 6.25 dots per pixel.
    const double width = painter_->device()->width(), height = painter_->device()->height();
    const double scale = pixelWidth_ > 0 ? width / pixelWidth_ : 1.0;
    const double sx = width / ScaleWidth(), sy = height / ScaleHeight();
    // Texts as glyph runs (fonts by pixel size), kept from page to page; a
    // printer's draw width counts its own dots.
    PaintOps(*painter_, Ops(), sx, sy, scale, texts_.get(), DrawWidths::DeviceDots);
}

void QtPrinter::StartNextPage()
{
    if (pageEnded_ && !printer_->newPage()) core::Raise(core::errPrinter);
    pageEnded_ = false;
}

void QtPrinter::NewPage()
{
    Begin();
    StartNextPage();
    PaintPage();
    Cls();
    pageEnded_ = true;
}

void QtPrinter::EndDoc()
{
    if (!painter_ && Ops().empty()) return;
    Begin();
    if (!Ops().empty()) {
        StartNextPage();
        PaintPage();
    }
    // The result is raised only after the reset, so that a failed document leaves no painter or
    // page mark behind.
    const bool ok = painter_->end();
    painter_.reset();
    pageEnded_ = false;
    Cls();
    if (!ok) core::Raise(core::errPrinter);
}

}  // namespace tanvo::platform
