// The filling of one slip: each case changes a few columns of an ordinary employee's year-end
// row or staff record and names the fields it must see.
#include "slips/rules/SlipFetch.h"
#include "slips/rules/SlipProfiles.h"

#include <gtest/gtest.h>

using namespace pelkan::slips;
using namespace Qt::StringLiterals;

namespace {

const QVariant Null;

SlipRow baseNencho() {
    return {{u"職員ID"_s, 12},        {u"打出区分"_s, 0},          {u"生年年号"_s, u"S"_s},
            {u"生年"_s, u"55"_s},      {u"総支払額"_s, 3600000},    {u"給与控除後"_s, 2400000},
            {u"各種控除計"_s, 900000}, {u"特別減税額"_s, 0},        {u"特減差引年税額"_s, 40000},
            {u"差引年税額"_s, 45600},  {u"源泉所得税計"_s, 51000},  {u"年税額"_s, 45600},
            {u"住宅控除"_s, 0},        {u"特別配偶控除"_s, 0},      {u"特別配偶合計所得"_s, 0},
            {u"社保控除計"_s, 480000}, {u"社保申告分"_s, 0},        {u"小規模共済"_s, 0},
            {u"生命保険控除"_s, 40000}, {u"損害保険控除"_s, 0},     {u"個人年金控除"_s, 0},
            {u"長期損害保険料"_s, 0},  {u"旧生命保険料"_s, 60000},  {u"新生命保険料"_s, Null},
            {u"新個人年金保険料"_s, Null}, {u"介護医療保険料"_s, 12000}, {u"摘要欄１"_s, Null},
            {u"摘要欄２"_s, Null},     {u"前職総支給額"_s, 0},      {u"前職所得税"_s, 0},
            {u"前職社保控除"_s, 0},    {u"居住開始年月日"_s, Null}, {u"居住借入金残高"_s, 0},
            {u"居住区分_1"_s, Null},   {u"増改築居住年月日"_s, Null}, {u"増改築借入金残高"_s, 0},
            {u"居住区分_2"_s, Null},   {kDecemberPaid, 1}};
}

SlipRow baseStaff() {
    return {{u"職員ID"_s, 12},       {u"名字"_s, u"山田"_s},    {u"名前"_s, u"花子"_s},   {u"ﾌﾘｶﾞﾅ"_s, u"ﾔﾏﾀﾞ ﾊﾅｺ"_s},
            {u"住所１"_s, u"札幌市"_s}, {u"住所２"_s, Null},     {u"性別"_s, -1},          {u"生年月日"_s, u"S55/05/07"_s},
            {u"入職年月日"_s, u"2010/4/1"_s}, {u"退職年月日"_s, Null}, {u"配偶者"_s, 0},
            {u"特定扶養者"_s, 0},    {u"同居老親等"_s, 0},      {u"老人扶養"_s, 0},       {u"その他扶養者"_s, 1},
            {u"同居特別障害者"_s, 0}, {u"特別障害者"_s, 0},     {u"一般障害者"_s, 0},     {u"年少扶養親族"_s, 1},
            {u"税金欄"_s, 1},        {u"未成年"_s, 0},          {u"寡夫婦"_s, 0},         {u"特寡婦"_s, 0},
            {u"勤労学生"_s, 0},      {u"災害者"_s, 0},          {u"外国人"_s, 0},         {u"障害者"_s, 0},
            {u"勤務形態"_s, 0},      {u"在職状況"_s, 0}};
}

// Null prints as "<null>", so that it is told apart from the empty text.
QString shown(const QVariant& v) { return !v.isValid() || v.isNull() ? u"<null>"_s : v.toString(); }

struct Case {
    const char* what;
    SlipRow nencho;  // columns changed on the year-end row
    SlipRow staff;   // columns changed on the staff record
    QHash<QString, QString> expect;
    bool noStaff = false;
};

const Case kCases[] = {
    // Spouse codes 0-3 and Null.
    {"spouse 0", {}, {{u"配偶者"_s, 0}}, {{u"Fld控除対象配偶者有"_s, u""_s}, {u"Fld控除対象配偶者無"_s, u"*"_s}, {u"Fld控除対象配偶者老人"_s, u""_s}}},
    {"spouse 1", {}, {{u"配偶者"_s, 1}}, {{u"Fld控除対象配偶者有"_s, u""_s}, {u"Fld控除対象配偶者無"_s, u"*"_s}, {u"Fld控除対象配偶者老人"_s, u""_s}}},
    {"spouse 2", {}, {{u"配偶者"_s, 2}}, {{u"Fld控除対象配偶者有"_s, u"*"_s}, {u"Fld控除対象配偶者無"_s, u""_s}, {u"Fld控除対象配偶者老人"_s, u""_s}}},
    {"spouse 3", {}, {{u"配偶者"_s, 3}}, {{u"Fld控除対象配偶者有"_s, u"*"_s}, {u"Fld控除対象配偶者無"_s, u""_s}, {u"Fld控除対象配偶者老人"_s, u"*"_s}}},
    {"spouse Null", {}, {{u"配偶者"_s, Null}}, {{u"Fld控除対象配偶者有"_s, u""_s}, {u"Fld控除対象配偶者無"_s, u""_s}, {u"Fld控除対象配偶者老人"_s, u""_s}}},
    // 寡夫婦 by sex; 特寡婦 for either sex.
    {"widow", {}, {{u"性別"_s, -1}, {u"寡夫婦"_s, -1}}, {{u"Fld寡婦一般"_s, u"*"_s}, {u"Fld寡夫"_s, u""_s}, {u"Fld寡婦特別"_s, u""_s}}},
    {"widower", {}, {{u"性別"_s, 0}, {u"寡夫婦"_s, -1}}, {{u"Fld寡婦一般"_s, u""_s}, {u"Fld寡夫"_s, u"*"_s}}},
    {"sex unknown", {}, {{u"性別"_s, Null}, {u"寡夫婦"_s, -1}}, {{u"Fld寡婦一般"_s, u""_s}, {u"Fld寡夫"_s, u""_s}}},
    {"special widow, man", {}, {{u"性別"_s, 0}, {u"特寡婦"_s, -1}}, {{u"Fld寡婦特別"_s, u"*"_s}, {u"Fld寡夫"_s, u""_s}}},
    {"other marks", {}, {{u"税金欄"_s, 2}, {u"障害者"_s, 2}, {u"未成年"_s, -1}, {u"外国人"_s, -1}},
     {{u"Fld乙欄"_s, u"*"_s}, {u"Fld本人が障害者その他"_s, u"*"_s}, {u"Fld本人が障害者特別"_s, u""_s}, {u"Fld未成年者"_s, u"*"_s}, {u"Fld外国人"_s, u"*"_s}}},
    // Counts: other dependants without the specified ones; under 16 blank for none.
    {"counts", {}, {{u"その他扶養者"_s, 3}, {u"特定扶養者"_s, 1}, {u"年少扶養親族"_s, 0}},
     {{u"Fld扶養家族の数その他人"_s, u"2"_s}, {u"Fld扶養家族の数特定人"_s, u"1"_s}, {u"Fld16歳未満"_s, u""_s}, {u"Fld障害者の数その他人"_s, u"0"_s}}},
    {"Null counts", {}, {{u"特定扶養者"_s, Null}, {u"年少扶養親族"_s, Null}},
     {{u"Fld扶養家族の数特定人"_s, u"<null>"_s}, {u"Fld扶養家族の数その他人"_s, u"<null>"_s}, {u"Fld16歳未満"_s, u""_s}}},
    {"name and kind", {}, {{u"名前"_s, Null}},
     {{u"Fld氏名"_s, u"山田 "_s}, {u"Fld種別"_s, u"給与・賞与"_s}, {u"Fld区分"_s, u""_s}, {u"Fld受給者番号"_s, u"12"_s}}},
    // Print category by retirement month: the adjusted tax or what was withheld.
    {"ordinary", {}, {}, {{u"Fld源泉徴収税額"_s, u"45600"_s}, {u"Fld給与所得控除額の金額"_s, u"2400000"_s}, {u"Fld中途就職"_s, u""_s}, {u"Fld中途年"_s, u""_s}}},
    {"ordinary with special reduction", {{u"特別減税額"_s, 5600}}, {}, {{u"Fld源泉徴収税額"_s, u"40000"_s}}},
    {"joined", {{u"打出区分"_s, 1}}, {{u"入職年月日"_s, u"2013/4/1"_s}},
     {{u"Fld中途就職"_s, u"*"_s}, {u"Fld中途退職"_s, u""_s}, {u"Fld中途年"_s, u"25"_s}, {u"Fld中途月"_s, u"4"_s}, {u"Fld中途日"_s, u"1"_s}, {u"Fld源泉徴収税額"_s, u"45600"_s}}},
    {"retired in November", {{u"打出区分"_s, 2}}, {{u"退職年月日"_s, u"2020/11/30"_s}},
     {{u"Fld源泉徴収税額"_s, u"51000"_s}, {u"Fld中途退職"_s, u"*"_s}, {u"Fld中途年"_s, u"2"_s}, {u"Fld中途月"_s, u"11"_s}, {u"Fld中途日"_s, u"30"_s}}},
    {"retired in December", {{u"打出区分"_s, 2}}, {{u"退職年月日"_s, u"2020/12/31"_s}}, {{u"Fld源泉徴収税額"_s, u"45600"_s}}},
    {"retired without a date", {{u"打出区分"_s, 2}}, {}, {{u"Fld源泉徴収税額"_s, u"51000"_s}, {u"Fld中途年"_s, u""_s}}},
    {"other, joined this year", {{u"打出区分"_s, 3}}, {{u"入職年月日"_s, u"2020/6/15"_s}},
     {{u"Fld中途就職"_s, u"*"_s}, {u"Fld中途月"_s, u"6"_s}, {u"Fld給与所得控除額の金額"_s, u"<null>"_s}, {u"Fld源泉徴収税額"_s, u"51000"_s}}},
    {"other, joined before", {{u"打出区分"_s, 3}}, {{u"入職年月日"_s, u"2019/6/15"_s}},
     {{u"Fld中途就職"_s, u""_s}, {u"Fld中途年"_s, u""_s}, {u"Fld給与所得控除額の金額"_s, u"<null>"_s}}},
    {"unknown category", {{u"打出区分"_s, 7}}, {}, {{u"Fld源泉徴収税額"_s, u"45600"_s}, {u"Fld中途就職"_s, u""_s}}},
    // Birth: era box from the year-end row; no box for 令和, its year still shows.
    {"birth", {}, {}, {{u"Fld生年月日昭和"_s, u"*"_s}, {u"Fld生年月日平成"_s, u""_s}, {u"Fld生年月日年"_s, u"55"_s}, {u"Fld生年月日月"_s, u"5"_s}, {u"Fld生年月日日"_s, u"7"_s}}},
    {"birth in Reiwa", {{u"生年年号"_s, u"R"_s}, {u"生年"_s, u"2"_s}}, {},
     {{u"Fld生年月日明治"_s, u""_s}, {u"Fld生年月日大正"_s, u""_s}, {u"Fld生年月日昭和"_s, u""_s}, {u"Fld生年月日平成"_s, u""_s}, {u"Fld生年月日年"_s, u"2"_s}}},
    // The housing credit against the annual tax.
    {"credit above the tax", {{u"住宅控除"_s, 300000}, {u"年税額"_s, 120000}}, {},
     {{u"Fld住宅借入金等特別控除額"_s, u"120000"_s}, {u"Fld住宅借入金等特別控除可能額"_s, u"300,000"_s}}},
    {"credit within the tax", {{u"住宅控除"_s, 300000}, {u"年税額"_s, 300000}}, {},
     {{u"Fld住宅借入金等特別控除額"_s, u"300000"_s}, {u"Fld住宅借入金等特別控除可能額"_s, u""_s}}},
    {"tax unknown", {{u"住宅控除"_s, 300000}, {u"年税額"_s, Null}}, {},
     {{u"Fld住宅借入金等特別控除額"_s, u"300000"_s}, {u"Fld住宅借入金等特別控除可能額"_s, u""_s}}},
    // Insurance and premiums.
    {"social insurance", {{u"社保申告分"_s, 15000}, {u"小規模共済"_s, 1000}}, {},
     {{u"Fld社会保険料等の金額"_s, u"496000"_s}, {u"Fld国民年金保険料等の金額"_s, u"15,000"_s}}},
    {"no pension declared", {}, {}, {{u"Fld社会保険料等の金額"_s, u"480000"_s}, {u"Fld国民年金保険料等の金額"_s, u""_s}}},
    {"social insurance unknown", {{u"小規模共済"_s, Null}}, {}, {{u"Fld社会保険料等の金額"_s, u"<null>"_s}}},
    {"premiums", {}, {}, {{u"Fld旧生命保険料"_s, u"60000"_s}, {u"Fld新生命保険料"_s, u"0"_s}, {u"Fld新個人年金保険料"_s, u"0"_s}, {u"Fld介護医療保険料"_s, u"12000"_s}}},
    // Remarks.
    {"second remark alone", {{u"摘要欄２"_s, u"扶養控除等申告書提出"_s}}, {}, {{u"Fld摘要"_s, u"扶養控除等申告書提出"_s}}},
    {"previous employer", {{u"摘要欄１"_s, u"A"_s}, {u"前職総支給額"_s, 1500000}, {u"前職所得税"_s, 30000}, {u"前職社保控除"_s, 200000}}, {},
     {{u"Fld摘要"_s, u"A\r\n前職分(1,500,000円) 税額(30,000円) 社保(200,000円)"_s}}},
    {"previous employer, tax unknown", {{u"前職総支給額"_s, 800000}, {u"前職所得税"_s, Null}}, {},
     {{u"Fld摘要"_s, u"前職分(800,000円) 税額(円) 社保(0円)"_s}}},
    {"housing loan", {{u"住宅控除"_s, 150000}, {u"居住開始年月日"_s, QDate(2013, 4, 1)}, {u"居住借入金残高"_s, 12345678}, {u"居住区分_1"_s, 1}}, {},
     {{u"Fld摘要"_s, u"居住開始年月日 H25. 4. 1 借入金年末残高 住 12,345,678"_s}}},
    {"housing loan without balance, and an extension", {{u"住宅控除"_s, 150000}, {u"居住開始年月日"_s, QDate(2013, 4, 1)},
      {u"増改築居住年月日"_s, QDate(2019, 12, 1)}, {u"増改築借入金残高"_s, 800000}, {u"居住区分_2"_s, 2}}, {},
     {{u"Fld摘要"_s, u"居住開始年月日 H25. 4. 1\r\n居住開始年月日 R1. 12. 1 借入金年末残高 増    800,000"_s}}},
    {"housing date without credit", {{u"居住開始年月日"_s, QDate(2013, 4, 1)}, {u"居住借入金残高"_s, 5000000}}, {}, {{u"Fld摘要"_s, u""_s}}},
    // No staff record: personal boxes blank, amounts and remarks as usual.
    {"no staff record", {{u"打出区分"_s, 2}, {u"摘要欄１"_s, u"退職"_s}}, {},
     {{u"Fld氏名"_s, u""_s}, {u"Fld住所A"_s, u""_s}, {u"Fld控除対象配偶者無"_s, u""_s}, {u"Fld16歳未満"_s, u""_s}, {u"Fld中途年"_s, u""_s},
      {u"Fld生年月日月"_s, u""_s}, {u"Fld生年月日昭和"_s, u"*"_s}, {u"Fld源泉徴収税額"_s, u"51000"_s}, {u"Fld支払金額"_s, u"3600000"_s},
      {u"Fld摘要"_s, u"退職"_s}, {u"Fld支払者名称"_s, u"北海商店"_s}},
     true},
};

TEST(SlipFetch, FieldRules) {
    SlipPayer payer;
    payer.found = true;
    payer.name = u"北海商店"_s;
    payer.nendo = 2020;
    payer.getu = 12;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SlipRow n = baseNencho(), s = baseStaff();
        for (auto it = c.nencho.begin(); it != c.nencho.end(); ++it) n[it.key()] = it.value();
        for (auto it = c.staff.begin(); it != c.staff.end(); ++it) s[it.key()] = it.value();
        const SlipValues v = FetchData(n, c.noStaff ? nullptr : &s, payer, 2020);
        for (auto it = c.expect.begin(); it != c.expect.end(); ++it)
            EXPECT_EQ(shown(v.value(it.key())), it.value()) << it.key().toStdString();
    }
}

