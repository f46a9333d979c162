#include "platform/report/LayoutCheck.h"

#include "platform/report/VerticalText.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

QString itemLabel(const ItemDef& it) {
    if (!it.name.isEmpty()) return it.name;
    if (!it.text.isEmpty()) return QStringLiteral("「%1」").arg(it.text);
    switch (it.kind) {
    case ItemDef::Kind::Line: return QStringLiteral("罫線");
    case ItemDef::Kind::Box: return QStringLiteral("枠");
    case ItemDef::Kind::Ellipse: return QStringLiteral("円");
    default: return QStringLiteral("項目");
    }
}

QString span(const QRectF& r) {
    return QStringLiteral("x %1-%2, y %3-%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
}

bool printsText(const ItemDef& it) {
    return it.kind == ItemDef::Kind::Text || it.kind == ItemDef::Kind::Field || it.kind == ItemDef::Kind::Summary;
}

// Whether a segment passes through the inside of a rectangle (Liang-Barsky clipping).
bool crosses(const QLineF& l, const QRectF& r) {
    if (r.width() <= 0 || r.height() <= 0) return false;
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0) return false;  // parallel to that edge and on or outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 >= t1) return false;
    }
    return true;
}

// The rules that items draw: their lines and the edges of their frames (a band's or a page's).
template <class Item>
QList<std::pair<const Item*, QLineF>> rulesOf(const QList<Item>& items) {
    QList<std::pair<const Item*, QLineF>> out;
    for (const Item& it : items) {
        if (it.kind == Item::Kind::Line) out.append({&it, it.line});
        if (it.kind != Item::Kind::Box) continue;
        const QRectF& r = it.rect;
        for (const QLineF& edge : {QLineF(r.topLeft(), r.topRight()), QLineF(r.bottomLeft(), r.bottomRight()),
                                   QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topRight(), r.bottomRight())})
            out.append({&it, edge});
    }
    return out;
}

// A vertical text stands one em a character in columns, as the page draws it: its ink is those
// cells, which must stay inside the box and off the strokes of the rules.
template <class Rules>
void verticalFaults(const PageItem& it, const Rules& rules, const QString& what, QStringList& out) {
    constexpr double slack = 1;  // twips
    const double em = it.font.size * kTwipsPerPoint;
    if (em <= 0) return;
    const qsizetype n = it.text.size();
    qsizetype columns = 0;
    const QRectF ink = verticalTextCells(it, &columns);
    // A caption too long for its box's height goes on in a second column beside the first.
    if (columns > 1 || ink.height() > it.rect.height() + slack || ink.width() > it.rect.width() + slack)
        out << QStringLiteral("%1 (高さ %2, %3 列) が枠 (高さ %4, 幅 %5) からはみ出しています")
                   .arg(what)
                   .arg(qRound(n * em))
                   .arg(columns)
                   .arg(it.rect.height())
                   .arg(it.rect.width());
    for (const auto& [rule, line] : rules) {
        const double half = rule->lineWidth * kTwipsPerPoint / 2;
        if (crosses(line, ink.adjusted(slack - half, slack - half, half - slack, half - slack))) {
            out << QStringLiteral("%1 を罫線%2が横切っています").arg(what, rule->name.isEmpty() ? QString() : u' ' + rule->name + u' ');
            break;
        }
    }
}

}  // namespace

