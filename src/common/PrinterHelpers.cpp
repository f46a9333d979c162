/*
 * Places text on a print target and converts a printer's pixel measurements to twips. The text
 * helpers set the target's public position and font fields, which its Print then reads, so font
 * and style must be set before text is measured or printed. The measuring functions work on a
 * PrinterMetrics snapshot; the QPrinter overloads take that snapshot first and pass it on.
 */
#include "common/PrinterHelpers.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <cmath>
#include <stdexcept>

namespace pelkan {

report::PageFont PrintTarget::currentFont() const {
    report::PageFont f;
    f.name = FontName;
    f.size = FontSize;
    f.bold = FontBold;
    f.italic = FontItalic;
    f.underline = FontUnderline;
    f.strikeout = FontStrikethru;
    return f;
}

double PagePrintTarget::Width() const { return designer_.paperSize().width(); }

double PagePrintTarget::TextWidth(const QString& text) const {
    return QFontMetricsF(report::qfontInTwips(currentFont())).horizontalAdvance(text);
}

void PagePrintTarget::Print(const QString& text) {
    const report::PageFont font = currentFont();
    // The box is measured with the same font that is handed to the designer, so it fits the text
    // exactly.
    const QFontMetricsF fm(report::qfontInTwips(font));
    designer_.setFont(font);
    designer_.drawText(QRectF(CurrentX, CurrentY, fm.horizontalAdvance(text), fm.height()), text,
                       report::HAlign::Left, report::VAlign::Top);
    // A following Print without a new position starts at x = 0, not under this text's left edge.
    CurrentX = 0;
    CurrentY += fm.height();
}

void PrintCenter(PrintTarget& target, double y, const QString& text) {
    // The width is measured in the current font: on a page 12000 wide, text 2000 wide starts at
    // 5000. Text wider than the page gets a negative start.
    target.CurrentX = (target.Width() - target.TextWidth(text)) / 2;
    target.CurrentY = y;
    target.Print(text);
}

void PrintAt(PrintTarget& target, double x, double y, const QString& text) {
    target.CurrentX = x;
    target.CurrentY = y;
    target.Print(text);
}

QString PadSpace(const QString& text, int width) {
    // Lengths count UTF-16 units, so a full-width character counts as one, not two.
    if (text.size() > width) throw std::invalid_argument("PadSpace: the text is longer than the width");
    return text + QString(width - text.size(), QLatin1Char(' '));
}

void SetPrintFont(PrintTarget& target, const QString& fontName, double fontSize) {
    target.FontName = fontName;
    target.FontSize = fontSize;
}

void SetPrintStyle(PrintTarget& target, const QString& style) {
    // Clearing all four first makes the style replace the previous one; an empty style leaves
    // plain text.
    target.FontBold = target.FontItalic = target.FontStrikethru = target.FontUnderline = false;
    for (const QString& word : style.split(QLatin1Char('_'))) {
        const QString w = word.toLower();
        if (w == QLatin1String("bold")) target.FontBold = true;
        else if (w == QLatin1String("italic")) target.FontItalic = true;
        else if (w == QLatin1String("strikethru")) target.FontStrikethru = true;
        else if (w == QLatin1String("underline")) target.FontUnderline = true;
    }
}

PrinterMetrics PrinterMetrics::of(const QPrinter& printer) {
    PrinterMetrics m;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    m.physicalWidth = paper.width();
    m.physicalHeight = paper.height();
    m.printableWidth = page.width();
    m.printableHeight = page.height();
    // Both rectangles are in device pixels, so their difference is the unprintable edge in pixels.
    m.offsetX = page.left() - paper.left();
    m.offsetY = page.top() - paper.top();
    m.dpiX = printer.logicalDpiX();
    m.dpiY = printer.logicalDpiY();
    return m;
}

int DeviceToTwips(double pixels, double dpi) {
    // 300 pixels at 600 dpi give 720 twips; 1 pixel at 64 dpi is 22.5 and gives 22. dpi must not
    // be zero.
    return int(std::nearbyint(pixels / dpi * 1440.0));  // the default rounding: half to even
}

void GetPaperSize(const PrinterMetrics& m, int& height, int& width) {
    height = DeviceToTwips(m.physicalHeight, m.dpiY);
    width = DeviceToTwips(m.physicalWidth, m.dpiX);
}

void GetPrintArea(const PrinterMetrics& m, int& width, int& height) {
    width = DeviceToTwips(m.printableWidth, m.dpiX);
    height = DeviceToTwips(m.printableHeight, m.dpiY);
}

void GetPrintMargin(const PrinterMetrics& m, int& top, int& left, int& right, int& bottom) {
    int pageH = 0, pageW = 0, areaW = 0, areaH = 0;
    // GetPaperSize returns height first, GetPrintArea width first; all are int references, so a
    // swapped pair still compiles.
    GetPaperSize(m, pageH, pageW);
    GetPrintArea(m, areaW, areaH);
    top = DeviceToTwips(m.offsetY, m.dpiY);
    left = DeviceToTwips(m.offsetX, m.dpiX);
    // Taken as the remainder, so left, area and right add up to the paper width exactly: 12000 -
    // 11500 - 240 = 260. Rounding differences land in the right and bottom margins.
    right = pageW - areaW - left;
    bottom = pageH - areaH - top;
}

void GetPaperSize(const QPrinter& printer, int& height, int& width) {
    GetPaperSize(PrinterMetrics::of(printer), height, width);
}
void GetPrintArea(const QPrinter& printer, int& width, int& height) {
    GetPrintArea(PrinterMetrics::of(printer), width, height);
}
void GetPrintMargin(const QPrinter& printer, int& top, int& left, int& right, int& bottom) {
    GetPrintMargin(PrinterMetrics::of(printer), top, left, right, bottom);
}

}  // namespace pelkan
