#include "slips/rules/SlipProfiles.h"

#include "slips/rules/SlipGrid.h"

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

// The status row of the sheets from 2016 (twips of copy 1): that of the 2013 sheet, lower by
// the rows under the remarks.
constexpr double kDown = kStatusTopFrom2016 - 3745;
constexpr double kStatusTop = 3745 + kDown, kHeads = 4025 + kDown, kMarks = 4305 + kDown, kStatusBottom = 4590 + kDown;
// The marks of 寡婦 and 寡夫 before 2020, where 寡婦, ひとり親 and 勤労学生 now stand.
constexpr double kWidowLeft = 2630, kStudentRight = 3832;

// The status row's part from 寡婦 to 勤労学生: the head over 寡婦 一般/特別, the 寡夫 column and
// their marks, and the rules between them.
bool oldWidowMarks(const SlipElement& e) {
    if (elementTop(e) < kStatusTop || elementTop(e) >= kStatusBottom) return false;
    if (e.kind == SlipElement::Kind::Line) {
        const bool vertical = e.from.x() == e.to.x();
        if (vertical) return e.from.x() > kWidowLeft && e.from.x() < kStudentRight;
        return elementTop(e) == kHeads && elementLeft(e) < kWidowLeft && elementRight(e) > kWidowLeft;  // the heads' rule
    }
    return elementLeft(e) >= kWidowLeft && elementRight(e) <= kStudentRight;
}

// The status marks in their 2020 form: 本人が障害者 keeps its head; 寡婦, ひとり親 and 勤労学生
// share the rest up to 中途就・退職.
void widowMarks(SlipGrid& g) {
    g.h(kHeads, 2038, kWidowLeft);
    const double cols[] = {kWidowLeft, 3030, 3430, kStudentRight};
    for (double x : {cols[1], cols[2]}) g.v(x, kStatusTop, kStatusBottom);
    const struct {
        const char16_t* caption;
        const char16_t* field;
    } boxes[] = {{u"寡婦", u"Fld寡婦"}, {u"ひとり親", u"Fldひとり親"}, {u"勤労学生", u"Fld勤労学生"}};
    for (int i = 0; i < 3; ++i) {
        const double w = cols[i + 1] - cols[i];
        g.vtext({cols[i], kStatusTop + 30, w, 520}, QString::fromUtf16(boxes[i].caption));
        const QString field = QString::fromUtf16(boxes[i].field);
        g.box(field, u"F"_s + field.mid(3), {cols[i], kMarks, w, kStatusBottom - kMarks}, SlipAlign::Center);
    }
}

// The birth date's era marks 明 大 昭 平 with the rules between them; the 2020 form adds 令.
constexpr double kEraLeft = 5294, kEraRight = 6555;
bool oldEraMarks(const SlipElement& e) {
    if (elementTop(e) < kHeads || elementBottom(e) > kStatusBottom) return false;
    if (e.kind == SlipElement::Kind::Line) return e.from.x() == e.to.x() && e.from.x() > kEraLeft && e.from.x() < kEraRight;
    return elementLeft(e) >= kEraLeft && elementRight(e) <= kEraRight;
}

void eraMarks(SlipGrid& g) {
    constexpr double w = (kEraRight - kEraLeft) / 5;
    const struct {
        const char16_t* caption;
        const char16_t* field;
    } eras[] = {{u"明", u"Fld生年月日明治"}, {u"大", u"Fld生年月日大正"}, {u"昭", u"Fld生年月日昭和"},
                {u"平", u"Fld生年月日平成"}, {u"令", u"Fld生年月日令和"}};
    for (int i = 0; i < 5; ++i) {
        const double x = kEraLeft + w * i;
        if (i > 0) g.v(x, kHeads, kStatusBottom);
        g.text({x, kHeads, w, kMarks - kHeads}, QString::fromUtf16(eras[i].caption), 5);
        const QString field = QString::fromUtf16(eras[i].field);
        g.box(field, u"F"_s + field.mid(3), {x, kMarks, w, kStatusBottom - kMarks}, SlipAlign::Center);
    }
}

SlipProfile makeR2() {
    // The 2018 sheet with the changes of the 2020 form: 寡夫 gone, one 寡婦 box, ひとり親 added,
    // 令 among the eras, and the basic deduction and the income adjustment in the spouse's row.
    // The rest prints and fills as from 2018.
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
        grid << e;
    }
    SlipGrid more;
    widowMarks(more);
    eraMarks(more);
    // The small-business mutual aid held in the social insurance sum, small just after the
    // cell's 内 and clear of the sum, which stands at the cell's right before its 円: nine digits
    // of each keep apart.
    for (const SlipElement& e : grid)
        if (e.kind == SlipElement::Kind::Box && e.name == u"F社会保険料等の金額"_s)
            more.amount(u"Fld社会保険料等の金額内"_s, u"F社会保険料等の金額内"_s,
                        {e.rect.left() + 160, e.rect.top() - 17, 700, 130}, SlipAlign::Left, kSlipPGothic, 5);
    renameBlockLines(more.items, u"R"_s);
    for (SlipElement& e : more.items)
        if (e.kind == SlipElement::Kind::Caption) e.name = u"LabelR"_s + e.name.mid(5);
    p.layout.grid = grid + more.items;
    AddNameRows(p, kStatusTop);
    return p;
}

}  // namespace

const SlipProfile& SlipProfileR2() {
    static const SlipProfile p = makeR2();
    return p;
}

}  // namespace pelkan::slips
