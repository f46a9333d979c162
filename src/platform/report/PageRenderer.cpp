#include "platform/report/PageRenderer.h"

#include "platform/report/ReportError.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>
#include <unordered_map>

namespace report {

namespace {

// Fonts are sized in twips (the painter's units), so that one drawing serves every device.
const QFont& fontFor(const PageFont& f) {
    // Neighbouring items mostly share their font: keep the last one at hand.
    static PageFont lastKey;
    static QFont lastFont;
    static bool haveLast = false;
    if (haveLast && f == lastKey) return lastFont;
    static QHash<QString, QFont> cache;
    const QString key = QStringLiteral("%1|%2|%3%4%5%6")
                            .arg(f.name)
                            .arg(f.size)
                            .arg(int(f.bold))
                            .arg(int(f.italic))
                            .arg(int(f.underline))
                            .arg(int(f.strikeout));
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font = qfontInTwips(f);
        font.setHintingPreference(QFont::PreferNoHinting);
        it = cache.insert(key, font);
    }
    lastKey = f;
    lastFont = *it;
    haveLast = true;
    return lastFont;
}

// A slip page measures the same captions, letters and amounts on page after page: each text is
// measured once per font and device resolution.
qreal advanceOf(const QPainter& p, const QFontMetricsF& fm, const QString& text) {
    static std::unordered_map<QString, QHash<QString, qreal>> byFont;  // node-based: references stay
    static QFont lastFont;
    static int lastDpi = 0;
    static QHash<QString, qreal>* widths = nullptr;
    const int dpi = p.device() ? p.device()->logicalDpiX() : 0;
    if (!widths || dpi != lastDpi || !(p.font() == lastFont)) {
        lastFont = p.font();
        lastDpi = dpi;
        widths = &byFont[lastFont.toString() + u'|' + QString::number(dpi)];
    }
    if (const auto it = widths->constFind(text); it != widths->constEnd()) return *it;
    if (widths->size() >= 8192) widths->clear();  // a bound on what a long run keeps
    const qreal w = fm.horizontalAdvance(text);
    widths->insert(text, w);
    return w;
}

// One line of text placed where QPainter's rectangle layout places it, without that layout's
// line breaking: a slip page draws a thousand short texts, and breaking them into lines took most
// of its time. Anything the layout does more than place one line goes to the painter as before.
void drawTextIn(QPainter& p, const QRectF& r, int flags, const QString& text) {
    if ((flags & Qt::TextWordWrap) || text.contains(u'\n') || text.contains(u'\t') || text.contains(QChar::LineSeparator)) {
        p.drawText(r, flags, text);
        return;
    }
    const QFontMetricsF fm(p.font(), p.device());
    // The layout's one line is as wide as the text, trailing spaces too, and as high as ascent and descent.
    const qreal height = fm.ascent() + fm.descent();
    qreal x = r.x(), y = r.y();
    if (flags & Qt::AlignRight) x += r.width() - advanceOf(p, fm, text);
    else if (flags & Qt::AlignHCenter) x += (r.width() - advanceOf(p, fm, text)) / 2;
    if (flags & Qt::AlignBottom) y += r.height() - height;
    else if (flags & Qt::AlignVCenter) y += (r.height() - height) / 2;
    p.drawText(QPointF(x, y + fm.ascent()), text);
}

// Characters that turn a quarter when written vertically: brackets, dashes and the long vowel.
bool turnsInVerticalText(QChar c) {
    static const QString turning = QStringLiteral("ー－—―…‥（）「」『』【】〔〕［］｛｝〈〉《》()[]{}<>-=＝~〜～:：");
    return turning.contains(c);
}

void drawVertical(QPainter& p, const PageItem& it, const QFont& font) {
    const QString text = it.text;
    const double em = font.pixelSize();
    if (text.isEmpty() || em <= 0) return;
    const qsizetype perColumn = std::max<qsizetype>(1, qsizetype(std::floor(it.rect.height() / em + 1e-6)));
    const qsizetype columns = (text.size() + perColumn - 1) / perColumn;
    const double width = columns * em;
    double right;  // right edge of the first column
    switch (it.align) {
    case HAlign::Left: right = it.rect.left() + width; break;
    case HAlign::Right: right = it.rect.right(); break;
    default: right = it.rect.center().x() + width / 2; break;
    }
    for (qsizetype col = 0; col < columns; ++col) {
        const QString part = text.mid(col * perColumn, perColumn);
        const double length = part.size() * em;
        double top;
        switch (it.valign) {
        case VAlign::Top: top = it.rect.top(); break;
        case VAlign::Bottom: top = it.rect.bottom() - length; break;
        default: top = it.rect.center().y() - length / 2; break;
        }
        const double left = right - (col + 1) * em;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QRectF cell(left, top + i * em, em, em);
            if (turnsInVerticalText(part[i])) {
                p.save();
                p.translate(cell.center());
                p.rotate(90);
                drawTextIn(p, QRectF(-em / 2, -em / 2, em, em), Qt::AlignCenter | Qt::TextDontClip, QString(part[i]));
                p.restore();
            } else {
                drawTextIn(p, cell, Qt::AlignCenter | Qt::TextDontClip, QString(part[i]));
            }
        }
    }
}

