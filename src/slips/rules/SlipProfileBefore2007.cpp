#include "slips/rules/SlipProfiles.h"

#include "slips/rules/SlipSheetBefore2011.h"

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

SlipSheetVariant sheetBefore2007() {
    // The same groups as the later sheet, with the 夫あり and 老年者 boxes: 25 boxes, 285 wide but
    // the last 中途 and the birth dates.
    SlipSheetVariant v = SlipSheetFrom2007();
    v.categories.clear();
    const struct {
        double x;
        const char16_t* heading;
        const char16_t* field;
        int group;
    } boxes[] = {{270, u"夫あり", u"Fld夫あり", 0},      {555, u"未成年者", u"Fld未成年者", 0},
                 {840, u"乙　欄", u"Fld乙欄", 0},        {1125, u"特別", u"Fld本人が障害者特別", 1},
                 {1410, u"その他", u"Fld本人が障害者その他", 1}, {1695, u"老年者", u"Fld老年者", 0},
                 {1980, u"一般", u"Fld寡婦一般", 2},     {2265, u"特別", u"Fld寡婦特別", 2},
                 {2550, u"寡　夫", u"Fld寡夫", 0},       {2835, u"勤労学生", u"Fld勤労学生", 0},
                 {3120, u"死亡退職", u"Fld死亡退職", 0}, {3405, u"災害者", u"Fld災害者", 0},
                 {3690, u"外国人", u"Fld外国人", 0},     {3975, u"就職", u"Fld中途就職", 3},
                 {4260, u"退職", u"Fld中途退職", 3},     {4545, u"年", u"Fld中途年", 3},
                 {4830, u"月", u"Fld中途月", 3},         {5115, u"日", u"Fld中途日", 3},
                 {5415, u"明", u"Fld生年月日明治", 4},   {5700, u"大", u"Fld生年月日大正", 4},
                 {5985, u"昭", u"Fld生年月日昭和", 4},   {6270, u"平", u"Fld生年月日平成", 4},
                 {6555, u"年", u"Fld生年月日年", 4},     {6990, u"月", u"Fld生年月日月", 4},
                 {7425, u"日", u"Fld生年月日日", 4}};
    for (const auto& b : boxes)
        v.categories << SlipCategoryBox{b.x, QString::fromUtf16(b.heading), QString::fromUtf16(b.field), b.group};
    v.heavyCategories = {{270, 840}, {1125, 3120}, {3975, 5415}};
    v.rightColumn = 5415;
    v.remarksCaptionSize = 8.5;
    v.remarkTops[0] = 2989;
    v.remarkTops[1] = 3158;
    v.remarkTops[2] = 3323;
    v.remarkWidth = 4935;
    v.damageCaption = u"損害保険料"_s;
    v.longTermCaption = u"長期損害保険料の金額"_s;
    v.longTermSize = 6;
    v.reductionHead = true;
    return v;
}

SlipProfile makeBefore2007() {
    SlipProfile p = MakeSlipSheetBefore2011(sheetBefore2007());
    p.formName = u"rep_kyuyosiharaiMeisaisyo"_s;
    // The sheet keeps a box pair for dependants under 16 that never prints.
    p.hiddenFields = {u"Fldlbl年少扶養親族"_s, u"Fld年少扶養親族"_s};
    p.fill = SlipFillBefore2011();
    p.fill.pensionAndHousing = false;
    p.fill.specialReduction = true;
    return p;
}

}  // namespace

const SlipProfile& SlipProfileBefore2007() {
    static const SlipProfile p = makeBefore2007();
    return p;
}

}  // namespace pelkan::slips