// The rules that differ between the designers: each case names its value on each year's form
// (2013 on, 2012, 2011), "-" where the form has no such field.
struct YearCase {
    const char* what;
    SlipRow nencho, staff;
    QString field;
    QString h25, h24, h23;
};

const YearCase kYearCases[] = {
    {"premium Null", {{u"新生命保険料"_s, Null}}, {}, u"Fld新生命保険料"_s, u"0"_s, u"0"_s, u"-"_s},
    {"premium stored", {{u"介護医療保険料"_s, 12000}}, {}, u"Fld介護医療保険料"_s, u"12000"_s, u"12000"_s, u"-"_s},
    {"category 3 joined this year, mark", {{u"打出区分"_s, 3}}, {{u"入職年月日"_s, u"2012/6/15"_s}}, u"Fld中途就職"_s, u"*"_s, u""_s, u""_s},
    {"category 3 joined this year, month", {{u"打出区分"_s, 3}}, {{u"入職年月日"_s, u"2012/6/15"_s}}, u"Fld中途月"_s, u"6"_s, u""_s, u""_s},
    {"category Null, tax", {{u"打出区分"_s, Null}}, {}, u"Fld源泉徴収税額"_s, u"45600"_s, u"51000"_s, u"51000"_s},
    // Where a Null category counts as 3 (not adjusted) the box is blank.
    {"category Null, income", {{u"打出区分"_s, Null}}, {}, u"Fld給与所得控除額の金額"_s, u"2400000"_s, u"<null>"_s, u"<null>"_s},
    {"category Null, no mark", {{u"打出区分"_s, Null}}, {{u"入職年月日"_s, u"2012/6/15"_s}}, u"Fld中途就職"_s, u""_s, u""_s, u""_s},
    {"December leaver settled", {{u"打出区分"_s, 2}}, {{u"退職年月日"_s, u"2012/12/31"_s}}, u"Fld源泉徴収税額"_s, u"45600"_s, u"45600"_s, u"45600"_s},
    {"November leaver", {{u"打出区分"_s, 2}}, {{u"退職年月日"_s, u"2012/11/30"_s}}, u"Fld源泉徴収税額"_s, u"51000"_s, u"51000"_s, u"51000"_s},
    {"social insurance, one part Null", {{u"小規模共済"_s, Null}, {u"社保申告分"_s, 15000}}, {}, u"Fld社会保険料等の金額"_s, u"<null>"_s, u"495000"_s, u"495000"_s},
    {"social insurance, all Null", {{u"社保控除計"_s, Null}, {u"社保申告分"_s, Null}, {u"小規模共済"_s, Null}}, {}, u"Fld社会保険料等の金額"_s, u"<null>"_s, u"<null>"_s, u"<null>"_s},
    {"housing line", {{u"住宅控除"_s, 150000}, {u"居住開始年月日"_s, QDate(2009, 4, 1)}, {u"居住借入金残高"_s, 2000000}, {u"居住区分_1"_s, 1},
      {u"増改築居住年月日"_s, QDate(2010, 5, 1)}, {u"増改築借入金残高"_s, 500000}, {u"居住区分_2"_s, 2}}, {}, u"Fld摘要"_s,
     u"居住開始年月日 H21. 4. 1 借入金年末残高 住  2,000,000\r\n居住開始年月日 H22. 5. 1 借入金年末残高 増    500,000"_s,
     u"居住開始年月日 H21. 4. 1"_s, u"<null>"_s},
    {"housing line on the third line", {{u"住宅控除"_s, 150000}, {u"居住開始年月日"_s, QDate(2009, 4, 1)}}, {}, u"Fld前職総支給額B"_s,
     u"<null>"_s, u"-"_s, u"居住開始年月日    H21. 4. 1"_s},
    {"annuity deduction", {{u"個人年金控除"_s, 40000}}, {}, u"Fld個人年金保険料の金額"_s, u"40000"_s, u"40000"_s, u"40000"_s},
};

