#pragma once
// Builds the elements of one slip copy: lines numbered as they are added (thick ones BLine…),
// captions, bound boxes and circles. Shared by the designers' profiles.
#include "slips/rules/SlipLayout.h"

#include <algorithm>

namespace pelkan::slips {

inline const QString kSlipMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kSlipGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kSlipPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Builds one copy's elements; lines are numbered as they are added, thick ones as BLine.
class SlipGrid {
public:
    QList<SlipElement> items;

    void h(double y, double x1, double x2, int weight = 1, SlipLineStyle style = SlipLineStyle::Solid) {
        line({x1, y}, {x2, y}, weight, style);
    }
    void v(double x, double y1, double y2, int weight = 1, SlipLineStyle style = SlipLineStyle::Solid) {
        line({x, y1}, {x, y2}, weight, style);
    }
    void line(QPointF from, QPointF to, int weight, SlipLineStyle style) {
        SlipElement e;
        e.kind = SlipElement::Kind::Line;
        e.name = (weight == 5 ? QStringLiteral("BLine%1") : QStringLiteral("Line%1")).arg(++lines_);
        e.from = from;
        e.to = to;
        e.weight = weight;
        e.style = style;
        items << e;
    }
    SlipElement& text(const QRectF& r, const QString& t, double size = 6, SlipAlign align = SlipAlign::Center,
                      const QString& font = kSlipMincho) {
        SlipElement e;
        e.kind = SlipElement::Kind::Caption;
        e.name = QStringLiteral("Label%1").arg(++labels_);
        e.rect = r;
        e.text = t;
        e.font = {font, size};
        e.align = align;
        items << e;
        return items.last();
    }
    SlipElement& vtext(const QRectF& r, const QString& t, double size = 5, const QString& font = kSlipMincho) {
        SlipElement& e = text(r, t, size, SlipAlign::Center, font);
        e.vertical = true;
        return e;
    }
    SlipElement& box(const QString& field, const QString& name, const QRectF& r, SlipAlign align,
                     const QString& font = kSlipPGothic, double size = 9) {
        SlipElement e;
        e.kind = SlipElement::Kind::Box;
        e.name = name;
        e.field = field;
        e.rect = r;
        e.align = align;
        e.font = {font, size};
        items << e;
        return items.last();
    }
    SlipElement& amount(const QString& field, const QString& name, const QRectF& r, SlipAlign align,
                        const QString& font = kSlipPGothic, double size = 9) {
        SlipElement& e = box(field, name, r, align, font, size);
        e.format = QStringLiteral("#,##0");
        return e;
    }
    void circle(const QString& name, const QRectF& r) {
        SlipElement e;
        e.kind = SlipElement::Kind::Circle;
        e.name = name;
        e.rect = r;
        items << e;
    }

private:
    int lines_ = 0, labels_ = 0;
};

// The extent of an element of a copy, for profiles that rearrange another year's sheet.
inline double elementTop(const SlipElement& e) {
    return e.kind == SlipElement::Kind::Line ? std::min(e.from.y(), e.to.y()) : e.rect.top();
}
inline double elementBottom(const SlipElement& e) {
    return e.kind == SlipElement::Kind::Line ? std::max(e.from.y(), e.to.y()) : e.rect.bottom();
}
inline double elementLeft(const SlipElement& e) {
    return e.kind == SlipElement::Kind::Line ? std::min(e.from.x(), e.to.x()) : e.rect.left();
}
inline double elementRight(const SlipElement& e) {
    return e.kind == SlipElement::Kind::Line ? std::max(e.from.x(), e.to.x()) : e.rect.right();
}

// Lines of an added block get names of their own, so that they stay apart from the sheet's.
inline void renameBlockLines(QList<SlipElement>& items, const QString& block) {
    for (SlipElement& e : items)
        if (e.kind == SlipElement::Kind::Line)
            e.name = (e.name.startsWith(u'B') ? QStringLiteral("BLine") : QStringLiteral("Line")) + block +
                     e.name.mid(e.name.indexOf(QLatin1String("Line")) + 4);
}

// The top of the status row on the sheets from 2016, before the rows of the names are added:
// the lower rows under the remarks take a little more room than the 2013 sheet's.
inline constexpr double kStatusTopFrom2016 = 3860;

// The 2018 form on the 2013 sheet before the rows of the names are added; the 2020 form starts
// from it.
SlipProfile SlipSheetFrom2018();
// Adds the rows of the spouse's and the dependants' names at y = top of each copy (what lies
// below moves down) and brings the taller copies back onto the page.
void AddNameRows(SlipProfile& p, double top);

}  // namespace pelkan::slips
