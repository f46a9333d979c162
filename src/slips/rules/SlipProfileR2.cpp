#include "slips/rules/SlipProfiles.h"

#include "slips/rules/SlipGrid.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

// The 2013 sheet's rows that the 2020 form changes (twips of copy 1).
constexpr double kStatusTop = 3745, kRight = 7860;
constexpr double kRow = 240;  // the row of the basic deduction and the income adjustment
// The marks of 寡婦 and 寡夫 before 2020, where 寡婦, ひとり親 and 勤労学生 now stand.
constexpr double kWidowLeft = 2630, kStudentRight = 3832;

// Everything from the status row down moves a row lower; a rule reaching it grows.
void lower(SlipElement& e) {
    for (QPointF* p : {&e.from, &e.to})
        if (p->y() >= kStatusTop) p->ry() += kRow;
    if (e.kind != SlipElement::Kind::Line && e.rect.top() >= kStatusTop) e.rect.translate(0, kRow);
}

// The status row's part from 寡婦 to 勤労学生: the head over 寡婦 一般/特別, the 寡夫 column and
// their marks, and the rules between them.
bool oldWidowMarks(const SlipElement& e) {
    if (elementTop(e) < kStatusTop || elementTop(e) >= 4590) return false;
    if (e.kind == SlipElement::Kind::Line) {
        const bool vertical = e.from.x() == e.to.x();
        if (vertical) return e.from.x() > kWidowLeft && e.from.x() < kStudentRight;
        return elementTop(e) == 4025 && elementLeft(e) < kWidowLeft && elementRight(e) > kWidowLeft;  // the heads' rule
    }
    return elementLeft(e) >= kWidowLeft && elementRight(e) <= kStudentRight;
}

// The row added under the premiums and the status marks in their 2020 form, in lowered places.
void added(SlipGrid& g) {
    const auto dash = SlipLineStyle::Dash;
    g.h(kStatusTop, 3195, kRight, 1, dash);
    g.text({3215, kStatusTop, 1243, kRow}, u"基礎控除の額"_s, 5, SlipAlign::Left);
    g.amount(u"Fld基礎控除の額"_s, u"F基礎控除の額"_s, {4458, kStatusTop + 15, 910, 225}, SlipAlign::Right);
    g.text({5388, kStatusTop, 1397, kRow}, u"所得金額調整控除額"_s, 5, SlipAlign::Left);
    g.amount(u"Fld所得金額調整控除額"_s, u"F所得金額調整控除額"_s, {6785, kStatusTop + 15, 910, 225}, SlipAlign::Right);
    g.text({7695, kStatusTop, 165, kRow}, u"円"_s, 5);

    // 本人が障害者 keeps its head; 寡婦, ひとり親 and 勤労学生 share the rest up to 中途就・退職.
    constexpr double t = kStatusTop + kRow, marks = 4305 + kRow, b = 4590 + kRow;
    g.h(4025 + kRow, 2038, kWidowLeft);
    const double cols[] = {kWidowLeft, 3030, 3430, kStudentRight};
    for (double x : {cols[1], cols[2]}) g.v(x, t, b);
    const struct {
        const char16_t* caption;
        const char16_t* field;
    } boxes[] = {{u"寡婦", u"Fld寡婦"}, {u"ひとり親", u"Fldひとり親"}, {u"勤労学生", u"Fld勤労学生"}};
    for (int i = 0; i < 3; ++i) {
        const double w = cols[i + 1] - cols[i];
        g.vtext({cols[i], t + 30, w, 520}, QString::fromUtf16(boxes[i].caption));
        const QString field = QString::fromUtf16(boxes[i].field);
        g.box(field, u"F"_s + field.mid(3), {cols[i], marks, w, b - marks}, SlipAlign::Center);
    }
}