SlipValues fill(const SlipProfile& p, const SlipRow& changes, const SlipRow& staffChanges, bool noStaff = false) {
    SlipRow n = baseNencho(), s = baseStaff();
    for (auto it = changes.begin(); it != changes.end(); ++it) n[it.key()] = it.value();
    for (auto it = staffChanges.begin(); it != staffChanges.end(); ++it) s[it.key()] = it.value();
    SlipPayer payer;
    return FetchData(n, noStaff ? nullptr : &s, payer, 2012, p.fill);
}

// The changes of several groups of columns as one.
SlipRow with(std::initializer_list<SlipRow> parts) {
    SlipRow r;
    for (const SlipRow& p : parts)
        for (auto it = p.begin(); it != p.end(); ++it) r[it.key()] = it.value();
    return r;
}

QString shownOn(const SlipProfile& p, const SlipValues& v, const QString& field) {
    return p.fieldList().contains(field) ? shown(v.value(field)) : u"-"_s;
}

TEST(SlipFetch, RulesOfEachYearsForm) {
    for (const YearCase& c : kYearCases) {
        SCOPED_TRACE(c.what);
        const std::pair<const SlipProfile*, QString> forms[] = {
            {&SlipProfileH25(), c.h25}, {&SlipProfileH24(), c.h24}, {&SlipProfileH23(), c.h23}};
        for (const auto& [p, want] : forms) {
            QString expected = want;
            expected.replace(u"\\r\\n"_s, u"\r\n"_s);
            EXPECT_EQ(shownOn(*p, fill(*p, c.nencho, c.staff), c.field), expected) << p->formName.toStdString();
        }
    }
}

