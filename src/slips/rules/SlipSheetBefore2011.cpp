#include "slips/rules/SlipSheetBefore2011.h"

#include "slips/rules/SlipGrid.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

const QString kPMincho = u"ＭＳ Ｐ明朝"_s;
constexpr double L = 270, R = 7867, T = 285, B = 5310;
// Band edges of copy 1.
constexpr double kAmounts = 1245, kDeductions = 1920, kRemarks = 2820, kCategories = 3495, kPayer = 4350;
constexpr auto kDot = SlipLineStyle::Dot;
constexpr auto kDash = SlipLineStyle::Dash;

void heavyBox(SlipGrid& g, double x1, double y1, double x2, double y2) {
    g.h(y1, x1, x2, 5);
    g.h(y2, x1, x2, 5);
    g.v(x1, y1, y2, 5);
    g.v(x2, y1, y2, 5);
}

// A unit mark in the top corner of a column, clear of a heavy rule at its side.
void unit(SlipGrid& g, double left, double right, double y, const QString& text, SlipAlign align = SlipAlign::Right) {
    const double x = align == SlipAlign::Right ? right - 180 : left + 30;
    g.text({x, y, 150, 150}, text, 5, align);
}

void payee(SlipGrid& g) {
    g.v(690, T, kAmounts);
    g.v(975, T, kAmounts);
    g.v(1980, T, 510);
    g.h(510, 975, 4350, 1, kDot);
    g.v(4350, T, kAmounts);
    g.v(4650, T, kAmounts);
    g.h(510, 4650, R, 1, kDot);
    g.h(735, 4650, R, 1, kDot);
    g.h(935, 4650, R);
    g.v(5730, T, 735, 1, kDash);
    g.text({L, 560, 420, 150}, u"支　払"_s, 6);
    g.text({L, 720, 420, 150}, u"を受け"_s, 6);
    g.text({L, 880, 420, 150}, u"る　者"_s, 6);
    g.vtext({690, 330, 285, 870}, u"住所又は居所"_s, 6);
    g.text({975, T, 1005, 225}, u"※区分"_s, 6);
    g.vtext({4350, 330, 300, 870}, u"氏　　　名"_s, 6);
    g.text({4650, T, 1080, 225}, u"（受給者番号）"_s, 6);
    g.text({4650, 510, 1080, 225}, u"（フリガナ）"_s, 6);
    g.text({4650, 735, 1080, 200}, u"（役職名）"_s, 6);
    g.box(u"Fld区分"_s, u"F区分"_s, {1980, T, 2325, 225}, SlipAlign::Left);
    g.box(u"Fld住所A"_s, u"F住所A"_s, {1020, 570, 3300, 270}, SlipAlign::Left);
    g.box(u"Fld住所B"_s, u"F住所B"_s, {1020, 915, 3300, 270}, SlipAlign::Left);
    g.box(u"Fld受給者番号"_s, u"F受給者番号"_s, {5730, T, 2055, 225}, SlipAlign::Left);
    g.box(u"Fldフリガナ"_s, u"Fフリガナ"_s, {5730, 510, 2055, 225}, SlipAlign::Left);
    g.box(u"Fld氏名"_s, u"F氏名"_s, {4980, 935, 2760, 270}, SlipAlign::Left);
}

void amounts(SlipGrid& g) {
    const double cols[] = {L, 1575, 3105, 4695, 6285, R};
    g.h(kAmounts, L, R);
    g.h(1470, L, R);
    for (int i = 1; i < 5; ++i) g.v(cols[i], kAmounts, kDeductions);
    g.h(1470, 1575, 6285, 5);
    g.h(kDeductions, 1575, 6285, 5);
    for (int i = 1; i < 5; ++i) g.v(cols[i], 1470, kDeductions, 5);
    const QString heads[] = {u"種　　　別"_s, u"支　払　金　額"_s, u"給与所得控除後の金額"_s, u"所得控除の額の合計額"_s,
                             u"源泉徴収税額"_s};
    for (int i = 0; i < 5; ++i) g.text({cols[i], kAmounts, cols[i + 1] - cols[i], 225}, heads[i], 7);
    for (int i : {1, 4}) unit(g, cols[i], cols[i + 1], 1470, u"内"_s, SlipAlign::Left);
    for (int i = 1; i < 5; ++i) unit(g, cols[i], cols[i + 1], 1470, u"円"_s);
    g.box(u"Fld種別"_s, u"F種別"_s, {L, 1560, 1305, 300}, SlipAlign::Center);
    const QString fields[] = {u"支払金額"_s, u"給与所得控除額の金額"_s, u"所得控除の額の合計額"_s, u"源泉徴収税額"_s};
    for (int i = 0; i < 4; ++i)
        g.amount(u"Fld"_s + fields[i], u"F"_s + fields[i], {cols[i + 1], 1650, cols[i + 2] - cols[i + 1] - 75, 240},
                 SlipAlign::Right);
}

