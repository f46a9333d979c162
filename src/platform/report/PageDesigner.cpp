/*
 * Turns drawing calls into items on the pages of a ReportDocument. A draw shifts its position by
 * the current origin, fills a PageItem and hands it through add() to the last page, which page()
 * begins when there is none. Paper, origin and font are state that later calls pick up, so set
 * them before the draws they are meant for.
 */
#include "platform/report/PageDesigner.h"

namespace report {

PageDesigner::PageDesigner(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
    : paper_(paper), orientation_(orientation) {}

void PageDesigner::setPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
    paper_ = paper;
    orientation_ = orientation;
}

QSizeF PageDesigner::paperSize() const { return paperSizeTwips(paper_, orientation_); }

// The sheet is copied into the page, so a later setPaper leaves pages already begun as they are.
int PageDesigner::newPage() {
    Page p;
    p.paper = paper_;
    p.orientation = orientation_;
    p.size = paperSize();
    doc_.pages << p;
    return int(doc_.pages.size()) - 1;
}

Page& PageDesigner::page() {
    if (doc_.pages.isEmpty()) newPage();
    return doc_.pages.held().last();
}

PageItem& PageDesigner::add(PageItem item) {
    Page& p = page();
    p.items << std::move(item);
    return p.items.last();
}

PageItem& PageDesigner::drawText(const QRectF& box, const QString& text, HAlign align, VAlign valign,
                                 const QString& name) {
    PageItem it;
    it.name = name;
    it.rect = box.translated(origin_);
    it.text = text;
    it.font = font_;
    it.align = align;
    it.valign = valign;
    return add(std::move(it));
}

PageItem& PageDesigner::drawVerticalText(const QRectF& box, const QString& text, VAlign valign, HAlign align,
                                         const QString& name) {
    PageItem& it = drawText(box, text, align, valign, name);
    it.vertical = true;
    return it;
}

PageItem& PageDesigner::drawLine(const QPointF& from, const QPointF& to, double widthPoints, LineStyle style,
                                 const QString& name) {
    PageItem it;
    it.kind = PageItem::Kind::Line;
    it.name = name;
    it.line = QLineF(from + origin_, to + origin_);
    // The line keeps its direction, its rect does not: from (100, 50) to (20, 50) at origin (0, 0)
    // the rect runs from x 20 to 100 with no height.
    it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
    it.lineWidth = widthPoints;
    it.lineStyle = style;
    return add(std::move(it));
}

PageItem& PageDesigner::drawBox(const QRectF& box, double widthPoints, LineStyle style, const QString& name) {
    PageItem it;
    it.kind = PageItem::Kind::Box;
    it.name = name;
    it.rect = box.translated(origin_);
    it.lineWidth = widthPoints;
    it.lineStyle = style;
    return add(std::move(it));
}

PageItem& PageDesigner::drawCircle(const QRectF& box, double widthPoints, const QString& name) {
    PageItem& it = drawBox(box, widthPoints, LineStyle::Solid, name);
    it.kind = PageItem::Kind::Ellipse;
    return it;
}

QList<Page> PageDesigner::takePages() {
    QList<Page> pages = std::move(doc_.pages.held());
    // A fresh list replaces the moved one; the document's other fields stay, as do paper, origin
    // and font.
    doc_.pages = PageList();
    return pages;
}

ReportDocument PageDesigner::takeDocument() {
    ReportDocument d = std::move(doc_);
    doc_ = ReportDocument{};
    return d;
}

void shrinkToFit(PageItem& item) {
    if (item.kind != PageItem::Kind::Text || item.text.isEmpty() || item.vertical || item.wrap) return;
    const double ink = textWidthTwips(item.font, item.text);
    // A 10 point text 2000 twips wide in a box of 1000 becomes 10 * 1000 * 0.97 / 2000 = 4.85
    // points. The spare 3% absorbs widths that do not shrink exactly with the size, as fonts are
    // measured at whole pixels.
    if (ink > item.rect.width() && ink > 0) item.font.size *= item.rect.width() * 0.97 / ink;
}

}  // namespace report
