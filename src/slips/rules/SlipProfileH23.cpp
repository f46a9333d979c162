#include "slips/rules/SlipProfiles.h"

#include "slips/rules/SlipGrid.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

// The 2012 sheet's rows that 2011 arranges differently (twips of copy 1).
constexpr double kRemarksTop = 2820, kRemarksFirstLine = 3045, kPremiumColumn = 5368;
constexpr double kStatusTop = 3745, kPayerTop = 4590, kBottom = 5310, kLeft = 270, kRight = 7860;
constexpr double kRaise = 240;  // the status row and the payer box's top sit this much higher

void raise(SlipElement& e) {
    e.from.ry() -= kRaise;
    e.to.ry() -= kRaise;
    e.rect.translate(0, -kRaise);
}

// The remarks: three one-line boxes on the left, three amounts in the right column.
void remarks(SlipGrid& g) {
    const double bandBottom = kStatusTop - kRaise;
    g.v(5295, kRemarksTop, bandBottom);
    g.h(3045, 5295, kRight);
    g.h(3270, 5295, kRight);
    g.v(6630, kRemarksTop, bandBottom);
    const struct {
        double captionTop, amountTop, size;
        QString caption, field, box;
    } rows[] = {{2820, 2820, 7, u"配偶者の合計所得"_s, u"Fld配偶者の合計所得"_s, u"F配偶者の合計所得"_s},
                {3045, 3060, 6, u"個人年金保険料の金額"_s, u"Fld個人年金保険料の金額"_s, u"F個人年金保険料の金額"_s},
                {3270, 3280, 5.5, u"旧長期損害保険料の金額"_s, u"Fld長期損害保険料の金額"_s, u"F長期損害保険料の金額"_s}};
    for (const auto& r : rows) {
        g.text({5310, r.captionTop, 1320, 225}, r.caption, r.size, SlipAlign::Left);
        g.amount(r.field, r.box, {6660, r.amountTop, 960, 225}, SlipAlign::Right);
        g.text({7635, r.amountTop, 210, 225}, u"円"_s, 6);
    }
    const QString lines[] = {u"Fld摘要"_s, u"Fld前職総支給額A"_s, u"Fld前職総支給額B"_s};
    const double tops[] = {2985, 3145, 3320};
    for (int i = 0; i < 3; ++i) {
        g.box(lines[i], u"F"_s + lines[i].mid(3), {360, tops[i], 4900, 165}, SlipAlign::Left, kSlipMincho, 8.5).shrink = true;
    }
}

// The payer box, 960 high from the raised top.
void payer(SlipGrid& g) {
    const double t = kPayerTop - kRaise;
    g.v(570, t, kBottom);
    g.v(1770, t, kBottom);
    g.h(4830, 570, kRight, 1, SlipLineStyle::Dot);
    g.vtext({kLeft, t + 10, 300, kBottom - t - 20}, u"支払者"_s, 7);
    g.text({570, 4410, 1200, 210}, u"住所（居所）"_s, 6);
    g.text({570, 4620, 1200, 210}, u"又は所在地"_s, 6);
    g.text({570, 4875, 1200, 195}, u"氏名又は"_s, 6);
    g.text({570, 5070, 1200, 195}, u"名　　称"_s, 6);
    g.text({4830, 5115, 735, 195}, u"（電話）"_s, 6);
    g.box(u"Fld支払者住所A"_s, u"F支払者住所A"_s, {1770, 4350, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者住所B"_s, u"F支払者住所B"_s, {1770, 4590, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者名称"_s, u"F支払者名称"_s, {1770, 4875, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者電話"_s, u"F支払者電話"_s, {5565, 5115, 2205, 195}, SlipAlign::Left);
}

SlipProfile makeH23() {
    // 2011 fills as 2012 does, without the premium details and with three remark lines; its
    // sheet is 2012's with the remarks, the rows below them and the payer box rearranged.
    SlipProfile p = SlipProfileH24();
    p.formName = u"rep_kyuyosiharaiMeisaisyo_H23"_s;
    p.fill.premiumDetail = false;
    p.fill.remarkLines = true;

    QList<SlipElement> grid;
    for (SlipElement e : p.layout.grid) {
        const double t = elementTop(e), b = elementBottom(e);
        const bool statusTopLine = t == kStatusTop && b == kStatusTop;
        const bool firstRemarkLine = t == kRemarksTop && b <= kRemarksFirstLine && elementLeft(e) < kPremiumColumn;
        if (t >= kRemarksTop && b <= kStatusTop && !statusTopLine && !firstRemarkLine) continue;
        if (t >= kStatusTop && b <= kPayerTop) raise(e);
        else if (t >= kPayerTop && !(t == kBottom && b == kBottom)) continue;
        grid << e;
    }
    SlipGrid added;
    remarks(added);
    payer(added);
    renameBlockLines(added.items, u"R"_s);
    p.layout.grid = grid + added.items;

    // The tax office's copy frames the right column's amounts heavily.
    SlipGrid frame;
    const double bandBottom = kStatusTop - kRaise;
    for (double y : {kRemarksTop, 3045.0, 3270.0, bandBottom}) frame.h(y, 6630, kRight, 5);
    for (double x : {6630.0, kRight}) frame.v(x, kRemarksTop, bandBottom, 5);
    renameBlockLines(frame.items, u"Amounts"_s);
    p.layout.extras[0] << frame.items;
    return p;
}

}  // namespace

const SlipProfile& SlipProfileH23() {
    static const SlipProfile p = makeH23();
    return p;
}

}  // namespace pelkan::slips