void deductions(SlipGrid& g, const SlipSheetVariant& v) {
    constexpr double units = 2370, values = 2580;
    g.h(kDeductions, L, R);
    g.h(units, L, R);
    g.h(2145, 1725, 4305);
    for (double x : {1020.0, 1725.0, 3570.0, 4305.0, 5325.0, 6195.0, 6930.0}) g.v(x, kDeductions, kRemarks);
    for (double x : {2295.0, 3000.0, 4020.0}) g.v(x, 2145, kRemarks);
    for (double x : {2010.0, 2805.0, 3285.0, 420.0, 570.0, 720.0, 870.0}) g.v(x, units, kRemarks);
    for (double x : {2445.0, 3795.0}) g.v(x, units, kRemarks, 1, kDot);
    heavyBox(g, L, units, 570, kRemarks);
    g.v(420, units, kRemarks, 5);
    heavyBox(g, 1020, units, 2010, kRemarks);
    g.v(1725, units, kRemarks, 5);
    heavyBox(g, 2295, units, 2805, kRemarks);
    heavyBox(g, 3000, units, 3285, kRemarks);
    heavyBox(g, 3570, units, 6195, kRemarks);
    for (double x : {4305.0, 5325.0}) g.v(x, units, kRemarks, 5);

    const auto head = [&](double x1, double x2, const QString& a, const QString& b) {
        g.text({x1, 1990, x2 - x1, 170}, a, 6, SlipAlign::Center, kPMincho);
        g.text({x1, 2170, x2 - x1, 170}, b, 6, SlipAlign::Center, kPMincho);
    };
    head(L, 1020, u"控除対象配偶"_s, u"者の有無等"_s);
    head(1020, 1725, u"配偶者特別"_s, u"控除の額"_s);
    head(4305, 5325, u"社会保険料"_s, u"等の金額"_s);
    head(5325, 6195, u"生命保険料"_s, u"の控除額"_s);
    head(6195, 6930, v.damageCaption, u"の控除額"_s);
    head(6930, R, u"住宅借入金等"_s, u"特別控除額"_s);
    g.text({1725, 1925, 1845, 120}, u"扶　養　親　族　の　数"_s, 6);
    g.text({1725, 2035, 1845, 110}, u"（配偶者を除く）"_s, 5);
    g.text({3570, 1925, 735, 120}, u"障害者の数"_s, 6, SlipAlign::Center, kPMincho);
    g.text({3570, 2035, 735, 110}, u"（本人を除く）"_s, 5);
    g.text({1725, 2145, 570, 225}, u"特定"_s, 6);
    g.text({2295, 2145, 705, 225}, u"老人"_s, 6);
    g.text({3000, 2145, 570, 225}, u"その他"_s, 6);
    g.text({3570, 2145, 450, 225}, u"特別"_s, 6);
    g.text({4020, 2145, 285, 225}, u"その他"_s, 4, SlipAlign::Center, kSlipPGothic);
    const QString spouse[] = {u"有"_s, u"無"_s, u"従有"_s, u"従無"_s, u"老人"_s};
    // Small enough to stand between the heavy rules that frame 有 and 無.
    for (int i = 0; i < 5; ++i) g.vtext({L + 150.0 * i, units + 5, 150, 230}, spouse[i], 4);
    for (const auto& [x1, x2] : {std::pair{1020.0, 1725.0}, {4305.0, 5325.0}, {5325.0, 6195.0}, {6195.0, 6930.0}, {6930.0, R}})
        unit(g, x1, x2, units, u"円"_s);
    for (const auto& [x1, x2] : {std::pair{1725.0, 2010.0}, {2445.0, 2805.0}, {3000.0, 3285.0}, {3795.0, 4020.0}, {4020.0, 4305.0}})
        unit(g, x1, x2, units, u"人"_s);
    for (const auto& [x1, x2] : {std::pair{2010.0, 2295.0}, {2805.0, 3000.0}, {3285.0, 3570.0}})
        g.text({x1, units, x2 - x1 - 30, 150}, u"従人"_s, 3.5, SlipAlign::Right);
    for (double x : {2295.0, 3570.0}) unit(g, x, x, units, u"内"_s, SlipAlign::Left);

    const QString marks[] = {u"有"_s, u"無"_s, u"従有"_s, u"従有無"_s, u"老人"_s};
    for (int i = 0; i < 5; ++i)
        g.box(u"Fld控除対象配偶者"_s + marks[i], u"F控除対象配偶者"_s + marks[i], {L + 150.0 * i, 2610, 150, 210},
              SlipAlign::Center, kSlipMincho, 5.5);
    g.amount(u"Fld配偶者特別控除の額"_s, u"F配偶者特別控除の額"_s, {1020, values, 705, 240}, SlipAlign::Right);
    const struct {
        const char16_t* name;
        double x1, x2;
    } counts[] = {{u"扶養家族の数特定人", 1725, 2010}, {u"扶養家族の数特定従人", 2010, 2295}, {u"扶養家族の数老人内", 2295, 2445},
                  {u"扶養家族の数老人人", 2445, 2805}, {u"扶養家族の数老人従人", 2805, 3000}, {u"扶養家族の数その他人", 3000, 3285},
                  {u"扶養家族の数その他従人", 3285, 3570}, {u"障害者の数特別内", 3570, 3795}, {u"障害者の数特別人", 3795, 4020},
                  {u"障害者の数その他人", 4020, 4305}};
    for (const auto& c : counts) {
        const QString n = QString::fromUtf16(c.name);
        g.box(u"Fld"_s + n, u"F"_s + n, {c.x1, values, c.x2 - c.x1 - 20, 240}, SlipAlign::Right);
    }
    const struct {
        const char16_t* name;
        double x1, x2;
    } money[] = {{u"社会保険料等の金額", 4305, 5325}, {u"生命保険料の金額", 5325, 6195}, {u"損害保険料の控除額", 6195, 6930},
                 {u"住宅借入金等特別控除額", 6930, R}};
    for (const auto& m : money) {
        const QString n = QString::fromUtf16(m.name);
        g.amount(u"Fld"_s + n, u"F"_s + n, {m.x1, values, m.x2 - m.x1 - 20, 240}, SlipAlign::Right);
    }
}