// The birth date's era marks 明 大 昭 平 with the rules between them; the 2020 form adds 令.
constexpr double kEraLeft = 5294, kEraRight = 6555;
bool oldEraMarks(const SlipElement& e) {
    if (elementTop(e) < 4025 || elementBottom(e) > 4590) return false;
    if (e.kind == SlipElement::Kind::Line) return e.from.x() == e.to.x() && e.from.x() > kEraLeft && e.from.x() < kEraRight;
    return elementLeft(e) >= kEraLeft && elementRight(e) <= kEraRight;
}

void eraMarks(SlipGrid& g) {
    constexpr double t = 4025 + kRow, marks = 4305 + kRow, b = 4590 + kRow, w = (kEraRight - kEraLeft) / 5;
    const struct {
        const char16_t* caption;
        const char16_t* field;
    } eras[] = {{u"明", u"Fld生年月日明治"}, {u"大", u"Fld生年月日大正"}, {u"昭", u"Fld生年月日昭和"},
                {u"平", u"Fld生年月日平成"}, {u"令", u"Fld生年月日令和"}};
    for (int i = 0; i < 5; ++i) {
        const double x = kEraLeft + w * i;
        if (i > 0) g.v(x, t, b);
        g.text({x, t, w, marks - t}, QString::fromUtf16(eras[i].caption), 5);
        const QString field = QString::fromUtf16(eras[i].field);
        g.box(field, u"F"_s + field.mid(3), {x, marks, w, b - marks}, SlipAlign::Center);
    }
}

SlipProfile makeR2() {
    // The 2013 sheet with the changes of the 2020 form: 寡夫 gone, one 寡婦 box, ひとり親 added,
    // and a row for the basic deduction and the income adjustment under the premiums, so the
    // status row and the payer sit a row lower. The rest prints and fills as from 2013.
    SlipProfile p = SlipSheetFrom2018();
    p.formName = u"rep_kyuyosiharaiMeisaisyo_R2"_s;
    p.fill.form2020 = true;

    QList<SlipElement> grid;
    for (SlipElement e : p.layout.grid) {
        if (oldWidowMarks(e) || oldEraMarks(e)) continue;
        if (e.kind == SlipElement::Kind::Caption && e.text == u"給与所得控除後の金額"_s) {
            // From 2020 the income is the one after the income-amount adjustment.
            SlipElement below = e;
            e.rect = {e.rect.left(), e.rect.top() + 5, e.rect.width(), 140};
            e.font.size = 6;
            below.name = u"LabelR0"_s;
            below.text = u"（調整控除後）"_s;
            below.rect = {e.rect.left(), e.rect.bottom(), e.rect.width(), 105};
            below.font.size = 5;
            grid << below;
        }
        lower(e);
        if (e.name == u"F摘要"_s) e.rect.setHeight(e.rect.height() + kRow);  // the remarks gain the row
        grid << e;
    }
    SlipGrid more;
    added(more);
    eraMarks(more);
    renameBlockLines(more.items, u"R"_s);
    for (SlipElement& e : more.items)
        if (e.kind == SlipElement::Kind::Caption) e.name = u"LabelR"_s + e.name.mid(5);
    p.layout.grid = grid + more.items;

    for (auto& extras : p.layout.extras)
        for (SlipElement& e : extras) {
            if (e.name.startsWith(u"LabelSide"_s)) e.rect.setHeight(e.rect.height() + kRow);
            // The tax office's row stays under the frame, above the copy below.
            if (e.name.startsWith(u"LineSeiri"_s)) {
                for (QPointF* pt : {&e.from, &e.to}) pt->ry() = pt->y() == 5385 ? 5570 : 5750;
            } else if (e.kind == SlipElement::Kind::Caption && e.rect.top() == 5385) {
                e.rect = QRectF(e.rect.left(), 5570, e.rect.width(), 180);
            }
        }
    AddNameRows(p, kStatusTop + kRow);
    return p;
}

}  // namespace

const SlipProfile& SlipProfileR2() {
    static const SlipProfile p = makeR2();
    return p;
}

}  // namespace pelkan::slips