// A leaver who was not adjusted, and an employee of category 3 (the 乙欄, the secondary
// employment), get no year-end slip: the income after the employment-income deduction, the
// deductions' total and every deduction box stay blank, whatever the row holds there, and the
// tax is what was withheld. A December leaver within the pay limit whom the calculation gave his
// deductions was adjusted and gets the slip of an employee. So on every year's form.
TEST(SlipFetch, ALeaverAdjustedOrNotOnEveryYearsForm) {
    const SlipProfile* forms[] = {&SlipProfileR2(),  &SlipProfileH25From2018(), &SlipProfileH25From2016(),
                                  &SlipProfileH25(), &SlipProfileH24(),         &SlipProfileH23(),
                                  &SlipProfileH21(), &SlipProfileH19(),         &SlipProfileBefore2007()};
    const SlipRow retired = {{u"打出区分"_s, 2}};
    // Declared deductions and a housing credit, so that a box left filled shows.
    const SlipRow declared = {{u"特別配偶控除"_s, 260000}, {u"配偶者控除"_s, 0}, {u"特別配偶合計所得"_s, 900000},
                              {u"損害保険控除"_s, 30000}, {u"個人年金控除"_s, 50000}, {u"長期損害保険料"_s, 10000},
                              {u"新生命保険料"_s, 70000}, {u"新個人年金保険料"_s, 20000}, {u"住宅控除"_s, 90000},
                              {u"基礎控除額"_s, 480000}, {u"所得金額調整控除額"_s, 15000},
                              {u"居住開始年月日"_s, QDate(2019, 4, 30)}, {u"居住借入金残高"_s, 12345678}, {u"居住区分_1"_s, 1}};
    const QStringList deductions = {
        u"Fld給与所得控除額の金額"_s, u"Fld所得控除の額の合計額"_s, u"Fld配偶者特別控除の額"_s, u"Fld配偶者の合計所得"_s,
        u"Fld生命保険料の金額"_s, u"Fld損害保険料の控除額"_s, u"Fld個人年金保険料の金額"_s, u"Fld長期損害保険料の金額"_s,
        u"Fld住宅借入金等特別控除額"_s, u"Fld住宅借入金等特別控除可能額"_s, u"Fld旧生命保険料"_s, u"Fld新生命保険料"_s,
        u"Fld新個人年金保険料"_s, u"Fld介護医療保険料"_s, u"Fld基礎控除の額"_s, u"Fld所得金額調整控除額"_s,
        u"Fld住宅借入金等年末残高1"_s, u"Fld居住開始年1"_s, u"Fld住宅借入金等特別控除適用数"_s};
    const struct {
        const char* what;
        SlipRow row;
        QVariant taisyoku;
        bool adjusted;
    } cases[] = {
        {"November leaver, the calculation left 0", with({retired, {{u"給与控除後"_s, 0}, {u"各種控除計"_s, 0}}}), u"2012/11/30"_s, false},
        {"November leaver, figures stored", retired, u"2012/11/30"_s, false},
        {"November leaver, Null stored", with({retired, {{u"給与控除後"_s, Null}, {u"各種控除計"_s, Null}}}), u"2012/11/30"_s, false},
        {"leaver without a date", retired, Null, false},
        {"December leaver, adjusted", retired, u"2012/12/31"_s, true},
        {"December leaver on the 1st", retired, u"2012/12/1"_s, true},
        // Without December pay the calculation computes no annual tax: he was not adjusted.
        {"December leaver without December pay", with({retired, {{kDecemberPaid, 0}, {u"差引年税額"_s, 51000}}}), u"2012/12/31"_s,
         false},
        {"December leaver paid at the limit", with({retired, {{u"総支払額"_s, 20000000}}}), u"2012/12/31"_s, true},
        {"December leaver paid above the limit, not adjusted", with({retired, {{u"総支払額"_s, 20000001}}}), u"2012/12/31"_s, false},
        {"category 3 (乙欄), the calculation left 0", {{u"打出区分"_s, 3}, {u"給与控除後"_s, 0}, {u"各種控除計"_s, 0}}, Null, false},
        {"category 3 (乙欄), figures stored", {{u"打出区分"_s, 3}}, Null, false},
        {"category 3 (乙欄), left in the year", {{u"打出区分"_s, 3}}, u"2012/12/31"_s, false},
        {"employed", {{u"打出区分"_s, 0}}, Null, true},
        {"joined", {{u"打出区分"_s, 1}}, Null, true},
    };
    for (const SlipProfile* p : forms)
        for (const auto& c : cases) {
            SCOPED_TRACE(p->formName.toStdString() + (p->fill.spouse2018 ? " 2018 " : p->fill.housingRows ? " 2016 " : " ") + c.what);
            const SlipRow row = with({declared, c.row});
            const SlipValues v = fill(*p, row, {{u"退職年月日"_s, c.taisyoku}});
            // An adjusted leaver's slip is an employee's.
            const SlipValues employed = fill(*p, with({row, {{u"打出区分"_s, 0}}}), {});
            // Blank: nothing prints, be it Null or the empty text.
            const auto printed = [&](const SlipValues& values, const QString& field) {
                const QString t = shownOn(*p, values, field);
                return t == u"<null>"_s ? QString() : t;
            };
            for (const QString& field : deductions)
                EXPECT_EQ(printed(v, field), c.adjusted ? printed(employed, field) : (p->fieldList().contains(field) ? u""_s : u"-"_s))
                    << field.toStdString();
            EXPECT_EQ(shownOn(*p, v, u"Fld源泉徴収税額"_s), c.adjusted ? u"45600"_s : u"51000"_s);
            EXPECT_EQ(shownOn(*p, v, u"Fld中途退職"_s), c.row.value(u"打出区分"_s) == 2 ? u"*"_s : u""_s);
            // What was paid, and the social insurance withheld from it, print on every slip.
            EXPECT_EQ(shownOn(*p, v, u"Fld支払金額"_s), shownOn(*p, employed, u"Fld支払金額"_s));
            EXPECT_EQ(shownOn(*p, v, u"Fld社会保険料等の金額"_s), shownOn(*p, employed, u"Fld社会保険料等の金額"_s));
            // The housing line of the remarks goes with the credit.
            EXPECT_EQ(shownOn(*p, v, u"Fld摘要"_s).contains(u"居住開始年月日"_s),
                      c.adjusted && shownOn(*p, employed, u"Fld摘要"_s).contains(u"居住開始年月日"_s));
        }
    // The boxes the table looks at are real boxes of the forms, filled for an employee.
    const SlipValues r2 = fill(SlipProfileR2(), declared, {});
    for (const QString& field : deductions) {
        EXPECT_NE(shownOn(SlipProfileR2(), r2, field), u"<null>"_s) << field.toStdString();
        EXPECT_NE(shownOn(SlipProfileR2(), r2, field), u""_s) << field.toStdString();
    }
}