void remarks(SlipGrid& g, const SlipSheetVariant& v) {
    const double rc = v.rightColumn;
    g.h(kRemarks, L, R);
    g.v(rc, kRemarks, kCategories);
    for (double y : {3045.0, 3270.0}) g.h(y, rc, 6630);
    for (double y : {kRemarks, 3045.0, 3270.0, kCategories}) g.h(y, 6630, R, 5);
    for (double x : {6630.0, R}) g.v(x, kRemarks, kCategories, 5);
    const struct {
        double captionTop, amountTop, amountHeight, size;
        QString caption, name;
    } rows[] = {{kRemarks, kRemarks, 225, 6, u"配偶者の合計所得"_s, u"配偶者の合計所得"_s},
                {3045, 3060, 210, 6, u"個人年金保険料の金額"_s, u"個人年金保険料の金額"_s},
                {3270, 3300, 195, v.longTermSize, v.longTermCaption, u"長期損害保険料の金額"_s}};
    for (const auto& r : rows) {
        g.text({rc + 15, r.captionTop, 6615 - rc - 15, 225}, r.caption, r.size, SlipAlign::Left).shrink = true;
        g.amount(u"Fld"_s + r.name, u"F"_s + r.name, {6660, r.amountTop, 960, r.amountHeight}, SlipAlign::Right);
        g.text({7635, r.amountTop, 225, r.amountHeight}, u"円"_s, 6);
    }

    g.text({L + 15, kRemarks, 600, 165}, u"(摘要)"_s, v.remarksCaptionSize, SlipAlign::Left);
    if (v.reductionHead) {
        g.box(u"Fldlbl年調特別減税額"_s, u"Flbl年調特別減税額"_s, {870, kRemarks, 1275, 169}, SlipAlign::Left, kSlipMincho, 8.5);
        g.box(u"Fld年調特別減税額"_s, u"F年調特別減税額"_s, {2145, kRemarks, 1035, 169}, SlipAlign::Right, kSlipMincho, 8.5);
    } else {
        // Each caption prints beside its amount only; the yen marks stand always.
        const struct {
            double captionX, amountX, yenX;
            QString name;
        } heads[] = {{690, 2310, 2895, u"住宅借入金等特別控除可能額"_s}, {3145, 4525, 5130, u"国民年金保険料等の金額"_s}};
        for (const auto& h : heads) {
            SlipElement& c = g.text({h.captionX, kRemarks, h.amountX - h.captionX - 15, 165}, h.name, 6, SlipAlign::Left);
            c.name = u"Flbl"_s + h.name;
            c.withField = u"Fld"_s + h.name;
            // The amount ends short of its 円, which stands a little further right, so that
            // eight digits keep apart from it.
            g.box(u"Fld"_s + h.name, u"F"_s + h.name, {h.amountX, kRemarks, 570, 165}, SlipAlign::Right, kSlipGothic, 7);
            g.text({h.yenX, kRemarks, 150, 165}, u"円"_s, 6);
        }
    }
    const QString lines[] = {u"摘要"_s, u"前職総支給額A"_s, u"前職総支給額B"_s};
    for (int i = 0; i < 3; ++i)
        g.box(u"Fld"_s + lines[i], u"F"_s + lines[i], {405, v.remarkTops[i], v.remarkWidth, 165}, SlipAlign::Left,
              kSlipMincho, 9)
            .shrink = true;
}

