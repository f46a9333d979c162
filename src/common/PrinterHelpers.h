#pragma once
// Drawing text on a print target and measuring a printer's page. All lengths are in twips.
#include "platform/report/PageDesigner.h"

#include <QString>

class QPrinter;

namespace pelkan {

// A drawing surface with a current position, a font and a print operation.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual double Width() const = 0;                       // the page width
    virtual double TextWidth(const QString& text) const = 0;
    // Prints at CurrentX, CurrentY (the top of the text), then moves to the start of the next line.
    virtual void Print(const QString& text) = 0;

    double CurrentX = 0;
    double CurrentY = 0;
    QString FontName = QStringLiteral("ＭＳ 明朝");
    double FontSize = 9;  // points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikethru = false;
    bool FontUnderline = false;

protected:
    report::PageFont currentFont() const;
};

// Prints into the page model of a page designer (preview, printer and PDF draw it alike).
class PagePrintTarget : public PrintTarget {
public:
    explicit PagePrintTarget(report::PageDesigner& designer) : designer_(designer) {}
    double Width() const override;
    double TextWidth(const QString& text) const override;
    void Print(const QString& text) override;

private:
    report::PageDesigner& designer_;
};

void PrintCenter(PrintTarget& target, double y, const QString& text);
void PrintAt(PrintTarget& target, double x, double y, const QString& text);
// The text followed by spaces up to `width` characters; a longer text throws std::invalid_argument.
QString PadSpace(const QString& text, int width);
void SetPrintFont(PrintTarget& target, const QString& fontName, double fontSize);
// "bold", "italic", "strikethru" and "underline" joined by "_", in any case; other words are ignored.
void SetPrintStyle(PrintTarget& target, const QString& style);

// A printer's device figures in its pixels, as the measuring procedures read them.
struct PrinterMetrics {
    double physicalWidth = 0, physicalHeight = 0;  // the sheet
    double printableWidth = 0, printableHeight = 0;
    double offsetX = 0, offsetY = 0;  // left and top unprintable edge
    double dpiX = 0, dpiY = 0;
    static PrinterMetrics of(const QPrinter& printer);
};

// Device pixels to twips on an axis of `dpi`, rounded to the nearest, a half to the even neighbour.
int DeviceToTwips(double pixels, double dpi);

void GetPaperSize(const PrinterMetrics& m, int& height, int& width);
void GetPrintArea(const PrinterMetrics& m, int& width, int& height);
void GetPrintMargin(const PrinterMetrics& m, int& top, int& left, int& right, int& bottom);
void GetPaperSize(const QPrinter& printer, int& height, int& width);
void GetPrintArea(const QPrinter& printer, int& width, int& height);
void GetPrintMargin(const QPrinter& printer, int& top, int& left, int& right, int& bottom);

}  // namespace pelkan