// From 2018 the box 配偶者（特別）控除の額 holds the spouse deduction or the special one, whichever
// the calculation gave, and an adjusted slip marks the spouse by it; before 2018 the box holds
// the special deduction alone and the marks follow the staff record.
TEST(SlipFetch, TheSpouseBoxFrom2018) {
    const struct {
        const char* what;
        SlipRow nencho, staff;
        QString amount, yes, no, aged;  // on the forms from 2018
        QString amountBefore;           // on the 2013 sheet
    } cases[] = {
        {"spouse deduction", {{u"配偶者控除"_s, 380000}, {u"特別配偶控除"_s, 0}}, {{u"配偶者"_s, 2}}, u"380000"_s, u"*"_s, u""_s, u""_s,
         u"0"_s},
        {"aged spouse", {{u"配偶者控除"_s, 480000}, {u"特別配偶控除"_s, 0}}, {{u"配偶者"_s, 3}}, u"480000"_s, u"*"_s, u""_s, u"*"_s,
         u"0"_s},
        {"special deduction", {{u"配偶者控除"_s, 0}, {u"特別配偶控除"_s, 260000}}, {{u"配偶者"_s, 1}}, u"260000"_s, u"*"_s, u""_s,
         u""_s, u"260000"_s},
        {"the employee's income too high", {{u"配偶者控除"_s, 0}, {u"特別配偶控除"_s, 0}}, {{u"配偶者"_s, 2}}, u"0"_s, u""_s, u"*"_s,
         u""_s, u"0"_s},
        {"no spouse", {{u"配偶者控除"_s, 0}, {u"特別配偶控除"_s, 0}}, {{u"配偶者"_s, 0}}, u"0"_s, u""_s, u"*"_s, u""_s, u"0"_s},
        {"nothing stored", {{u"配偶者控除"_s, Null}, {u"特別配偶控除"_s, Null}}, {{u"配偶者"_s, 0}}, u"<null>"_s, u""_s, u"*"_s, u""_s,
         u"<null>"_s},
        // Not adjusted: no deduction was given, the box is blank and the marks stay those of the
        // staff record.
        {"leaver not adjusted", {{u"打出区分"_s, 2}, {u"配偶者控除"_s, 0}}, {{u"配偶者"_s, 2}, {u"退職年月日"_s, u"2020/6/30"_s}},
         u"<null>"_s, u"*"_s, u""_s, u""_s, u"<null>"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const SlipProfile* p : {&SlipProfileH25From2018(), &SlipProfileR2()}) {
            const SlipValues v = fill(*p, c.nencho, c.staff);
            EXPECT_EQ(shown(v.value(u"Fld配偶者特別控除の額"_s)), c.amount) << p->formName.toStdString();
            EXPECT_EQ(shown(v.value(u"Fld控除対象配偶者有"_s)), c.yes) << p->formName.toStdString();
            EXPECT_EQ(shown(v.value(u"Fld控除対象配偶者無"_s)), c.no) << p->formName.toStdString();
            EXPECT_EQ(shown(v.value(u"Fld控除対象配偶者老人"_s)), c.aged) << p->formName.toStdString();
        }
        const SlipValues v = fill(SlipProfileH25(), c.nencho, c.staff);
        EXPECT_EQ(shown(v.value(u"Fld配偶者特別控除の額"_s)), c.amountBefore);
        // The 2016 form's box is the special deduction's, as on the 2013 sheet.
        const SlipValues v2016 = fill(SlipProfileH25From2016(), c.nencho, c.staff);
        EXPECT_EQ(shown(v2016.value(u"Fld配偶者特別控除の額"_s)), c.amountBefore);
        EXPECT_EQ(shown(v2016.value(u"Fld控除対象配偶者有"_s)), shown(v.value(u"Fld控除対象配偶者有"_s)));
    }
    EXPECT_EQ(&SlipProfileOfYear(SlipProfileH25(), 2015), &SlipProfileH25());
    EXPECT_EQ(&SlipProfileOfYear(SlipProfileH25(), 2016), &SlipProfileH25From2016());
    EXPECT_EQ(&SlipProfileOfYear(SlipProfileH25(), 2017), &SlipProfileH25From2016());
    EXPECT_EQ(&SlipProfileOfYear(SlipProfileH25(), 2018), &SlipProfileH25From2018());
    EXPECT_EQ(&SlipProfileOfYear(SlipProfileH25(), 2019), &SlipProfileH25From2018());
    EXPECT_EQ(&SlipProfileOfYear(SlipProfileR2(), 2020), &SlipProfileR2());
    EXPECT_EQ(&SlipProfileOfYear(SlipProfileH24(), 2012), &SlipProfileH24());
}