void categories(SlipGrid& g, const SlipSheetVariant& v) {
    constexpr double groupLine = 3675, marks = 4065;
    g.h(kCategories, L, R);
    g.h(marks, L, R);
    const auto& boxes = v.categories;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const SlipCategoryBox& b = boxes[i];
        const double right = i + 1 < boxes.size() ? boxes[i + 1].x : R;
        const bool groupStart = b.group && (i == 0 || boxes[i - 1].group != b.group);
        if (i > 0) g.v(b.x, b.group && !groupStart ? groupLine : kCategories, kPayer);
        if (groupStart) {
            qsizetype last = i;
            while (last + 1 < boxes.size() && boxes[last + 1].group == b.group) ++last;
            const double groupRight = last + 1 < boxes.size() ? boxes[last + 1].x : R;
            const SlipCategoryGroup& gr = v.groups[b.group - 1];
            g.h(groupLine, b.x, groupRight);
            g.text({b.x, kCategories, groupRight - b.x, groupLine - kCategories}, gr.heading, gr.size);
        }
        // A single heading stands below the heavy rule over the row; one of four characters takes
        // a size under the others' so that it keeps off the rules above and below it.
        const QRectF head = b.group ? QRectF(b.x, groupLine, right - b.x, marks - groupLine)
                                    : QRectF(b.x, kCategories + 30, right - b.x, marks - kCategories - 30);
        if (b.heading.size() == 1) g.text(head, b.heading, 8.5);  // the date letters
        else if (b.heading == u"就職"_s || b.heading == u"退職"_s) g.text(head, b.heading, 6);
        else g.vtext(head, b.heading, b.heading == u"その他"_s ? 6 : b.heading.size() >= 4 ? 6.5 : 7);
        g.box(b.field, u"F"_s + b.field.mid(3), {b.x, marks, right - b.x, kPayer - marks}, SlipAlign::Center);
    }
    for (const auto& [x1, x2] : v.heavyCategories) heavyBox(g, x1, kCategories, x2, kPayer);
}

