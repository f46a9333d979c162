// The withholding slip from 2013 on: its ruled frame, captions and boxes, and the changes of 2016 and 2018.
#include "slips/rules/SlipProfiles.h"

#include "slips/rules/SlipGrid.h"

#include "common/YearVersions.h"

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

const QString& kMincho = kSlipMincho;
const QString& kGothic = kSlipGothic;
const QString& kPGothic = kSlipPGothic;
using Grid = SlipGrid;

// The ruled frame and the fixed captions of one copy, 270 .. 7,860 wide and 285 .. 5,310 high.
void frame(Grid& g) {
    const auto dot = SlipLineStyle::Dot;
    const auto dash = SlipLineStyle::Dash;
    constexpr double L = 270, R = 7860, T = 285, B = 5310;
    // Outer frame and the thick rules between the blocks.
    g.h(T, L, R, 5);
    g.h(B, L, R, 5);
    g.v(L, T, B, 5);
    g.v(R, T, B, 5);
    g.h(1305, L, R, 5);
    g.h(1890, L, R, 5);
    g.h(2820, L, R, 5);
    g.h(3745, L, R, 5);
    g.h(4590, L, R, 5);

    // The recipient: address on the left, number, reading, title and name on the right.
    g.v(690, T, 1305);
    g.v(1020, T, 1305);
    g.v(1980, T, 510);
    g.h(510, 1020, 4320, 1, dot);
    g.v(4320, T, 1305);
    g.h(510, 4320, R, 1, dot);
    g.h(735, 4320, R, 1, dot);
    g.h(935, 4320, R);
    g.v(5730, T, 935, 1, dash);
    g.v(4980, 935, 1305, 1, dash);
    g.text({270, 480, 420, 170}, u"支　払"_s, 6);
    g.text({270, 700, 420, 170}, u"を受け"_s, 6);
    g.text({270, 920, 420, 170}, u"る　者"_s, 6);
    g.vtext({690, 330, 330, 930}, u"住所又は居所"_s, 6);
    g.text({1020, 285, 960, 225}, u"※区分"_s, 6);
    g.text({4320, 285, 1410, 225}, u"（受給者番号）"_s, 6);
    g.text({4320, 510, 1410, 225}, u"（フリガナ）"_s, 6);
    g.text({4320, 735, 1410, 200}, u"（役職名）"_s, 6);
    g.text({4320, 935, 660, 370}, u"氏　　　名"_s, 6.5);

    // Kind and the four amounts.
    g.h(1560, L, R);
    for (double x : {1575.0, 3030.0, 4620.0, 6210.0}) g.v(x, 1305, 1890);
    g.text({270, 1305, 1305, 255}, u"種　　　別"_s, 7);
    g.text({1575, 1305, 1455, 255}, u"支　払　金　額"_s, 7);
    g.text({3030, 1305, 1590, 255}, u"給与所得控除後の金額"_s, 7);
    g.text({4620, 1305, 1590, 255}, u"所得控除の額の合計額"_s, 7);
    g.text({6210, 1305, 1650, 255}, u"源泉徴収税額"_s, 7);
    for (double x : {1585.0, 6220.0}) g.text({x, 1570, 120, 100}, u"内"_s, 4.5, SlipAlign::Left);
    for (double x : {3030.0, 4620.0, 6210.0, 7860.0}) g.text({x - 145, 1570, 110, 100}, u"円"_s, 4.5, SlipAlign::Right);

    // Spouse, dependants, the disabled and the deductions.
    for (double x : {1020.0, 1725.0, 3570.0, 4305.0, 5325.0, 6195.0, 6930.0}) g.v(x, 1890, 2820);
    g.h(2190, 1725, 4305);
    g.h(2400, L, 1020);
    g.h(2400, 1725, 4305);
    for (double x : {2295.0, 3000.0, 4020.0}) g.v(x, 2190, 2820);
    for (double x : {420.0, 570.0, 720.0, 870.0}) g.v(x, 2400, 2820);
    for (double x : {2010.0, 2445.0, 2805.0, 3285.0, 3795.0}) g.v(x, 2400, 2820, 1, dot);
    g.text({270, 1960, 750, 190}, u"控除対象配偶"_s, 5.5);
    g.text({270, 2170, 750, 190}, u"者の有無等"_s, 5.5);
    const QStringList spouse = {u"有"_s, u"無"_s, u"従有"_s, u"従無"_s, u"老人"_s};
    for (int i = 0; i < spouse.size(); ++i) g.text({270.0 + 150 * i, 2410, 150, 170}, spouse[i], 3.5);
    g.text({1020, 1990, 705, 190}, u"配偶者特別"_s, 6);
    g.text({1020, 2190, 705, 190}, u"控除の額"_s, 6);
    g.text({1725, 1900, 1845, 150}, u"控除対象扶養親族の数"_s, 6);
    g.text({1725, 2040, 1845, 140}, u"（配偶者を除く）"_s, 5);
    g.text({1725, 2190, 570, 210}, u"特定"_s, 6);
    g.text({2295, 2190, 705, 210}, u"老人"_s, 6);
    g.text({3000, 2190, 570, 210}, u"その他"_s, 6);
    g.text({3570, 1900, 735, 150}, u"障害者の数"_s, 6);
    g.text({3570, 2040, 735, 140}, u"（本人を除く）"_s, 5);
    g.text({3570, 2190, 450, 210}, u"特別"_s, 6);
    g.text({4020, 2190, 285, 210}, u"その他"_s, 4.5);
    struct Unit {
        double left, right;
        const char16_t* text;
    };
    for (const Unit& u : {Unit{1725, 2010, u"人"}, Unit{2010, 2295, u"従人"}, Unit{2445, 2805, u"人"},
                          Unit{2805, 3000, u"従人"}, Unit{3000, 3285, u"人"}, Unit{3285, 3570, u"従人"},
                          Unit{3795, 4020, u"人"}, Unit{4020, 4305, u"人"}, Unit{1020, 1725, u"円"},
                          Unit{4305, 5325, u"円"}, Unit{5325, 6195, u"円"}, Unit{6195, 6930, u"円"},
                          Unit{6930, 7860, u"円"}})
        g.text({u.left, 2410, u.right - u.left - 30, 160}, QString::fromUtf16(u.text), 4, SlipAlign::Right);
    for (double x : {2295.0, 3570.0, 4305.0}) g.text({x + 10, 2410, 140, 160}, u"内"_s, 4, SlipAlign::Left);
    g.text({4305, 1990, 1020, 190}, u"社会保険料"_s, 6);
    g.text({4305, 2190, 1020, 190}, u"等の金額"_s, 6);
    g.text({5325, 1990, 870, 190}, u"生命保険料"_s, 6);
    g.text({5325, 2190, 870, 190}, u"の控除額"_s, 6);
    g.text({6195, 1990, 735, 190}, u"地震保険料"_s, 6);
    g.text({6195, 2190, 735, 190}, u"の控除額"_s, 6);
    g.text({6930, 1990, 930, 190}, u"住宅借入金等"_s, 6);
    g.text({6930, 2190, 930, 190}, u"特別控除額"_s, 6);

    // Remarks on the left, the premium details on the right.
    g.v(3195, 3045, 3745);
    g.v(5368, 2820, 3745);
    g.h(3045, 3195, R);
    g.h(3285, 3195, R, 1, dash);
    g.h(3505, 3195, R, 1, dash);
    g.v(4458, 3045, 3745, 1, dash);
    g.v(6785, 2820, 3745, 1, dash);
    g.text({300, 2820, 390, 165}, u"(摘要)"_s, 6, SlipAlign::Left);
    g.text({3215, 3045, 1243, 240}, u"配偶者の合計所得"_s, 5, SlipAlign::Left);
    g.text({3215, 3285, 1243, 220}, u"新生命保険料の金額"_s, 5, SlipAlign::Left);
    g.text({3215, 3505, 1243, 240}, u"旧生命保険料の金額"_s, 5, SlipAlign::Left);
    g.text({5388, 2820, 1397, 225}, u"介護医療保険料の金額"_s, 5, SlipAlign::Left);
    g.text({5388, 3045, 1397, 240}, u"新個人年金保険料の金額"_s, 5, SlipAlign::Left);
    g.text({5388, 3285, 1397, 220}, u"旧個人年金保険料の金額"_s, 5, SlipAlign::Left);
    g.text({5388, 3505, 1397, 240}, u"旧長期損害保険料の金額"_s, 5, SlipAlign::Left);
    // Units after the amounts of the remarks' first line and of the right column; the middle
    // column's amounts reach its rule and carry none.
    for (double x : {2950.0, 5115.0}) g.text({x, 2820, 150, 165}, u"円"_s, 5);
    for (double y : {2820.0, 3045.0, 3285.0, 3505.0}) g.text({7695, y, 165, 240}, u"円"_s, 5);

    // The marks: one narrow column each, some under a common head.
    g.h(4025, 2038, 3222);
    g.h(4025, 3832, R);
    g.h(4305, L, R);
    for (double x : {566.0, 862.0, 1158.0, 1446.0, 1742.0, 2038.0, 2630.0, 3222.0, 3518.0, 3832.0, 5294.0})
        g.v(x, 3745, 4590);
    for (double x : {2334.0, 2926.0, 4110.0, 4404.0, 4702.0, 4998.0, 5608.0, 5922.0, 6236.0, 6555.0, 6990.0, 7425.0})
        g.v(x, 4025, 4590);
    g.vtext({270, 3775, 296, 322}, u"扶養親族"_s, 4);  // under the heavy rule's stroke
    g.text({270, 4095, 296, 95}, u"16"_s, 4);
    g.text({270, 4190, 296, 100}, u"歳未満"_s, 4);
    g.vtext({566, 3775, 296, 520}, u"未成年者"_s);
    g.vtext({862, 3775, 296, 520}, u"外国人"_s);
    g.vtext({1158, 3775, 288, 520}, u"死亡退職"_s);
    g.vtext({1446, 3775, 296, 520}, u"災害者"_s);
    g.vtext({1742, 3775, 296, 520}, u"乙　欄"_s);
    g.text({2038, 3745, 592, 280}, u"本人が障害者"_s, 4.5);
    g.text({2038, 4025, 296, 280}, u"特別"_s, 5);
    g.text({2334, 4025, 296, 280}, u"その他"_s, 4.5);
    g.text({2630, 3745, 592, 280}, u"寡婦"_s, 5);
    g.text({2630, 4025, 296, 280}, u"一般"_s, 5);
    g.text({2926, 4025, 296, 280}, u"特別"_s, 5);
    g.vtext({3222, 3775, 296, 520}, u"寡　夫"_s);
    g.vtext({3518, 3775, 314, 520}, u"勤労学生"_s);
    g.text({3832, 3745, 1462, 280}, u"中 途 就 ・ 退 職"_s, 5.5);
    const QList<std::pair<double, QString>> tyuto = {
        {3832, u"就職"_s}, {4110, u"退職"_s}, {4404, u"年"_s}, {4702, u"月"_s}, {4998, u"日"_s}};
    for (qsizetype i = 0; i < tyuto.size(); ++i) {
        const double right = i + 1 < tyuto.size() ? tyuto[i + 1].first : 5294;
        g.text({tyuto[i].first, 4025, right - tyuto[i].first, 280}, tyuto[i].second, 4.5);
    }
    g.text({5294, 3745, 2566, 280}, u"受　給　者　生　年　月　日"_s, 6);
    const QList<std::pair<double, QString>> birth = {{5294, u"明"_s}, {5608, u"大"_s}, {5922, u"昭"_s}, {6236, u"平"_s},
                                                     {6555, u"年"_s}, {6990, u"月"_s}, {7425, u"日"_s}};
    for (qsizetype i = 0; i < birth.size(); ++i) {
        const double right = i + 1 < birth.size() ? birth[i + 1].first : R;
        g.text({birth[i].first, 4025, right - birth[i].first, 280}, birth[i].second, 5);
    }

    // The payer.
    g.v(570, 4590, B);
    g.v(1650, 4590, B);
    g.h(5070, 570, R);
    g.v(5745, 5070, B);
    g.vtext({270, 4600, 300, 700}, u"支払者"_s, 7);
    g.text({570, 4610, 1080, 210}, u"住所（居所）"_s, 6);
    g.text({570, 4830, 1080, 210}, u"又は所在地"_s, 6);
    g.text({570, 5070, 1080, 240}, u"氏名又は名称"_s, 6);
    g.text({5760, 5070, 600, 240}, u"（電話）"_s, 6);
}