// The lower rows of the forms from 2016: the premiums by kind, each housing loan's start, kind
// and balance and how many loans there are, and the amounts beside the spouse. The remarks keep
// what the form leaves to them; the housing lines stay in the remarks of the 2013 sheet only.
TEST(SlipFetch, TheLowerRowsFrom2016) {
    const SlipRow home = {{u"住宅控除"_s, 30000}, {u"居住開始年月日"_s, QDate(2019, 4, 30)}, {u"居住借入金残高"_s, 12345678},
                          {u"居住区分_1"_s, 1}};
    const SlipRow extension = {{u"増改築居住年月日"_s, QDate(2019, 12, 1)}, {u"増改築借入金残高"_s, 800000}, {u"居住区分_2"_s, 2}};
    const SlipRow prev = {{u"摘要欄１"_s, u"A"_s}, {u"前職総支給額"_s, 800000}, {u"前職所得税"_s, 12000}, {u"前職社保控除"_s, 90000}};
    const QString prevLine = u"A\r\n前職分(800,000円) 税額(12,000円) 社保(90,000円)"_s;
    const struct {
        const char* what;
        SlipRow nencho;
        QHash<QString, QString> from2016;  // on the sheets of 2016, 2018 and 2020
        QString remarks2013;
    } cases[] = {
        {"premiums of every kind",
         {{u"新生命保険料"_s, 80000}, {u"新個人年金保険料"_s, 50000}, {u"個人年金控除"_s, 40000}, {u"長期損害保険料"_s, 10000}},
         {{u"Fld新生命保険料"_s, u"80000"_s}, {u"Fld旧生命保険料"_s, u"60000"_s}, {u"Fld介護医療保険料"_s, u"12000"_s},
          {u"Fld新個人年金保険料"_s, u"50000"_s}, {u"Fld個人年金保険料の金額"_s, u"40000"_s}, {u"Fld長期損害保険料の金額"_s, u"10000"_s},
          {u"Fld住宅借入金等特別控除適用数"_s, u"<null>"_s}, {u"Fld居住開始年1"_s, u""_s}, {u"Fld住宅借入金等年末残高1"_s, u"<null>"_s},
          {u"Fld摘要"_s, u""_s}},
         u""_s},
        {"one loan, its start in the last days of Heisei", home,
         {{u"Fld住宅借入金等特別控除適用数"_s, u"1"_s}, {u"Fld居住開始年1"_s, u"31"_s}, {u"Fld居住開始月1"_s, u"4"_s},
          {u"Fld居住開始日1"_s, u"30"_s}, {u"Fld住宅借入金等特別控除区分1"_s, u"住"_s}, {u"Fld住宅借入金等年末残高1"_s, u"12345678"_s},
          {u"Fld居住開始年2"_s, u""_s}, {u"Fld住宅借入金等特別控除区分2"_s, u""_s}, {u"Fld住宅借入金等年末残高2"_s, u"<null>"_s},
          {u"Fld住宅借入金等特別控除可能額"_s, u""_s}, {u"Fld摘要"_s, u""_s}},
         u"居住開始年月日 H31. 4. 30 借入金年末残高 住 12,345,678"_s},
        {"two loans, the first without balance or kind",
         with({home, extension, {{u"居住借入金残高"_s, 0}, {u"居住区分_1"_s, Null}}}),
         {{u"Fld住宅借入金等特別控除適用数"_s, u"2"_s}, {u"Fld居住開始年1"_s, u"31"_s}, {u"Fld住宅借入金等特別控除区分1"_s, u""_s},
          {u"Fld住宅借入金等年末残高1"_s, u"<null>"_s}, {u"Fld居住開始年2"_s, u"1"_s}, {u"Fld居住開始月2"_s, u"12"_s},
          {u"Fld居住開始日2"_s, u"1"_s}, {u"Fld住宅借入金等特別控除区分2"_s, u"増"_s}, {u"Fld住宅借入金等年末残高2"_s, u"800000"_s}},
         u"居住開始年月日 H31. 4. 30\r\n居住開始年月日 R1. 12. 1 借入金年末残高 増    800,000"_s},
        {"the kinds 認 and 震", with({home, extension, {{u"居住区分_1"_s, 3}, {u"居住区分_2"_s, 4}}}),
         {{u"Fld住宅借入金等特別控除区分1"_s, u"認"_s}, {u"Fld住宅借入金等特別控除区分2"_s, u"震"_s}},
         u"居住開始年月日 H31. 4. 30 借入金年末残高 認 12,345,678\r\n居住開始年月日 R1. 12. 1 借入金年末残高 震    800,000"_s},
        // Only a loan the credit was given for counts; the extension alone is the first loan counted.
        {"a start date without the credit", with({home, {{u"住宅控除"_s, 0}}}),
         {{u"Fld住宅借入金等特別控除適用数"_s, u"<null>"_s}, {u"Fld居住開始年1"_s, u""_s}, {u"Fld住宅借入金等特別控除区分1"_s, u""_s},
          {u"Fld住宅借入金等年末残高1"_s, u"<null>"_s}},
         u""_s},
        {"the extension alone", with({extension, {{u"住宅控除"_s, 20000}}}),
         {{u"Fld住宅借入金等特別控除適用数"_s, u"1"_s}, {u"Fld居住開始年1"_s, u""_s}, {u"Fld居住開始年2"_s, u"1"_s},
          {u"Fld住宅借入金等年末残高2"_s, u"800000"_s}},
         u"居住開始年月日 R1. 12. 1 借入金年末残高 増    800,000"_s},
        // A credit above the tax: the tax is the credit given, the whole credit the one available.
        {"credit above the tax", with({home, {{u"住宅控除"_s, 150000}}}),
         {{u"Fld住宅借入金等特別控除額"_s, u"45600"_s}, {u"Fld住宅借入金等特別控除可能額"_s, u"150,000"_s},
          {u"Fld住宅借入金等特別控除適用数"_s, u"1"_s}},
         u"居住開始年月日 H31. 4. 30 借入金年末残高 住 12,345,678"_s},
        {"the spouse's income and the national pension", {{u"特別配偶合計所得"_s, 500000}, {u"社保申告分"_s, 15000}},
         {{u"Fld配偶者の合計所得"_s, u"500000"_s}, {u"Fld国民年金保険料等の金額"_s, u"15,000"_s}}, u""_s},
        // The remarks keep the remarks and the previous employer, without the loans.
        {"remarks, previous employer and a loan", with({prev, home}), {{u"Fld摘要"_s, prevLine}},
         prevLine + u"\r\n居住開始年月日 H31. 4. 30 借入金年末残高 住 12,345,678"_s},
    };
    const QStringList housingFields = {u"Fld住宅借入金等特別控除適用数"_s, u"Fld居住開始年1"_s, u"Fld住宅借入金等特別控除区分2"_s,
                                       u"Fld住宅借入金等年末残高1"_s};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const SlipProfile* p : {&SlipProfileH25From2016(), &SlipProfileH25From2018(), &SlipProfileR2()}) {
            const SlipValues v = fill(*p, c.nencho, {});
            for (auto it = c.from2016.begin(); it != c.from2016.end(); ++it) {
                EXPECT_TRUE(p->fieldList().contains(it.key())) << it.key().toStdString() << " " << p->formName.toStdString();
                EXPECT_EQ(shown(v.value(it.key())), it.value()) << it.key().toStdString() << " " << p->formName.toStdString();
            }
        }
        const SlipValues v = fill(SlipProfileH25(), c.nencho, {});
        EXPECT_EQ(shown(v.value(u"Fld摘要"_s)), c.remarks2013);
        for (const QString& f : housingFields) EXPECT_EQ(shownOn(SlipProfileH25(), v, f), u"-"_s) << f.toStdString();
    }
}

