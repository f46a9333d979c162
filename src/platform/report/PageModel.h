#pragma once
// Laid-out pages: what a report run or a page designer produces and what the preview, the
// printer and the PDF writer draw. All positions and sizes are in twips (1/1440 inch) from the
// top left corner of the sheet; font sizes and line widths are in points.
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

namespace report {

inline constexpr double kTwipsPerPoint = 20.0;
inline constexpr double kTwipsPerInch = 1440.0;

struct PageFont {
    QString name = QStringLiteral("ＭＳ 明朝");  // as the layout names it; mapped when drawn
    double size = 9.0;                            // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool operator==(const PageFont&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class LineStyle { Solid, Dash, Dot };

struct PageItem {
    enum class Kind { Text, Line, Box, Ellipse };
    Kind kind = Kind::Text;
    QString name;   // the layout's name of the control, when it has one
    QRectF rect;    // text, box and ellipse: the box; line: its bounding box
    QLineF line;    // line only
    QString text;   // text only: what prints
    PageFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool vertical = false;  // written top to bottom, columns from right to left
    bool wrap = false;      // horizontal text broken into lines inside the box
    double lineWidth = 0.5; // points; line, box and ellipse
    LineStyle lineStyle = LineStyle::Solid;
};

struct Page {
    QPageSize::PageSizeId paper = QPageSize::A4;  // QPageSize::Custom with size set by hand
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF size;  // twips, as the sheet lies (width > height in landscape)
    QList<PageItem> items;

    // The texts on the page in drawing order (for tests and searches).
    QStringList texts() const;
    const PageItem* findByName(const QString& name) const;
};

struct ReportDocument {
    QString title;
    QList<Page> pages;
};

// Sheet size in twips for a paper and orientation.
QSizeF paperSizeTwips(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);
// The page layout (no margins: positions are measured from the sheet's corner) of a page.
QPageLayout pageLayoutOf(const Page& page);

// The font that draws a layout font: Windows font names map to the IPA fonts.
QString mapFontFamily(const QString& windowsName);
QFont qfontOf(const PageFont& font);
// The same font sized in twips, for painters and metrics that work in twips.
QFont qfontInTwips(const PageFont& font);
// The width a one-line text prints in its font, in twips.
double textWidthTwips(const PageFont& font, const QString& text);

}  // namespace report