// The text boxes of one copy, each bound to its field.
void boxes(Grid& g) {
    g.box(u"Fld区分"_s, u"F区分"_s, {1980, 285, 2325, 225}, SlipAlign::Left);
    g.box(u"Fld住所A"_s, u"F住所A"_s, {1020, 570, 3300, 270}, SlipAlign::Left);
    g.box(u"Fld住所B"_s, u"F住所B"_s, {1020, 915, 3300, 270}, SlipAlign::Left);
    g.box(u"Fld受給者番号"_s, u"F受給者番号"_s, {5730, 285, 2055, 225}, SlipAlign::Left);
    g.box(u"Fldフリガナ"_s, u"Fフリガナ"_s, {5730, 510, 2055, 225}, SlipAlign::Left);
    g.box(u"Fld氏名"_s, u"F氏名"_s, {4980, 935, 2760, 270}, SlipAlign::Left);
    g.box(u"Fld種別"_s, u"F種別"_s, {270, 1560, 1305, 300}, SlipAlign::Center);
    g.amount(u"Fld支払金額"_s, u"F支払金額"_s, {1575, 1650, 1380, 240}, SlipAlign::Right);
    g.amount(u"Fld給与所得控除額の金額"_s, u"F給与所得控除額の金額"_s, {3105, 1650, 1440, 240}, SlipAlign::Right);
    g.amount(u"Fld所得控除の額の合計額"_s, u"F所得控除の額の合計額"_s, {4695, 1650, 1440, 240}, SlipAlign::Right);
    g.amount(u"Fld源泉徴収税額"_s, u"F源泉徴収税額"_s, {6285, 1650, 1440, 240}, SlipAlign::Right);
    g.box(u"Fld控除対象配偶者有"_s, u"F控除対象配偶者有"_s, {270, 2610, 150, 210}, SlipAlign::Center, u"ＭＳ 明朝"_s, 5.5);
    g.box(u"Fld控除対象配偶者無"_s, u"F控除対象配偶者無"_s, {420, 2610, 150, 210}, SlipAlign::Center, u"ＭＳ 明朝"_s, 5.5);
    g.box(u"Fld控除対象配偶者従有"_s, u"F控除対象配偶者従有"_s, {570, 2610, 150, 210}, SlipAlign::Center, u"ＭＳ 明朝"_s, 5.5);
    g.box(u"Fld控除対象配偶者従有無"_s, u"F控除対象配偶者従有無"_s, {720, 2610, 150, 210}, SlipAlign::Center, u"ＭＳ 明朝"_s, 5.5);
    g.box(u"Fld控除対象配偶者老人"_s, u"F控除対象配偶者老人"_s, {870, 2610, 150, 210}, SlipAlign::Center, u"ＭＳ 明朝"_s, 5.5);
    g.amount(u"Fld配偶者特別控除の額"_s, u"F配偶者特別控除の額"_s, {1020, 2580, 705, 240}, SlipAlign::Right);
    g.box(u"Fld扶養家族の数特定人"_s, u"F扶養家族の数特定人"_s, {1725, 2580, 285, 240}, SlipAlign::Right);
    g.box(u"Fld扶養家族の数特定従人"_s, u"F扶養家族の数特定従人"_s, {2010, 2580, 285, 240}, SlipAlign::Right);
    g.box(u"Fld扶養家族の数老人内"_s, u"F扶養家族の数老人内"_s, {2295, 2580, 150, 240}, SlipAlign::Right);
    g.box(u"Fld扶養家族の数老人人"_s, u"F扶養家族の数老人人"_s, {2445, 2580, 360, 240}, SlipAlign::Right);
    g.box(u"Fld扶養家族の数老人従人"_s, u"F扶養家族の数老人従人"_s, {2805, 2580, 195, 240}, SlipAlign::Right);
    g.box(u"Fld扶養家族の数その他人"_s, u"F扶養家族の数その他人"_s, {3000, 2580, 285, 240}, SlipAlign::Right);
    g.box(u"Fld扶養家族の数その他従人"_s, u"F扶養家族の数その他従人"_s, {3285, 2580, 285, 240}, SlipAlign::Right);
    g.box(u"Fld障害者の数特別内"_s, u"F障害者の数特別内"_s, {3570, 2580, 225, 240}, SlipAlign::Right);
    g.box(u"Fld障害者の数特別人"_s, u"F障害者の数特別人"_s, {3795, 2580, 225, 240}, SlipAlign::Right);
    g.box(u"Fld障害者の数その他人"_s, u"F障害者の数その他人"_s, {4020, 2580, 285, 240}, SlipAlign::Right);
    g.amount(u"Fld社会保険料等の金額"_s, u"F社会保険料等の金額"_s, {4305, 2580, 1020, 240}, SlipAlign::Right);
    g.amount(u"Fld生命保険料の金額"_s, u"F生命保険料の金額"_s, {5325, 2580, 885, 240}, SlipAlign::Right);
    g.amount(u"Fld損害保険料の控除額"_s, u"F損害保険料の控除額"_s, {6195, 2580, 735, 240}, SlipAlign::Right);
    g.amount(u"Fld住宅借入金等特別控除額"_s, u"F住宅借入金等特別控除額"_s, {6930, 2580, 930, 240}, SlipAlign::Right);
    g.amount(u"Fld配偶者の合計所得"_s, u"F配偶者の合計所得"_s, {4458, 3060, 910, 225}, SlipAlign::Right);
    g.amount(u"Fld個人年金保険料の金額"_s, u"F旧個人年金保険料"_s, {6785, 3300, 910, 225}, SlipAlign::Right);
    g.amount(u"Fld長期損害保険料の金額"_s, u"F長期損害保険料の金額"_s, {6785, 3520, 910, 225}, SlipAlign::Right);
    g.box(u"Fld未成年者"_s, u"F未成年者"_s, {566, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld乙欄"_s, u"F乙欄"_s, {1742, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld本人が障害者特別"_s, u"F本人が障害者特別"_s, {2038, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld本人が障害者その他"_s, u"F本人が障害者その他"_s, {2334, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld寡婦一般"_s, u"F寡婦一般"_s, {2630, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld寡婦特別"_s, u"F寡婦特別"_s, {2926, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld寡夫"_s, u"F寡夫"_s, {3222, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld勤労学生"_s, u"F勤労学生"_s, {3518, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld死亡退職"_s, u"F死亡退職"_s, {1158, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld災害者"_s, u"F災害者"_s, {1446, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld外国人"_s, u"F外国人"_s, {862, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld中途就職"_s, u"F中途就職"_s, {3832, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld中途退職"_s, u"F中途退職"_s, {4110, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld中途年"_s, u"F中途年"_s, {4404, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld中途月"_s, u"F中途月"_s, {4702, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld中途日"_s, u"F中途日"_s, {4998, 4305, 296, 285}, SlipAlign::Center);
    g.box(u"Fld生年月日明治"_s, u"F生年月日明治"_s, {5294, 4305, 314, 285}, SlipAlign::Center);
    g.box(u"Fld生年月日大正"_s, u"F生年月日大正"_s, {5608, 4305, 314, 285}, SlipAlign::Center);
    g.box(u"Fld生年月日昭和"_s, u"F生年月日昭和"_s, {5922, 4305, 314, 285}, SlipAlign::Center);
    g.box(u"Fld生年月日平成"_s, u"F生年月日平成"_s, {6236, 4305, 314, 285}, SlipAlign::Center);
    g.box(u"Fld生年月日年"_s, u"F生年月日年"_s, {6555, 4305, 435, 285}, SlipAlign::Center);
    g.box(u"Fld生年月日月"_s, u"F生年月日月"_s, {6990, 4305, 435, 285}, SlipAlign::Center);
    g.box(u"Fld生年月日日"_s, u"F生年月日日"_s, {7425, 4305, 435, 285}, SlipAlign::Center);
    g.box(u"Fld支払者住所A"_s, u"F支払者住所A"_s, {1650, 4590, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者住所B"_s, u"F支払者住所B"_s, {1650, 4830, 6000, 240}, SlipAlign::Left);
    g.box(u"Fld支払者名称"_s, u"F支払者名称"_s, {1650, 5070, 4095, 240}, SlipAlign::Left);
    g.box(u"Fld支払者電話"_s, u"F支払者電話"_s, {6382, 5115, 1395, 195}, SlipAlign::Left);
    g.box(u"Fld住宅借入金等特別控除可能額"_s, u"F住宅借入金等特別控除可能額"_s, {2310, 2820, 640, 165}, SlipAlign::Right, u"ＭＳ ゴシック"_s, 6);
    g.box(u"Fld国民年金保険料等の金額"_s, u"F国民年金保険料等の金額"_s, {4525, 2820, 590, 165}, SlipAlign::Right, u"ＭＳ ゴシック"_s, 6);
    g.box(u"Fld摘要"_s, u"F摘要"_s, {300, 3015, 2895, 690}, SlipAlign::Left, u"ＭＳ Ｐ明朝"_s, 5.5);
    g.box(u"Fld16歳未満"_s, u"F16歳未満"_s, {270, 4305, 296, 285}, SlipAlign::Center);
    g.amount(u"Fld新生命保険料"_s, u"F新生命保険料"_s, {4458, 3300, 910, 225}, SlipAlign::Right);
    g.amount(u"Fld旧生命保険料"_s, u"F旧生命保険料"_s, {4458, 3520, 910, 225}, SlipAlign::Right);
    g.amount(u"Fld介護医療保険料"_s, u"F介護医療保険料"_s, {6785, 2820, 910, 225}, SlipAlign::Right);
    g.amount(u"Fld新個人年金保険料"_s, u"F新個人年金保険料"_s, {6785, 3060, 910, 225}, SlipAlign::Right);
    // The two captions at the head of the remarks stand printed like the form's others, with
    // their units, whether or not an amount applies.
    for (const auto& [name, rect] : {std::pair{u"住宅借入金等特別控除可能額"_s, QRectF(690, 2820, 1605, 165)},
                                     std::pair{u"国民年金保険料等の金額"_s, QRectF(3145, 2820, 1380, 165)}})
        g.text(rect, name, 6, SlipAlign::Left).name = u"Flbl"_s + name;
    for (SlipElement& e : g.items)
        if (e.name == u"F摘要"_s) {
            e.wrap = true;
            e.top = true;
        }
}

SlipProfile makeH25() {
    SlipProfile p;
    p.formName = u"rep_kyuyosiharaiMeisaisyo_H25"_s;
    p.origin = {250, 250};  // left and top margins; the sheet leaves room right and below
    p.layout.offsets = {QPointF(0, 0), QPointF(8385, 0), QPointF(0, 5760), QPointF(8385, 5760)};
    Grid g;
    frame(g);
    boxes(g);
    p.layout.grid = g.items;

    // Titles: horizontal on the slips, vertical beside the payment reports under their year mark.
    const QStringList side = {u"（税務署提出用）"_s, u"（市区町村提出用）"_s, u"（本人交付用）"_s, u"（市区町村提出用）"_s};
    for (int k = 0; k < 4; ++k) {
        Grid e;
        const QString n = QString::number(k / 2 + 1);
        e.vtext({20, 300, 230, 4995}, side[k], 8.5, kGothic).name = u"LabelSide%1"_s.arg(k + 1);
        if (k % 2 == 0) {
            e.box(u"lblSyorinen"_s + n, u"lblSyorinen"_s + n, {1500, 0, 1155, 285}, SlipAlign::Right, kMincho, 9);
            e.text({2700, 0, 2600, 285}, u"給与所得の源泉徴収票"_s, 11.5, SlipAlign::Left, kGothic).name =
                u"LabelTitle%1"_s.arg(k + 1);
        } else {
            e.circle(k == 1 ? u"Shape2"_s : u"Shape1"_s, {-420, 37, 330, 330});
            e.box(u"FCircle"_s + n, u"FCircle"_s + n, {-495, 0, 480, 405}, SlipAlign::Center, kMincho, 9);
            SlipElement& t = e.vtext({-495, 480, 480, 3600}, u"給与支払報告書（個人明細書）"_s, 11.5, kGothic);
            t.name = u"LabelTitle%1"_s.arg(k + 1);
            t.top = true;
            e.text({285, 295, 150, 150}, u"※"_s, 6).name = u"LabelKome%1"_s.arg(k + 1);
        }
        p.layout.extras[k] = e.items;
    }
    // The tax office's own boxes: a row under the payer, on the first copy only.
    {
        Grid e;
        constexpr double top = 5385, bottom = 5640;
        e.h(top, 4980, 7860);
        e.h(bottom, 4980, 7860);
        for (double x : {4980.0, 5760.0, 6810.0, 7860.0}) e.v(x, top, bottom);
        for (SlipElement& l : e.items) l.name = u"LineSeiri"_s + l.name.mid(4);
        e.text({4980, top, 780, bottom - top}, u"整　理　欄"_s, 6);
        e.text({5775, top, 200, bottom - top}, u"①"_s, 6, SlipAlign::Left);
        e.text({6825, top, 200, bottom - top}, u"②"_s, 6, SlipAlign::Left);
        p.layout.extras[0] << e.items;
    }
    // The payment reports leave a little more room for the name.
    p.layout.overrides.insert(u"F氏名2"_s, {4980, 935, 2840, 270});
    p.layout.overrides.insert(u"F氏名4"_s, {4980, 935, 2840, 270});

    p.hiddenFields = {u"FldPrintDate"_s, u"Fld夫あり"_s, u"Fld老年者"_s, u"Fld前職総支給額A"_s, u"Fld前職総支給額B"_s};
    return p;
}

// The row of the spouse, the dependants, the disabled and the non-resident relatives across the
// sheet as the forms from 2016 have it, 16歳未満 among the counts, and the four deduction amounts
// in a row of their own under it. The spouse's marks are 有, 従有 and 老人 beside the spouse's
// deduction; from 2018 under "（源泉・特別）控除対象配偶者の有無等" beside 配偶者（特別）控除の額.
void dependantsFrom2016(Grid& g, bool from2018) {
    const auto dot = SlipLineStyle::Dot;
    constexpr double L = 270, R = 7860, T = 1890, sub = 2050, val = 2200, mid = 2460, cap = 2580, B = 2820;
    constexpr double spouse = 1020, haigu = 2100, fuyo = 4500, under16 = 5250, syogai = 6550;
    constexpr double unitH = 90, boxTop = 2275, boxH = mid - boxTop;
    g.h(mid, L, R);
    g.h(cap, L, R);
    for (double x : {spouse, haigu, fuyo, under16, syogai}) g.v(x, T, mid);
    g.h(val, L, spouse);
    g.h(sub, haigu, fuyo);
    g.h(sub, under16, syogai);
    g.h(val, haigu, fuyo);
    g.h(val, under16, syogai);
    for (double x : {2800.0, 3800.0, 6100.0}) g.v(x, sub, mid);
    for (double x : {520.0, 770.0}) g.v(x, val, mid);
    for (double x : {2450.0, 3100.0, 3450.0, 4150.0, 5650.0}) g.v(x, val, mid, 1, dot);
    for (double x : {2170.0, 4070.0, 5960.0}) g.v(x, mid, B);

    if (from2018) {
        g.text({L, T + 5, spouse - L, 100}, u"（源泉・特別）"_s, 4.5);
        g.text({L, T + 105, spouse - L, 100}, u"控除対象配偶者"_s, 4.5);
        g.text({L, T + 205, spouse - L, 100}, u"の有無等"_s, 4.5);
    } else {
        g.text({L, T + 40, spouse - L, 120}, u"控除対象配偶者"_s, 4.5);
        g.text({L, T + 170, spouse - L, 120}, u"の有無等"_s, 4.5);
    }
    const QStringList marks = {u"有"_s, u"従有"_s, u"老人"_s};
    for (int i = 0; i < 3; ++i) g.text({L + 250.0 * i, val + 5, 250, unitH}, marks[i], 4);
    g.text({spouse, T + 40, haigu - spouse, 120}, from2018 ? u"配偶者（特別）"_s : u"配偶者特別"_s, 5.5);
    g.text({spouse, T + 170, haigu - spouse, 120}, u"控除の額"_s, 5.5);
    g.text({haigu, T, fuyo - haigu, sub - T}, u"控除対象扶養親族の数（配偶者を除く）"_s, 5);
    g.text({haigu, sub, 2800 - haigu, val - sub}, u"特定"_s, 5.5);
    g.text({2800, sub, 1000, val - sub}, u"老人"_s, 5.5);
    g.text({3800, sub, fuyo - 3800, val - sub}, u"その他"_s, 5.5);
    g.text({fuyo, T + 40, under16 - fuyo, 120}, u"16歳未満"_s, 5.5);
    g.text({fuyo, T + 170, under16 - fuyo, 120}, u"扶養親族の数"_s, 5.5);
    g.text({under16, T, syogai - under16, sub - T}, u"障害者の数（本人を除く）"_s, 5);
    g.text({under16, sub, 6100 - under16, val - sub}, u"特別"_s, 5.5);
    g.text({6100, sub, syogai - 6100, val - sub}, u"その他"_s, 5.5);
    g.text({syogai, T + 40, R - syogai, 120}, u"非居住者である"_s, 5.5);
    g.text({syogai, T + 170, R - syogai, 120}, u"親族の数"_s, 5.5);
    struct Unit {
        double left, right;
        const char16_t* text;
    };
    for (const Unit& u : {Unit{spouse, haigu, u"円"}, Unit{haigu, 2450, u"人"}, Unit{2450, 2800, u"従人"},
                          Unit{3100, 3450, u"人"}, Unit{3450, 3800, u"従人"}, Unit{3800, 4150, u"人"},
                          Unit{4150, fuyo, u"従人"}, Unit{fuyo, under16, u"人"}, Unit{5650, 6100, u"人"},
                          Unit{6100, syogai, u"人"}, Unit{syogai, R, u"人"}})
        g.text({u.left, val + 5, u.right - u.left - 30, unitH}, QString::fromUtf16(u.text), 4, SlipAlign::Right);
    for (double x : {2800.0, under16}) g.text({x + 10, val + 5, 140, unitH}, u"内"_s, 4, SlipAlign::Left);

    const double edges[] = {L, 2170, 4070, 5960, R};
    const QStringList heads = {u"社会保険料等の金額"_s, u"生命保険料の控除額"_s, u"地震保険料の控除額"_s,
                               u"住宅借入金等特別控除の額"_s};
    for (int i = 0; i < 4; ++i) {
        g.text({edges[i], mid, edges[i + 1] - edges[i], cap - mid}, heads[i], 5.5);
        g.text({edges[i], cap + 5, edges[i + 1] - edges[i] - 30, unitH}, u"円"_s, 4, SlipAlign::Right);
    }
    g.text({L + 45, cap + 5, 140, unitH}, u"内"_s, 4, SlipAlign::Left);  // clear of the frame

    const QString m = kSlipMincho;
    // The four deductions' amounts end before the 円 in their cell's corner, which stands on
    // the line of a tall figure: nine digits would run into it.
    constexpr double yenMarkTwips = 150;  // a distance on the page, not an amount
    const struct {
        const char16_t* field;
        double left, right, top, height;
    } boxes[] = {
        {u"控除対象配偶者有", L, 520, val + unitH, mid - val - unitH},
        {u"控除対象配偶者従有", 520, 770, val + unitH, mid - val - unitH},
        {u"控除対象配偶者老人", 770, spouse, val + unitH, mid - val - unitH},
        {u"配偶者特別控除の額", spouse, haigu - 30, boxTop, boxH},
        {u"扶養家族の数特定人", haigu, 2450, boxTop, boxH},
        {u"扶養家族の数特定従人", 2450, 2800, boxTop, boxH},
        {u"扶養家族の数老人内", 2800, 3100, boxTop, boxH},
        {u"扶養家族の数老人人", 3100, 3450, boxTop, boxH},
        {u"扶養家族の数老人従人", 3450, 3800, boxTop, boxH},
        {u"扶養家族の数その他人", 3800, 4150, boxTop, boxH},
        {u"扶養家族の数その他従人", 4150, fuyo, boxTop, boxH},
        {u"16歳未満", fuyo, under16, boxTop, boxH},
        {u"障害者の数特別内", under16, 5650, boxTop, boxH},
        {u"障害者の数特別人", 5650, 6100, boxTop, boxH},
        {u"障害者の数その他人", 6100, syogai, boxTop, boxH},
        {u"社会保険料等の金額", L, 2170 - yenMarkTwips, cap + 20, B - cap - 20},
        {u"生命保険料の金額", 2170, 4070 - yenMarkTwips, cap + 20, B - cap - 20},
        {u"損害保険料の控除額", 4070, 5960 - yenMarkTwips, cap + 20, B - cap - 20},
        {u"住宅借入金等特別控除額", 5960, R - yenMarkTwips, cap + 20, B - cap - 20},
    };
    for (const auto& b : boxes) {
        const QString name = QString::fromUtf16(b.field);
        const QRectF r(b.left, b.top, b.right - b.left, b.height);
        const bool mark = name.startsWith(u"控除対象配偶者"_s);
        const bool yen = !mark && (name.endsWith(u"額"_s) || name.endsWith(u"金額"_s));
        if (mark) g.box(u"Fld"_s + name, u"F"_s + name, r, SlipAlign::Center, m, 5.5);
        else if (yen) g.amount(u"Fld"_s + name, u"F"_s + name, r, SlipAlign::Right);
        else g.box(u"Fld"_s + name, u"F"_s + name, r, SlipAlign::Right);
    }
}

// A cell of the lower rows: its caption of one or two lines at the left, then the value, an
// amount with its unit or a short text in the middle.
struct DetailCell {
    double left, right, top, bottom, captionWidth;
    QStringList caption;
    QString field, boxName;
    bool amount = true;
};
void detailCell(Grid& g, const DetailCell& c) {
    constexpr double lineH = 85, unitW = 150;
    const double split = c.left + c.captionWidth;
    g.v(split, c.top, c.bottom);
    double y = c.top + (c.bottom - c.top - lineH * c.caption.size()) / 2;
    for (const QString& line : c.caption) {
        g.text({c.left + 15, y, c.captionWidth - 30, lineH}, line, 4, SlipAlign::Left).shrink = true;
        y += lineH;
    }
    const QString field = c.field.isEmpty() ? u"Fld"_s + c.boxName.mid(1) : c.field;
    const double size = c.bottom - c.top < 150 ? 5.5 : 7;  // a halved row takes a smaller figure
    if (c.amount) {
        g.amount(field, c.boxName, {split, c.top, c.right - split - unitW, c.bottom - c.top}, SlipAlign::Right, kPGothic, size);
        g.text({c.right - unitW, c.top, unitW - 30, c.bottom - c.top}, u"円"_s, 4, SlipAlign::Right);
    } else {
        g.box(field, c.boxName, {split, c.top, c.right - split, c.bottom - c.top}, SlipAlign::Center, kPGothic, size);
    }
}

// The remarks over the sheet's width as the forms from 2016 have them, and under them the
// premiums by kind and the housing credit's details, which the 2013 form put beside the remarks
// or into them.
constexpr double kRemarksTop = 2820, kPremiumTop = 3260, kHousingTop = 3460, kHousingMid = 3660;
void detailRowsFrom2016(Grid& g) {
    constexpr double L = 270, R = 7860, head = 1020, B = kStatusTopFrom2016;
    g.h(kPremiumTop, L, R);
    g.h(kHousingTop, L, R);
    g.h(kHousingMid, head, R, 1, SlipLineStyle::Dot);
    g.v(head, kPremiumTop, B);
    // The caption beside the text's first line, so that three lines of it fit.
    g.text({300, kRemarksTop + 10, 450, 110}, u"（摘要）"_s, 5, SlipAlign::Left);
    SlipElement& remarks = g.box(u"Fld摘要"_s, u"F摘要"_s, {760, kRemarksTop + 10, 7070, kPremiumTop - kRemarksTop - 25},
                                 SlipAlign::Left, u"ＭＳ Ｐ明朝"_s, 5.5);
    remarks.wrap = true;
    remarks.top = true;

    g.text({L, kPremiumTop + 10, head - L, 90}, u"生命保険料の"_s, 4.5);
    g.text({L, kPremiumTop + 100, head - L, 90}, u"金額の内訳"_s, 4.5);
    const struct {
        const char16_t *first, *second, *box, *field;
    } premiums[] = {{u"新生命保険料", u"の金額", u"F新生命保険料", u""},
                    {u"旧生命保険料", u"の金額", u"F旧生命保険料", u""},
                    {u"介護医療保険", u"料の金額", u"F介護医療保険料", u""},
                    {u"新個人年金保", u"険料の金額", u"F新個人年金保険料", u""},
                    {u"旧個人年金保", u"険料の金額", u"F旧個人年金保険料", u"Fld個人年金保険料の金額"}};
    const double w = (R - head) / 5;
    for (int i = 0; i < 5; ++i) {
        const double left = head + w * i;
        if (i > 0) g.v(left, kPremiumTop, kHousingTop);
        const auto& c = premiums[i];
        detailCell(g, {left, left + w, kPremiumTop, kHousingTop, 560,
                       {QString::fromUtf16(c.first), QString::fromUtf16(c.second)}, QString::fromUtf16(c.field),
                       QString::fromUtf16(c.box)});
    }

    g.text({L, kHousingTop + 25, head - L, 95}, u"住宅借入金"_s, 4.5);
    g.text({L, kHousingTop + 120, head - L, 95}, u"等特別控除"_s, 4.5);
    g.text({L, kHousingTop + 215, head - L, 95}, u"の額の内訳"_s, 4.5);
    constexpr double count = 1800, date = 2650, days = 3400, kind = 4300, kindValue = 5200, balance = 5600, balanceValue = 6450;
    for (double x : {date, days, kind, balance}) g.v(x, kHousingTop, B);  // the cells draw the rules inside them
    for (int i = 0; i < 2; ++i) {
        const double top = i == 0 ? kHousingTop : kHousingMid, bottom = i == 0 ? kHousingMid : B;
        const QString n = QString::number(i + 1), turn = u"（%1回目）"_s.arg(n);
        if (i == 0)
            detailCell(g, {head, date, top, bottom, count - head, {u"住宅借入金等特別"_s, u"控除適用数"_s}, {},
                           u"F住宅借入金等特別控除適用数"_s, false});
        else
            detailCell(g, {head, date, top, bottom, count - head, {u"住宅借入金等特別"_s, u"控除可能額"_s}, {},
                           u"F住宅借入金等特別控除可能額"_s});
        g.text({date + 15, top + (bottom - top) / 2 - 85, days - date - 30, 85}, u"居住開始年月日"_s, 4, SlipAlign::Left).shrink = true;
        g.text({date + 15, top + (bottom - top) / 2, days - date - 30, 85}, turn, 4, SlipAlign::Left).shrink = true;
        const QStringList units = {u"年"_s, u"月"_s, u"日"_s};
        const double part = (kind - days) / 3;
        for (int k = 0; k < 3; ++k) {
            const double x = days + part * k;
            if (k > 0 && i == 0) g.v(x, kHousingTop, B, 1, SlipLineStyle::Dot);
            g.box(u"Fld居住開始%1%2"_s.arg(units[k], n), u"F居住開始%1%2"_s.arg(units[k], n), {x, top, part - 100, bottom - top},
                  SlipAlign::Right, kPGothic, 7);
            g.text({x + part - 100, top, 85, bottom - top}, units[k], 4, SlipAlign::Right);
        }
        detailCell(g, {kind, balance, top, bottom, kindValue - kind, {u"住宅借入金等特別"_s, u"控除区分"_s + turn}, {},
                       u"F住宅借入金等特別控除区分"_s + n, false});
        detailCell(g, {balance, R, top, bottom, balanceValue - balance, {u"住宅借入金等年末"_s, u"残高"_s + turn}, {},
                       u"F住宅借入金等年末残高"_s + n});
    }
}

// The rows of the spouse's and the dependants' names that the forms from 2016 carry above the
// status marks. The program keeps no names nor 個人番号: the rows print as the form's, empty.
// The spouse's row holds the amounts the form puts beside the spouse, two rows of them from 2020.
constexpr double kNameRow = 130, kSpouseRow = 2 * kNameRow;
void nameRows(Grid& g, double top, const FillFlags& fill) {
    constexpr double L = 270, R = 7860, half = 4065, kind = 2500, number = 2900;
    const double mid = top + kNameRow, rows = top + kSpouseRow, bottom = rows + 4 * kNameRow;
    g.h(rows, L, R);
    for (int i = 1; i < 4; ++i) {
        g.h(rows + i * kNameRow, 1020, half, 1, SlipLineStyle::Dot);
        g.h(rows + i * kNameRow, 4815, R, 1, SlipLineStyle::Dot);
    }
    // The spouse: name and kind, the number under them, then the amounts.
    g.v(1020, top, rows);
    g.v(kind, top, mid);
    g.v(number, top, rows);
    g.h(mid, 1020, number, 1, SlipLineStyle::Dot);
    const QStringList spouse = fill.spouse2018 ? QStringList{u"（源泉・特別）控除"_s, u"対象配偶者"_s}
                                               : QStringList{u"控除対象"_s, u"配偶者"_s};
    for (int i = 0; i < 2; ++i) g.text({L + 15, top + 40 + 90.0 * i, 1020 - L - 30, 90}, spouse[i], 4.5).shrink = true;
    g.text({1040, top, 760, kNameRow}, u"（フリガナ）氏名"_s, 4, SlipAlign::Left);
    g.text({kind, top, number - kind, kNameRow}, u"区分"_s, 4.5);
    g.text({1040, mid, 500, kNameRow}, u"個人番号"_s, 4, SlipAlign::Left);
    const struct {
        const char16_t *first, *second, *box;
    } amounts[] = {{u"配偶者の", u"合計所得", u"F配偶者の合計所得"},
                   {u"国民年金保険", u"料等の金額", u"F国民年金保険料等の金額"},
                   {u"旧長期損害保", u"険料の金額", u"F長期損害保険料の金額"}};
    const double w = (R - number) / 3;
    if (fill.form2020) g.h(mid, number, R);
    for (int i = 0; i < 3; ++i) {
        const double left = number + w * i;
        if (i > 0) g.v(left, top, fill.form2020 ? mid : rows);
        const QString first = QString::fromUtf16(amounts[i].first), second = QString::fromUtf16(amounts[i].second);
        // One line of caption where the row is halved.
        const QStringList caption = fill.form2020 ? QStringList{first + second} : QStringList{first, second};
        detailCell(g, {left, left + w, top, fill.form2020 ? mid : rows, fill.form2020 ? 900.0 : 560.0, caption, {},
                       QString::fromUtf16(amounts[i].box)});
    }
    if (fill.form2020) {
        const double w2 = (R - number) / 2;
        g.v(number + w2, mid, rows);
        detailCell(g, {number, number + w2, mid, rows, 700, {u"基礎控除の額"_s}, {}, u"F基礎控除の額"_s});
        detailCell(g, {number + w2, R, mid, rows, 900, {u"所得金額調整控除額"_s}, {}, u"F所得金額調整控除額"_s});
    }
    // The dependants of 16 and more on the left with their numbers, those under 16 on the right.
    for (double x : {1020.0, 1170.0, 2800.0, 3100.0, half, 4815.0, 4965.0, 7400.0}) g.v(x, rows, bottom);
    for (const auto& [x, first, second] : {std::tuple{L, u"控除対象"_s, u"扶養親族"_s},
                                           std::tuple{half, u"16歳未満の"_s, u"扶養親族"_s}}) {
        g.text({x, rows + kNameRow, 750, kNameRow}, first, 4.5);
        g.text({x, rows + 2 * kNameRow, 750, kNameRow}, second, 4.5);
    }
    for (int i = 0; i < 4; ++i) {
        const double y = rows + i * kNameRow;
        for (double x : {1020.0, 4815.0}) g.text({x, y, 150, kNameRow}, QString::number(i + 1), 4);
        for (double x : {1190.0, 4985.0}) g.text({x, y, 760, kNameRow}, u"（フリガナ）氏名"_s, 4, SlipAlign::Left);
        g.text({2800, y, 300, kNameRow}, u"区分"_s, 4);
        g.text({7400, y, 460, kNameRow}, u"区分"_s, 4);
        g.text({3120, y, 500, kNameRow}, u"個人番号"_s, 4, SlipAlign::Left);
    }
}

// What lies at or below y moves down by n; a rule crossing y grows, and so does a side title.
void lowerFrom(SlipElement& e, double y, double n) {
    if (e.kind == SlipElement::Kind::Line) {
        const bool crossing = std::min(e.from.y(), e.to.y()) < y;
        const bool vertical = e.from.x() == e.to.x();
        for (QPointF* pt : {&e.from, &e.to})
            if (pt->y() > y || (pt->y() == y && vertical && !crossing)) pt->ry() += n;
    } else if (e.rect.top() >= y) {
        e.rect.translate(0, n);
    } else if (e.rect.bottom() > y) {
        e.rect.setHeight(e.rect.height() + n);
    }
}

// The sheet's rules, texts and boxes at or below y move down by n, and with them the lower
// copies' places on the page.
void lowerSheet(SlipProfile& p, double y, double n) {
    for (SlipElement& e : p.layout.grid) lowerFrom(e, y, n);
    for (auto& extras : p.layout.extras)
        for (SlipElement& e : extras) lowerFrom(e, y, n);
    for (int k : {2, 3}) p.layout.offsets[k].ry() += n;
}

// Heights and font sizes shrink alike so that the copies fit the A4 page again; the widths stay.
void fitPage(SlipProfile& p) {
    constexpr double kPageHeight = 11906, kBottomMargin = 200;
    double bottom = 0;
    for (const SlipElement& e : p.layout.grid) bottom = std::max(bottom, elementBottom(e));
    const double room = kPageHeight - kBottomMargin - p.origin.y(), used = p.layout.offsets[2].y() + bottom;
    if (used <= room) return;
    const double f = room / used;
    // Edges scale as the rules do, so that a box that ends on a rule still ends on it.
    const auto scaled = [f](const QRectF& r) {
        return QRectF(QPointF(r.left(), r.top() * f), QPointF(r.right(), r.bottom() * f));
    };
    const auto scale = [f, &scaled](SlipElement& e) {
        e.from.ry() *= f;
        e.to.ry() *= f;
        if (e.kind == SlipElement::Kind::Circle)  // stays round
            e.rect.moveCenter({e.rect.center().x(), e.rect.center().y() * f});
        else
            e.rect = scaled(e.rect);
        e.font.size *= f;
    };
    for (SlipElement& e : p.layout.grid) scale(e);
    for (auto& extras : p.layout.extras)
        for (SlipElement& e : extras) scale(e);
    for (QPointF& o : p.layout.offsets) o.ry() *= f;
    for (QRectF& r : p.layout.overrides) r = scaled(r);
    for (SlipFont& font : p.layout.fontOverrides) font.size *= f;
}

// The forms from 2016 on the 2013 sheet: the row of the dependants and the lower rows as those
// forms have them, and the status row without the 16歳未満 column that moved up, 未成年者 taking
// its room. From 2018 the spouse's captions and boxes are those of that year's form.
SlipProfile makeSheetFrom2016(bool from2018) {
    SlipProfile p = SlipProfileH25();
    p.fill.spouse2018 = from2018;
    p.fill.housingRows = true;
    constexpr double T = 1890, B = 3745, statusTop = 3745, statusBottom = 4590, under16Right = 566, minorRight = 862;
    QList<SlipElement> grid;
    int label = 0;
    for (SlipElement e : p.layout.grid) {
        const bool blockRule = e.kind == SlipElement::Kind::Line && e.weight == 5 && e.from.y() == e.to.y();
        if (!blockRule && elementTop(e) >= T && elementBottom(e) <= B) continue;
        const bool status = elementTop(e) >= statusTop && elementBottom(e) <= statusBottom;
        if (status && e.kind != SlipElement::Kind::Line && elementRight(e) <= under16Right) continue;
        if (status && e.kind == SlipElement::Kind::Line && e.from.x() == under16Right && e.to.x() == under16Right) continue;
        if (status && e.kind != SlipElement::Kind::Line && elementLeft(e) == under16Right && elementRight(e) == minorRight)
            e.rect.setLeft(270);  // 未成年者
        if (e.kind == SlipElement::Kind::Caption) label = std::max(label, e.name.mid(5).toInt());
        grid << e;
    }
    // The lower rows take a little more room than the 2013 remarks: what lies below moves down.
    p.layout.grid = grid;
    lowerSheet(p, B - 1, kStatusTopFrom2016 - B);
    Grid g;
    dependantsFrom2016(g, from2018);
    detailRowsFrom2016(g);
    renameBlockLines(g.items, u"S"_s);
    for (SlipElement& e : g.items)
        if (e.kind == SlipElement::Kind::Caption) e.name = u"Label%1"_s.arg(++label);
    p.layout.grid << g.items;
    return p;
}

// The sheets from 2016 and from 2018 with the rows of the names, brought onto the page.
SlipProfile makeFrom2016(bool from2018) {
    SlipProfile s = makeSheetFrom2016(from2018);
    AddNameRows(s, kStatusTopFrom2016);
    return s;
}

}  // namespace

const SlipProfile& SlipProfileH25() {
    static const SlipProfile p = makeH25();
    return p;
}

SlipProfile SlipSheetFrom2018() { return makeSheetFrom2016(true); }

void AddNameRows(SlipProfile& p, double top) {
    const double n = kSpouseRow + 4 * kNameRow;
    lowerSheet(p, top, n);
    Grid g;
    nameRows(g, top, p.fill);
    g.h(top + n, 270, 7860, 5);
    renameBlockLines(g.items, u"N"_s);
    for (SlipElement& e : g.items)
        if (e.kind == SlipElement::Kind::Caption) e.name = u"LabelN"_s + e.name.mid(5);
    p.layout.grid << g.items;
    fitPage(p);
}

const SlipProfile& SlipProfileH25From2016() {
    static const SlipProfile p = makeFrom2016(false);
    return p;
}

const SlipProfile& SlipProfileH25From2018() {
    static const SlipProfile p = makeFrom2016(true);
    return p;
}

const SlipProfile& SlipProfileOfYear(const SlipProfile& designer, int year) {
    if (&designer == &SlipProfileH25() && year >= 2018) return SlipProfileH25From2018();
    if (&designer == &SlipProfileH25() && year >= 2016) return SlipProfileH25From2016();
    return designer;
}

const SlipProfile* SlipProfileByName(const QString& formName) {
    if (formName == SlipProfileR2().formName) return &SlipProfileR2();
    if (formName == SlipProfileH25().formName) return &SlipProfileH25();
    if (formName == SlipProfileH24().formName) return &SlipProfileH24();
    if (formName == SlipProfileH23().formName) return &SlipProfileH23();
    if (formName == SlipProfileH21().formName) return &SlipProfileH21();
    if (formName == SlipProfileH19().formName) return &SlipProfileH19();
    if (formName == SlipProfileBefore2007().formName) return &SlipProfileBefore2007();
    return nullptr;
}

QString SlipDesignerFor(int nengetu) { return versionForm(kSlipFamily, nengetu); }

}  // namespace pelkan::slips