// The 2020 form: one 寡婦 box, ひとり親 for either sex, and the basic deduction and the income
// adjustment where they apply. The 2013 form has none of these boxes.
TEST(SlipFetch, MarksAndDeductionsOfThe2020Form) {
    const struct {
        const char* what;
        SlipRow nencho, staff;
        QString widow, single, basic, adjust;
    } cases[] = {
        // The marks are the deduction the calculation chooses: a widow or a widower with a
        // child (the ordinary record has one under 16 and one older) is a single parent.
        {"widow without a child", {}, {{u"性別"_s, -1}, {u"寡夫婦"_s, -1}, {u"その他扶養者"_s, 0}, {u"年少扶養親族"_s, 0}},
         u"*"_s, u""_s, u"<null>"_s, u"<null>"_s},
        {"widow with children", {}, {{u"性別"_s, -1}, {u"寡夫婦"_s, -1}}, u""_s, u"*"_s, u"<null>"_s, u"<null>"_s},
        {"widower with a child of 16 or more", {}, {{u"性別"_s, 0}, {u"寡夫婦"_s, -1}, {u"年少扶養親族"_s, Null}}, u""_s,
         u"*"_s, u"<null>"_s, u"<null>"_s},
        {"widower without a child", {}, {{u"性別"_s, 0}, {u"寡夫婦"_s, -1}, {u"その他扶養者"_s, 0}, {u"年少扶養親族"_s, 0}},
         u""_s, u""_s, u"<null>"_s, u"<null>"_s},
        {"widow above the income limit", {{u"給与控除後"_s, 5000001}},
         {{u"性別"_s, -1}, {u"寡夫婦"_s, -1}, {u"その他扶養者"_s, 0}, {u"年少扶養親族"_s, 0}}, u""_s, u""_s, u"<null>"_s,
         u"<null>"_s},
        {"single parent above the income limit", {{u"給与控除後"_s, 5000001}}, {{u"特寡婦"_s, -1}}, u""_s, u""_s,
         u"<null>"_s, u"<null>"_s},
        // A leaver who was not adjusted has no income on the slip: the flags alone count.
        {"leaver not adjusted", {{u"打出区分"_s, 2}, {u"給与控除後"_s, 5000001}},
         {{u"退職年月日"_s, u"2020/11/30"_s}, {u"性別"_s, -1}, {u"寡夫婦"_s, -1}, {u"その他扶養者"_s, 0}, {u"年少扶養親族"_s, 0}},
         u"*"_s, u""_s, u"<null>"_s, u"<null>"_s},
        {"single parent, a man", {}, {{u"性別"_s, 0}, {u"特寡婦"_s, -1}}, u""_s, u"*"_s, u"<null>"_s, u"<null>"_s},
        {"single parent, a woman", {}, {{u"性別"_s, -1}, {u"特寡婦"_s, -1}}, u""_s, u"*"_s, u"<null>"_s, u"<null>"_s},
        {"basic deduction and adjustment", {{u"基礎控除額"_s, 480000}, {u"所得金額調整控除額"_s, 150000}}, {}, u""_s, u""_s,
         u"480000"_s, u"150000"_s},
        {"reduced basic deduction", {{u"基礎控除額"_s, 320000}, {u"所得金額調整控除額"_s, 0}}, {}, u""_s, u""_s, u"320000"_s,
         u"<null>"_s},
        {"nothing stored", {{u"基礎控除額"_s, Null}, {u"所得金額調整控除額"_s, Null}}, {}, u""_s, u""_s, u"<null>"_s, u"<null>"_s},
    };
    // The 2020 form marks a birth in 令和 in its own box.
    const SlipValues reiwa = fill(SlipProfileR2(), {{u"生年年号"_s, u"R"_s}, {u"生年"_s, u"2"_s}}, {});
    EXPECT_EQ(shown(reiwa.value(u"Fld生年月日令和"_s)), u"*"_s);
    EXPECT_EQ(shown(reiwa.value(u"Fld生年月日平成"_s)), u""_s);
    EXPECT_EQ(shown(fill(SlipProfileR2(), {}, {}).value(u"Fld生年月日令和"_s)), u""_s);
    const SlipProfile& r2 = SlipProfileR2();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SlipValues v = fill(r2, c.nencho, c.staff);
        EXPECT_EQ(shownOn(r2, v, u"Fld寡婦"_s), c.widow);
        EXPECT_EQ(shownOn(r2, v, u"Fldひとり親"_s), c.single);
        EXPECT_EQ(shownOn(r2, v, u"Fld基礎控除の額"_s), c.basic);
        EXPECT_EQ(shownOn(r2, v, u"Fld所得金額調整控除額"_s), c.adjust);
        for (const char* gone : {"Fld寡婦一般", "Fld寡婦特別", "Fld寡夫"}) EXPECT_FALSE(r2.fieldList().contains(QString::fromUtf8(gone)));
        const SlipValues h25 = fill(SlipProfileH25(), c.nencho, c.staff);
        for (const char* field : {"Fld寡婦", "Fldひとり親", "Fld基礎控除の額", "Fld所得金額調整控除額"})
            EXPECT_EQ(shownOn(SlipProfileH25(), h25, QString::fromUtf8(field)), u"-"_s);
    }
    // A retired employee's slip still carries the marks.
    const SlipValues v = fill(r2, {{u"打出区分"_s, 2}}, {{u"特寡婦"_s, -1}});
    EXPECT_EQ(shown(v.value(u"Fldひとり親"_s)), u"*"_s);

    // The small-business mutual aid the sum of the social insurance holds shows as its 内, from
    // 2020 only; none is no figure.
    const struct {
        QVariant kyosai;
        QString inner, sum;
    } mutualAid[] = {{84000, u"84000"_s, u"579000"_s}, {0, u""_s, u"495000"_s}, {Null, u""_s, u"<null>"_s}};
    for (const auto& m : mutualAid) {
        const SlipRow row = {{u"小規模共済"_s, m.kyosai}, {u"社保申告分"_s, 15000}};
        const SlipValues aid = fill(r2, row, {});
        EXPECT_EQ(shownOn(r2, aid, u"Fld社会保険料等の金額内"_s), m.inner) << m.inner.toStdString();
        EXPECT_EQ(shownOn(r2, aid, u"Fld社会保険料等の金額"_s), m.sum) << m.inner.toStdString();
        EXPECT_EQ(shownOn(SlipProfileH25From2018(), fill(SlipProfileH25From2018(), row, {}), u"Fld社会保険料等の金額内"_s), u"-"_s);
    }
}