QPen penFor(const PageItem& it) {
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, it.lineWidth * kTwipsPerPoint));
    pen.setCapStyle(Qt::FlatCap);
    pen.setStyle(it.lineStyle == LineStyle::Dash  ? Qt::DashLine
                 : it.lineStyle == LineStyle::Dot ? Qt::DotLine
                                                  : Qt::SolidLine);
    return pen;
}

}  // namespace

void paintPage(QPainter& p, const Page& page) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBrush(Qt::NoBrush);
    const QPen textPen(Qt::black);
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (it.text.isEmpty()) break;
            const QFont& font = fontFor(it.font);
            p.setFont(font);
            p.setPen(textPen);
            if (it.vertical) {
                drawVertical(p, it, font);
                break;
            }
            int flags = Qt::TextDontClip;
            flags |= it.align == HAlign::Left ? Qt::AlignLeft : it.align == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
            flags |= it.valign == VAlign::Top ? Qt::AlignTop : it.valign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
            if (it.wrap) flags |= Qt::TextWordWrap;
            drawTextIn(p, it.rect, flags, it.text);
            break;
        }
        case PageItem::Kind::Line:
            p.setPen(penFor(it));
            p.drawLine(it.line);
            break;
        case PageItem::Kind::Box:
            p.setPen(penFor(it));
            p.drawRect(it.rect);
            break;
        case PageItem::Kind::Ellipse:
            p.setPen(penFor(it));
            p.drawEllipse(it.rect);
            break;
        }
    }
    p.restore();
}

void writePdf(const ReportDocument& doc, const QString& path) {
    if (doc.pages.isEmpty())
        throw ReportError(ErrOutput, QStringLiteral("PDF ファイル「%1」に書くページがありません").arg(path));
    QPdfWriter writer(path);
    writer.setResolution(int(kTwipsPerInch));  // one device unit is one twip
    writer.setCreator(QStringLiteral("Pelkan"));
    writer.setTitle(doc.title);
    writer.setPageLayout(pageLayoutOf(doc.pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(ErrOutput, QStringLiteral("PDF ファイル「%1」を書けません").arg(path));
    for (qsizetype i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayoutOf(doc.pages[i]));
            writer.newPage();
        }
        paintPage(painter, doc.pages[i]);
    }
    if (!painter.end() || QFileInfo(path).size() == 0)
        throw ReportError(ErrOutput, QStringLiteral("PDF ファイル「%1」を書けません").arg(path));
}

void printDocument(const ReportDocument& doc, QPrinter& printer) {
    if (doc.pages.isEmpty()) return;
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    printer.setPageLayout(pageLayoutOf(doc.pages.first()));
    qsizetype from = 0, to = doc.pages.size() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min<qsizetype>(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(ErrOutput, QStringLiteral("プリンタ「%1」に印刷できません").arg(printer.printerName()));
    for (qsizetype i = from; i <= to; ++i) {
        if (i > from) {
            printer.setPageLayout(pageLayoutOf(doc.pages[i]));
            printer.newPage();
        }
        painter.save();
        painter.scale(printer.logicalDpiX() / kTwipsPerInch, printer.logicalDpiY() / kTwipsPerInch);
        paintPage(painter, doc.pages[i]);
        painter.restore();
    }
    painter.end();
}

}  // namespace report
