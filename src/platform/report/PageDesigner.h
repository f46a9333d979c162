#pragma once
// Base of the page designers (the withholding slips): draws texts, vertical texts, lines,
// boxes and circles at twips positions on fixed pages, into the same page model that report
// runs produce, so that preview, printing and PDF serve both alike.
#include "platform/report/PageModel.h"

namespace report {

class PageDesigner {
public:
    explicit PageDesigner(QPageSize::PageSizeId paper = QPageSize::A4,
                          QPageLayout::Orientation orientation = QPageLayout::Portrait);

    // The sheet of the pages begun from now on.
    void setPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);
    QSizeF paperSize() const;  // twips, as the sheet lies

    // Where (0, 0) of the drawing calls lies on the sheet, in twips: the margin, or the corner
    // of one copy of a form printed several times on a page.
    void setOrigin(const QPointF& origin) { origin_ = origin; }
    QPointF origin() const { return origin_; }

    void setFont(const PageFont& font) { font_ = font; }
    const PageFont& font() const { return font_; }

    int newPage();  // begins a page and returns its index
    int pageCount() const { return int(doc_.pages.size()); }

    // Each draw adds one item to the current page (beginning the first page when none is) and
    // returns it for further settings; the reference holds until the next draw.
    PageItem& drawText(const QRectF& box, const QString& text, HAlign align = HAlign::Left,
                       VAlign valign = VAlign::Middle, const QString& name = QString());
    // Written top to bottom; a text longer than the box continues in the next column to the left.
    PageItem& drawVerticalText(const QRectF& box, const QString& text, VAlign valign = VAlign::Top,
                               HAlign align = HAlign::Center, const QString& name = QString());
    PageItem& drawLine(const QPointF& from, const QPointF& to, double widthPoints = 0.5,
                       LineStyle style = LineStyle::Solid, const QString& name = QString());
    PageItem& drawBox(const QRectF& box, double widthPoints = 0.5, LineStyle style = LineStyle::Solid,
                      const QString& name = QString());
    PageItem& drawCircle(const QRectF& box, double widthPoints = 0.5, const QString& name = QString());

    Page& page();  // the current page (begun when none is)
    ReportDocument& document() { return doc_; }
    ReportDocument takeDocument();
    // The pages drawn so far, taken out of the designer (a run that lays out one page at a time).
    QList<Page> takePages();

private:
    PageItem& add(PageItem item);

    QPageSize::PageSizeId paper_;
    QPageLayout::Orientation orientation_;
    QPointF origin_;
    PageFont font_;
    ReportDocument doc_;
};

// A one-line text wider than its box prints in a smaller size, a hair under the box's width,
// instead of running over what lies beside it (report fields that ask to fit, designers' texts).
void shrinkToFit(PageItem& item);

}  // namespace report