// The remark text of the 2012 form, one box of several lines.
TEST(SlipFetch, RemarksOfThe2012Form) {
    const SlipRow prev = {{u"前職総支給額"_s, 800000}, {u"前職所得税"_s, 12000}, {u"前職社保控除"_s, 90000}};
    const QString prevLine = u"前職分(800,000円) 税額(12,000円) 社保(90,000円)"_s;
    const SlipRow housing = {{u"住宅控除"_s, 150000}, {u"居住開始年月日"_s, QDate(2009, 4, 1)}};
    const struct {
        const char* what;
        SlipRow nencho;
        QString text;
    } cases[] = {
        {"both remarks empty, previous employer", with({{{u"摘要欄１"_s, u""_s}, {u"摘要欄２"_s, u""_s}}, prev}), prevLine},
        {"all four parts", with({{{u"摘要欄１"_s, u"A"_s}, {u"摘要欄２"_s, u"B"_s}}, prev, housing}),
         u"A\r\nB\r\n"_s + prevLine + u"\r\n居住開始年月日 H21. 4. 1"_s},
        // A Null second remark counts as the empty one: the previous employer still shows.
        {"second remark Null, previous employer", with({{{u"摘要欄２"_s, Null}}, prev}), prevLine},
        {"credit without a start date", with({{{u"摘要欄１"_s, u"A"_s}, {u"住宅控除"_s, 150000}}}), u"A"_s},
        {"start date without a credit", with({{{u"居住開始年月日"_s, QDate(2009, 4, 1)}}}), u""_s},
        {"no staff record keeps its remarks", with({{{u"摘要欄１"_s, u"A"_s}}, housing}), u"A\r\n居住開始年月日 H21. 4. 1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool noStaff = QByteArray(c.what).startsWith("no staff");
        EXPECT_EQ(shown(fill(SlipProfileH24(), c.nencho, {}, noStaff).value(u"Fld摘要"_s)), c.text);
    }
}

// The three remark lines of the 2011 form.
TEST(SlipFetch, RemarkLinesOfThe2011Form) {
    const QString prevLine = u"前職分(800,000円) 税額(12,000円) 社保(90,000円)"_s;
    const QString housing = u"居住開始年月日    H21. 4. 1"_s;
    const SlipRow prev = {{u"前職総支給額"_s, 800000}, {u"前職所得税"_s, 12000}, {u"前職社保控除"_s, 90000}};
    const SlipRow credit = {{u"住宅控除"_s, 150000}, {u"居住開始年月日"_s, QDate(2009, 4, 1)}};
    const SlipRow ax = {{u"摘要欄１"_s, u"A"_s}, {u"摘要欄２"_s, u"X"_s}};
    const SlipRow aEmpty = {{u"摘要欄１"_s, u"A"_s}, {u"摘要欄２"_s, u""_s}};
    const struct {
        const char* what;
        SlipRow nencho;
        QString first, second, third;
        bool noStaff = false;
    } cases[] = {
        {"second remark, housing", with({ax, credit}), u"A"_s, u"X"_s, housing},
        {"previous employer, housing", with({aEmpty, prev, credit}), u"A"_s, prevLine, housing},
        // The housing line is not lost behind the previous employer: it shares the third line.
        {"second remark, previous employer, housing", with({ax, prev, credit}), u"A"_s, u"X"_s, prevLine + u" "_s + housing},
        {"second remark, previous employer", with({ax, prev}), u"A"_s, u"X"_s, prevLine},
        {"neither", with({ax}), u"A"_s, u"X"_s, u""_s},
        {"credit 0 with a date", with({ax, {{u"居住開始年月日"_s, QDate(2009, 4, 1)}}}), u"A"_s, u"X"_s, u""_s},
        {"credit without a date", with({ax, {{u"住宅控除"_s, 150000}}}), u"A"_s, u"X"_s, u""_s},
        {"all empty", with({{{u"摘要欄１"_s, Null}, {u"摘要欄２"_s, u""_s}}}), u"<null>"_s, u""_s, u""_s},
        // A Null second remark counts as the empty one: the previous employer still shows.
        {"second remark Null, previous employer", with({{{u"摘要欄２"_s, Null}}, prev, credit}), u"<null>"_s, prevLine, housing},
        {"no staff record", with({ax, credit}), u"A"_s, u"X"_s, housing, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SlipValues v = fill(SlipProfileH23(), c.nencho, {}, c.noStaff);
        EXPECT_EQ(shown(v.value(u"Fld摘要"_s)), c.first);
        EXPECT_EQ(shown(v.value(u"Fld前職総支給額A"_s)), c.second);
        EXPECT_EQ(shown(v.value(u"Fld前職総支給額B"_s)), c.third);
        EXPECT_FALSE(v.contains(u"Fld旧生命保険料"_s));
    }
}

TEST(SlipFetch, PayerBlockOnlyWithASettingsRecord) {
    SlipPayer payer;
    payer.found = true;
    payer.jusyo1 = u"札幌市中央区1-1"_s;
    payer.tel = u"011-222-3333"_s;
    const SlipRow n = baseNencho(), s = baseStaff();
    SlipValues v = FetchData(n, &s, payer, 2020);
    EXPECT_EQ(shown(v.value(u"Fld支払者住所A"_s)), u"札幌市中央区1-1"_s);
    EXPECT_EQ(shown(v.value(u"Fld支払者電話"_s)), u"011-222-3333"_s);
    v = FetchData(n, &s, SlipPayer{}, 2020);
    EXPECT_FALSE(v.contains(u"Fld支払者住所A"_s));
    EXPECT_FALSE(v.contains(u"Fld支払者名称"_s));
}

TEST(SlipFetch, YearCaptions) {
    const struct {
        int nendo, getu;
        const char* caption;
        const char* circle;
    } cases[] = {{2019, 12, "令和1年分", "2"}, {2013, 12, "平成25年分", "26"}, {2020, 12, "令和2年分", "3"},
                 {2019, 4, "平成31年分", "32"}, {2012, 12, "平成24年分", "25"}, {2011, 12, "平成23年分", "24"}};
    for (const auto& c : cases) {
        SlipPayer p;
        p.found = true;
        p.nendo = c.nendo;
        p.getu = c.getu;
        EXPECT_EQ(SyorinenCaption(p), QString::fromUtf8(c.caption));
        EXPECT_EQ(CircleYear(p), QString::fromUtf8(c.circle));
    }
    EXPECT_EQ(SyorinenCaption(SlipPayer{}), QString());
    EXPECT_EQ(CircleYear(SlipPayer{}), QString());
}

}  // namespace

// A run's rows keep each amount as the decimal it is: a whole amount as a whole number, a
// fraction to its four places; a real that is no such decimal stays the real it was.
TEST(SlipTable, AmountsReadBackAsTheDecimalsTheyAre) {
    const QVariant values[] = {QVariant(300000.0), QVariant(0.0001),  QVariant(123456789012.3456), QVariant(-2.5),
                               QVariant(1.0 / 3), QVariant(1e300),   QVariant(qlonglong(1) << 60), Null,
                               QVariant(u"3,600,000"_s)};
    const int n = int(std::size(values));
    QStringList names;
    for (int i = 0; i < n; ++i) names << QString::number(i);
    SlipTable table(names);
    table.append(values);
    EXPECT_EQ(table.value(0, 0).typeId(), QMetaType::LongLong);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(table.value(0, i), values[i]) << i;
        if (values[i].typeId() == QMetaType::Double) {
            EXPECT_EQ(table.value(0, i).toDouble(), values[i].toDouble()) << i;
        }
    }
}