QStringList layoutFaults(const ReportDefinition& def) {
    const double width = def.pageSize.width() - def.margins.left() - def.margins.right();
    const double height = def.pageSize.height() - def.margins.top() - def.margins.bottom();
    QStringList out;
    if (width <= 0 || height <= 0) {
        out << QStringLiteral("余白が用紙より大きく、印刷できる範囲がありません");
        return out;
    }
    const auto bands = namedBands(def);
    // Every page carries its header and footer; a band that cannot fit between them never prints whole.
    const double frame = def.pageHeader.height + def.pageFooter.height;
    constexpr double slack = 0.5;  // twips: rounding in hand-written files
    for (const auto& [where, band] : bands) {
        const bool pageBand = band == &def.pageHeader || band == &def.pageFooter;
        const double room = pageBand ? height : height - frame;
        if (band->height > room + slack)
            out << QStringLiteral("%1: 高さ %2 が用紙の印刷範囲（%3）に収まりません").arg(where).arg(band->height).arg(room);
        for (const ItemDef& it : band->items) {
            const QRectF r = it.rect;
            if (r.left() < -slack || r.top() < -slack || r.right() > width + slack || r.bottom() > band->height + slack)
                out << QStringLiteral("%1 の %2 (%3) が印刷範囲（幅 %4, 帯の高さ %5）の外にあります")
                           .arg(where, itemLabel(it), span(r))
                           .arg(width)
                           .arg(band->height);
        }
        // A text box that a rule runs through, or that lies over another, prints its text over them.
        const auto rules = rulesOf(band->items);
        for (qsizetype i = 0; i < band->items.size(); ++i) {
            const ItemDef& it = band->items[i];
            if (!printsText(it)) continue;
            const QRectF inside = it.rect.adjusted(slack, slack, -slack, -slack);
            for (const auto& [rule, line] : rules)
                if (crosses(line, inside)) {
                    out << QStringLiteral("%1 の %2 (%3) を%4が横切っています").arg(where, itemLabel(it), span(it.rect), itemLabel(*rule));
                    break;
                }
            for (qsizetype j = i + 1; j < band->items.size(); ++j) {
                const ItemDef& other = band->items[j];
                if (printsText(other) && inside.intersects(other.rect.adjusted(slack, slack, -slack, -slack)))
                    out << QStringLiteral("%1 の %2 (%3) と %4 (%5) が重なっています")
                               .arg(where, itemLabel(it), span(it.rect), itemLabel(other), span(other.rect));
            }
        }
    }
    return out;
}

QStringList printedFaults(const ReportDocument& doc, PrintedCheck check) {
    constexpr double slack = 1;  // twips
    QStringList out;
    for (qsizetype p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages[p];
        const auto rules = rulesOf(page.items);
        struct Inked {
            const PageItem* item;
            QRectF ink;
            QString what;
        };
        QList<Inked> inked;
        for (const PageItem& it : page.items) {
            if (it.kind != PageItem::Kind::Text || it.text.isEmpty() || it.wrap || it.text.contains(u'\n')) continue;
            if (it.vertical) {
                verticalFaults(it, rules, QStringLiteral("%1 頁の %2「%3」").arg(p + 1).arg(it.name).arg(it.text), out);
                continue;
            }
            const double ink = textWidthTwips(it.font, it.text);
            double from = it.rect.left();
            if (it.align == HAlign::Right) from = it.rect.right() - ink;
            else if (it.align == HAlign::Center) from = it.rect.center().x() - ink / 2;
            // The line of text is its font's height, placed in the box as the text is.
            const double high = std::min(it.rect.height(), it.font.size * kTwipsPerPoint);
            double top = it.rect.top();
            if (it.valign == VAlign::Bottom) top = it.rect.bottom() - high;
            else if (it.valign == VAlign::Middle) top = it.rect.center().y() - high / 2;
            const Inked t{&it, QRectF(from, top, ink, high), QStringLiteral("%1 頁の %2「%3」").arg(p + 1).arg(it.name).arg(it.text)};
            if (ink > it.rect.width() + slack) {
                out << QStringLiteral("%1 (幅 %2) が枠 (幅 %3) からはみ出しています").arg(t.what).arg(qRound(ink)).arg(it.rect.width());
            }
            for (const auto& [rule, line] : rules) {
                // A rule's own width counts: the ink must stay off its stroke.
                const double half = rule->lineWidth * kTwipsPerPoint / 2;
                if (crosses(line, t.ink.adjusted(slack - half, slack, half - slack, -slack))) {
                    out << QStringLiteral("%1 を罫線%2が横切っています")
                               .arg(t.what, rule->name.isEmpty() ? QString() : u' ' + rule->name + u' ');
                    break;
                }
            }
            // Two texts on one line whose ink meets print as one: "24,691,35624,691,356" reads as
            // neither. A glyph leaves a quarter of its line's height at most blank at the top and
            // bottom together, so a small mark above a figure whose lines overlap by less does not
            // touch it.
            if (check == PrintedCheck::AlsoTextsMeeting) {
                for (const Inked& other : inked) {
                    const double sameLine =
                        std::min(t.ink.bottom(), other.ink.bottom()) - std::max(t.ink.top(), other.ink.top());
                    if (sameLine > std::min(t.ink.height(), other.ink.height()) / 4 &&
                        t.ink.right() + slack > other.ink.left() && other.ink.right() + slack > t.ink.left())
                        out << QStringLiteral("%1 (%2) と %3 (%4) が重なっています")
                                   .arg(other.what, span(other.ink), t.what, span(t.ink));
                }
            }
            inked.append(t);
        }
    }
    return out;
}

}  // namespace report