void payer(SlipGrid& g) {
    g.h(kPayer, L, R);
    g.v(645, kPayer, B);
    g.v(1575, kPayer, B);
    g.h(4830, 645, R);
    g.vtext({L, kPayer + 20, 375, B - kPayer - 40}, u"支払者"_s, 7);
    g.text({645, 4420, 930, 180}, u"住所（居所）"_s, 7, SlipAlign::Center, kPMincho);
    g.text({645, 4610, 930, 180}, u"又は所在地"_s, 7, SlipAlign::Center, kPMincho);
    g.text({645, 4890, 930, 180}, u"氏名又は"_s, 7, SlipAlign::Center, kPMincho);
    g.text({645, 5080, 930, 180}, u"名　　称"_s, 7, SlipAlign::Center, kPMincho);
    g.text({4830, 5115, 735, 195}, u"（電話）"_s, 6, SlipAlign::Center, kPMincho);
    g.box(u"Fld支払者住所A"_s, u"F支払者住所A"_s, {1770, kPayer, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者住所B"_s, u"F支払者住所B"_s, {1770, 4590, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者名称"_s, u"F支払者名称"_s, {1770, 4875, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者電話"_s, u"F支払者電話"_s, {5565, 5115, 2205, 195}, SlipAlign::Left);
}

// Lines of a copy's own block get names of their own, apart from the grid's.
QList<SlipElement> named(SlipGrid& g, const QString& block) {
    for (SlipElement& e : g.items) {
        if (e.kind == SlipElement::Kind::Line) e.name = u"Line"_s + block + e.name.mid(e.name.indexOf(u"Line") + 4);
        else if (e.kind == SlipElement::Kind::Caption && e.name.startsWith(u"Label"_s)) e.name = u"Label"_s + block + e.name.mid(5);
    }
    return g.items;
}

}  // namespace

SlipSheetVariant SlipSheetFrom2007() {
    SlipSheetVariant v;
    const double x[] = {270, 584, 898, 1212, 1526, 1840, 2154, 2468, 2782, 3096, 3410, 3742,
                        4038, 4352, 4666, 4980, 5294, 5608, 5922, 6236, 6555, 6990, 7425};
    const struct {
        const char16_t* heading;
        const char16_t* field;
        int group;
    } boxes[] = {{u"未成年者", u"Fld未成年者", 0},     {u"乙　欄", u"Fld乙欄", 0},       {u"特別", u"Fld本人が障害者特別", 1},
                 {u"その他", u"Fld本人が障害者その他", 1}, {u"一般", u"Fld寡婦一般", 2},  {u"特別", u"Fld寡婦特別", 2},
                 {u"寡　夫", u"Fld寡夫", 0},           {u"勤労学生", u"Fld勤労学生", 0}, {u"死亡退職", u"Fld死亡退職", 0},
                 {u"災害者", u"Fld災害者", 0},         {u"外国人", u"Fld外国人", 0},     {u"就職", u"Fld中途就職", 3},
                 {u"退職", u"Fld中途退職", 3},         {u"年", u"Fld中途年", 3},         {u"月", u"Fld中途月", 3},
                 {u"日", u"Fld中途日", 3},             {u"明", u"Fld生年月日明治", 4},   {u"大", u"Fld生年月日大正", 4},
                 {u"昭", u"Fld生年月日昭和", 4},       {u"平", u"Fld生年月日平成", 4},   {u"年", u"Fld生年月日年", 4},
                 {u"月", u"Fld生年月日月", 4},         {u"日", u"Fld生年月日日", 4}};
    for (int i = 0; i < 23; ++i)
        v.categories << SlipCategoryBox{x[i], QString::fromUtf16(boxes[i].heading), QString::fromUtf16(boxes[i].field), boxes[i].group};
    v.groups = {{u"本人が障害者"_s, 4}, {u"寡婦"_s, 7}, {u"中 途 就 ・ 退 職"_s, 7}, {u"受　給　者　生　年　月　日"_s, 8.5}};
    v.heavyCategories = {{270, 584}, {898, 2782}, {3742, 5294}};
    v.rightColumn = 5295;
    // A size under the earlier sheet's: the caption beside it starts at 690, where 7 points reach.
    v.remarksCaptionSize = 6;
    v.remarkTops[0] = 2985;
    v.remarkTops[1] = 3165;
    v.remarkTops[2] = 3330;
    v.remarkWidth = 4850;
    v.damageCaption = u"地震保険料"_s;
    v.longTermCaption = u"旧長期損害保険料の金額"_s;
    v.longTermSize = 5.5;
    v.reductionHead = false;
    return v;
}

FillFlags SlipFillBefore2011() {
    FillFlags f;
    f.under16 = false;
    f.premiumDetail = false;
    f.category3JoinDate = false;
    f.nullCategoryUnsettled = true;
    f.socialNullAsZero = true;
    f.remarkLines = true;
    f.remarkHousingLine = false;
    f.husbandAndAged = true;
    f.othersNeverNegative = true;
    return f;
}

SlipProfile MakeSlipSheetBefore2011(const SlipSheetVariant& v) {
    SlipProfile p;
    p.origin = {250, 250};
    p.layout.offsets = {QPointF(0, 0), QPointF(8385, 0), QPointF(0, 5760), QPointF(8385, 5760)};
    SlipGrid g;
    g.h(T, L, R);
    g.h(B, L, R);
    g.v(L, T, B);
    g.v(R, T, B);
    payee(g);
    amounts(g);
    deductions(g, v);
    remarks(g, v);
    categories(g, v);
    payer(g);
    // A heavy outline replaces the thin rule drawn at the same place, so no rule is drawn twice.
    for (const SlipElement& e : g.items) {
        const bool covered = e.kind == SlipElement::Kind::Line && e.weight == 1 &&
                             std::any_of(g.items.begin(), g.items.end(), [&](const SlipElement& o) {
                                 return o.kind == SlipElement::Kind::Line && o.weight == 5 && o.from == e.from && o.to == e.to;
                             });
        if (!covered) p.layout.grid << e;
    }

    const QString side[] = {u"（税務署提出用）"_s, u"（市区町村提出用）"_s, u"（本人交付用）"_s, u"（市区町村提出用）"_s};
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k / 2 + 1), copy = QString::number(k + 1);
        SlipGrid e;
        if (k % 2 == 0) {
            // The withholding slips: the year and the title across the top, the side caption at the edge.
            e.box(u"lblSyorinen"_s + n, u"lblSyorinen"_s + n, {2025, 0, 1155, 285}, SlipAlign::Left, kSlipMincho, 9);
            e.text({3225, 0, 3015, 285}, u"給与所得の源泉徴収票"_s, 11.5, SlipAlign::Left, kSlipGothic);
            e.vtext({0, 840, 285, 4455}, side[k], 8.5, kSlipGothic);
        } else {
            // The payment reports: the circled year over the vertical title in the gutter, the
            // municipality's entry boxes over the frame.
            e.circle(k == 1 ? u"Shape2"_s : u"Shape1"_s, {-85, 120, 330, 330});
            e.box(u"FCircle"_s + n, u"FCircle"_s + n, {-165, 95, 480, 405}, SlipAlign::Center, kSlipMincho, 9);
            SlipElement& title = e.vtext({-155, 510, 480, k == 1 ? 3510.0 : 3450.0}, u"給与支払報告書（個人明細書）"_s, 11.5, kSlipGothic);
            title.top = true;
            // Under the title's last character, whatever the face's advance; tall enough for its
            // nine characters in one column.
            e.vtext({-155, 3810, 480, 1540}, side[k], 8.5, kSlipGothic).top = true;
            e.h(60, L, R);
            for (double x : {L, 513.0, 756.0, 999.0, 1242.0, 1485.0, 1728.0, 1971.0, 2214.0, 2457.0, 2700.0, 2940.0, 3180.0,
                             3435.0, 3675.0, 3915.0, 4155.0, 4395.0, 4650.0, 5690.0, 6790.0, R})
                e.v(x, 60, T);
            e.text({L, 60, 243, 225}, u"※"_s, 8.5);
        }
        if (k == 0) {
            // The tax office's 整理欄 under the frame, and the page's cut marks.
            e.v(L, B, 5535);
            e.v(1575, B, 5535);
            e.h(5535, L, 5115);
            for (double x : {3330.0, 5115.0}) e.v(x, B, 5535);
            e.text({L, B, 1305, 225}, u"整　理　欄"_s, 8.5);
            e.text({1590, B, 1740, 225}, u"①"_s, 8.5, SlipAlign::Left);
            e.text({3345, B, 1770, 225}, u"②"_s, 8.5, SlipAlign::Left);
            e.v(8220, 0, 285, 1, kDash);
            e.v(8220, 10845, 11130, 1, kDash);
            e.h(5651, 0, 285, 1, kDash);
            e.h(5651, 15960, 16245, 1, kDash);
            e.h(5651, 7905, 8550, 1, kDash);
            e.v(8220, 5531, 5771, 1, kDash);
        }
        p.layout.extras[k] = named(e, u"Copy"_s + copy + u"_"_s);
    }
    return p;
}

}  // namespace pelkan::slips
