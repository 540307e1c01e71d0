#pragma once
// The printer on QPrinter: the drawing operations of a page are kept and
// painted onto it when the page is finished. Lines are as many device dots
// wide as the draw width; a page break that nothing follows adds no sheet.
#include <memory>
#include <string>

#include "forms/printer.h"

class QPainter;
class QPrinter;

namespace tanvo::platform {

class TextRuns;

class QtPrinter : public forms::Printer {
public:
    QtPrinter(const forms::TextMeasurer& measurer, std::unique_ptr<QPrinter> printer);
    ~QtPrinter() override;

    std::string DeviceName() const override;
    void NewPage() override;
    void EndDoc() override;
    QPrinter& Device() { return *printer_; }

protected:
    // The printable area in logical pixels (96 per inch); the scale starts in twips.
    double PixelWidth() const override { return pixelWidth_; }
    double PixelHeight() const override { return pixelHeight_; }

private:
    void Begin();
    void PaintPage();
    void StartNextPage();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    // Layouts of the texts, kept from page to page.
    std::unique_ptr<TextRuns> texts_;
    // A page has been ended; the device starts the next one only when it is drawn.
    bool pageEnded_ = false;
    double pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace tanvo::platform
