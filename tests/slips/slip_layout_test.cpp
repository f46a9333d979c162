// The designers' profiles: the field list a run defines, the boxes every field is shown in,
// line weights at print, the display of values and the designer of each processing year.
#include "slips/rules/SlipLayout.h"
#include "slips/rules/SlipProfiles.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pelkan::slips;
using namespace Qt::StringLiterals;

namespace {

TEST(SlipLayout, FieldListHoldsEveryBoundFieldAndTheHiddenOnes) {
    const SlipProfile& p = SlipProfileH25();
    const QStringList fields = p.fieldList();
    EXPECT_EQ(fields.size(), 74);
    EXPECT_EQ(QSet<QString>(fields.begin(), fields.end()).size(), fields.size());
    for (const QString& f : fields) EXPECT_FALSE(f.startsWith(u"Fldlbl"_s)) << f.toStdString();
    for (const char* hidden : {"FldPrintDate", "Fld夫あり", "Fld老年者", "Fld前職総支給額A", "Fld前職総支給額B"})
        EXPECT_TRUE(fields.contains(QString::fromUtf8(hidden))) << hidden;
    // The old annuity box shows the annuity deduction; the others show the field of their name.
    ASSERT_NE(p.box(u"F旧個人年金保険料"_s), nullptr);
    EXPECT_EQ(p.box(u"F旧個人年金保険料"_s)->field, u"Fld個人年金保険料の金額"_s);
    EXPECT_EQ(p.box(u"F支払金額"_s)->field, u"Fld支払金額"_s);
    EXPECT_EQ(p.box(u"F支払金額"_s)->rect, QRectF(1575, 1650, 1380, 240));
    EXPECT_EQ(p.box(u"F支払金額"_s)->format, u"#,##0"_s);
}

TEST(SlipLayout, LinesAreThinOrThickAndPrintFiner) {
    const struct {
        int design;
        double printed;
    } weights[] = {{1, 0.5}, {5, 3.0}, {2, 2.0}, {3, 3.0}};
    for (const auto& w : weights) EXPECT_EQ(PrintedLineWeight(w.design), w.printed) << w.design;
    for (const char* name : {"Line12", "BLine3", "LineSeiri1"}) EXPECT_TRUE(IsRuledLineName(QString::fromUtf8(name)));
    for (const char* name : {"line12", "Label3", "F支払金額1", "Shape1"}) EXPECT_FALSE(IsRuledLineName(QString::fromUtf8(name)));
    for (const SlipElement& e : SlipProfileH25().layout.grid) {
        if (e.kind != SlipElement::Kind::Line) continue;
        EXPECT_TRUE(e.weight == 1 || e.weight == 5) << e.name.toStdString();
        EXPECT_TRUE(IsRuledLineName(e.name)) << e.name.toStdString();
    }
}

TEST(SlipLayout, DisplayOfValues) {
    const struct {
        QVariant value;
        const char* format;
        const char* shown;
    } cases[] = {
        {QVariant(), "#,##0", ""},       {QVariant(qint64(0)), "#,##0", "0"},     {QVariant(qint64(1234567)), "#,##0", "1,234,567"},
        {QVariant(qint64(-5000)), "#,##0", "-5,000"}, {QVariant(qint64(3)), "", "3"}, {QVariant(u"300,000"_s), "#,##0", "300,000"},
        {QVariant(u""_s), "#,##0", ""},  {QVariant(u"*"_s), "", "*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(SlipLayout, DesignerOfEachProcessingYear) {
    const struct {
        int nengetu;
        const char* form;
    } cases[] = {{202012, "rep_kyuyosiharaiMeisaisyo_R2"}, {202001, "rep_kyuyosiharaiMeisaisyo_R2"},
                 {201912, "rep_kyuyosiharaiMeisaisyo_H25"}, {201301, "rep_kyuyosiharaiMeisaisyo_H25"},
                 {201212, "rep_kyuyosiharaiMeisaisyo_H24"}, {201201, "rep_kyuyosiharaiMeisaisyo_H24"},
                 {201112, "rep_kyuyosiharaiMeisaisyo_H23"}, {201101, "rep_kyuyosiharaiMeisaisyo_H23"},
                 {201106, "rep_kyuyosiharaiMeisaisyo_H23"},
                 {201012, "rep_kyuyosiharaiMeisaisyo_H21"}, {200901, "rep_kyuyosiharaiMeisaisyo_H21"},
                 {200812, "rep_kyuyosiharaiMeisaisyo_H19"}, {200701, "rep_kyuyosiharaiMeisaisyo_H19"},
                 {200612, "rep_kyuyosiharaiMeisaisyo"}};
    for (const auto& c : cases) EXPECT_EQ(SlipDesignerFor(c.nengetu), QString::fromUtf8(c.form)) << c.nengetu;
    EXPECT_EQ(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo_R2"_s), &SlipProfileR2());
    EXPECT_NE(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo_H25"_s), nullptr);
    EXPECT_EQ(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo_H24"_s), &SlipProfileH24());
    EXPECT_EQ(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo_H23"_s), &SlipProfileH23());
    EXPECT_EQ(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo_H21"_s), &SlipProfileH21());
    EXPECT_EQ(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo_H19"_s), &SlipProfileH19());
    EXPECT_EQ(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo"_s), &SlipProfileBefore2007());
    EXPECT_EQ(SlipProfileByName(u"rep_kyuyosiharaiMeisaisyo_H18"_s), nullptr);
}

// The 2020 form: 寡婦 one box beside ひとり親 and 勤労学生 where 寡婦 一般/特別 and 寡夫 stood, and the
// row of the basic deduction and the income adjustment under the premiums.
TEST(SlipLayout, The2020FormsBoxes) {
    const SlipProfile& p = SlipProfileR2();
    for (const char* gone : {"F寡婦一般", "F寡婦特別", "F寡夫"}) EXPECT_EQ(p.box(QString::fromUtf8(gone)), nullptr) << gone;
    QStringList captions;
    for (const SlipElement& e : p.layout.grid)
        if (e.kind == SlipElement::Kind::Caption) captions << e.text;
    for (const char* gone : {"寡　夫", "一般"}) EXPECT_FALSE(captions.contains(QString::fromUtf8(gone))) << gone;
    for (const char* shown : {"寡婦", "ひとり親", "勤労学生", "基礎控除の額", "所得金額調整控除額"})
        EXPECT_EQ(captions.count(QString::fromUtf8(shown)), 1) << shown;
    const auto rect = [&](const char* name) {
        const SlipElement* e = p.box(QString::fromUtf8(name));
        EXPECT_NE(e, nullptr) << name;
        return e ? e->rect : QRectF();
    };
    // 寡婦, ひとり親 and 勤労学生 share the room up to 中途就・退職, in one row.
    const struct {
        const char* box;
        double left, width;
    } marks[] = {{"F寡婦", 2630, 400}, {"Fひとり親", 3030, 400}, {"F勤労学生", 3430, 402}, {"F中途就職", 3832, 296}};
    for (const auto& m : marks) {
        EXPECT_EQ(rect(m.box).left(), m.left) << m.box;
        EXPECT_EQ(rect(m.box).width(), m.width) << m.box;
        EXPECT_EQ(rect(m.box).top(), rect("F本人が障害者特別").top()) << m.box;
    }
    // The two deductions share the spouse's row under its three amounts, above the status marks.
    EXPECT_EQ(rect("F基礎控除の額").top(), rect("F所得金額調整控除額").top());
    EXPECT_LT(rect("F基礎控除の額").right(), rect("F所得金額調整控除額").left());
    EXPECT_GE(rect("F基礎控除の額").top(), rect("F国民年金保険料等の金額").bottom());
    EXPECT_EQ(rect("F国民年金保険料等の金額").top(), rect("F配偶者の合計所得").top());
    EXPECT_GT(rect("F基礎控除の額").top(), rect("F住宅借入金等年末残高2").bottom());
    EXPECT_LT(rect("F所得金額調整控除額").bottom(), rect("F寡婦").top());
    EXPECT_LT(rect("F摘要").bottom(), rect("F寡婦").top());
    EXPECT_LT(rect("F寡婦").bottom(), rect("F支払者名称").top());
    EXPECT_EQ(p.box(u"F基礎控除の額"_s)->format, u"#,##0"_s);
    // The 内 of the social insurance: inside its cell, small, at the left where the sum is not.
    const QRectF sum = rect("F社会保険料等の金額"), inner = rect("F社会保険料等の金額内");
    EXPECT_GT(inner.left(), sum.left());
    EXPECT_LT(inner.right(), sum.center().x());
    EXPECT_GE(inner.top(), sum.top() - 20);
    EXPECT_LT(inner.bottom(), sum.bottom());
    EXPECT_EQ(p.box(u"F社会保険料等の金額内"_s)->format, u"#,##0"_s);
    EXPECT_EQ(SlipProfileH25From2018().box(u"F社会保険料等の金額内"_s), nullptr);
    EXPECT_EQ(p.fill.form2020, true);
    EXPECT_EQ(SlipProfileH25().fill.form2020, false);
}

// The spouse's boxes of the forms from 2018 and the 令 box of the 2020 form, where the published
// forms have them; the 2013 sheet keeps its own.
TEST(SlipLayout, TheSpouseRowFrom2018AndTheEraRowOf2020) {
    const auto captions = [](const SlipProfile& p) {
        QStringList out;
        for (const SlipElement& e : p.layout.grid)
            if (e.kind == SlipElement::Kind::Caption) out << e.text;
        return out;
    };
    for (const SlipProfile* p : {&SlipProfileH25From2018(), &SlipProfileR2()}) {
        SCOPED_TRACE(p->formName.toStdString());
        const QStringList c = captions(*p);
        for (const char* shown : {"（源泉・特別）", "控除対象配偶者", "の有無等", "配偶者（特別）", "従有"})
            EXPECT_EQ(c.count(QString::fromUtf8(shown)), 1) << shown;
        for (const char* gone : {"控除対象配偶", "配偶者特別", "従無", "無"}) EXPECT_FALSE(c.contains(QString::fromUtf8(gone))) << gone;
        for (const char* gone : {"F控除対象配偶者無", "F控除対象配偶者従有無"}) EXPECT_EQ(p->box(QString::fromUtf8(gone)), nullptr) << gone;
        const struct {
            const char* box;
            double left;
        } spouse[] = {{"F控除対象配偶者有", 270}, {"F控除対象配偶者従有", 520}, {"F控除対象配偶者老人", 770}};
        for (const auto& b : spouse) {
            const QRectF r = p->box(QString::fromUtf8(b.box))->rect;
            EXPECT_EQ(r.left(), b.left) << b.box;
            EXPECT_EQ(r.width(), 250) << b.box;
            EXPECT_EQ(r.bottom(), p->box(u"F配偶者特別控除の額"_s)->rect.bottom()) << b.box;
        }
        EXPECT_TRUE(p->fill.spouse2018);
        // As from 2016, the counts under 16 and of non-resident relatives stand in the row of the
        // dependants, which spans the sheet; the four amounts have the row below.
        for (const char* shown : {"16歳未満", "扶養親族の数", "非居住者である", "親族の数", "障害者の数（本人を除く）",
                                  "控除対象扶養親族の数（配偶者を除く）", "住宅借入金等特別控除の額", "生命保険料の控除額"})
            EXPECT_EQ(c.count(QString::fromUtf8(shown)), 1) << shown;
        for (const char* gone : {"歳未満", "住宅借入金等", "特別控除額"}) EXPECT_FALSE(c.contains(QString::fromUtf8(gone))) << gone;
        const QRectF under16 = p->box(u"F16歳未満"_s)->rect;
        const QRectF others = p->box(u"F扶養家族の数その他従人"_s)->rect, disabled = p->box(u"F障害者の数特別内"_s)->rect;
        EXPECT_EQ(under16.top(), others.top());
        EXPECT_TRUE(others.right() <= under16.left() && under16.right() <= disabled.left());
        for (const char* amount : {"F社会保険料等の金額", "F生命保険料の金額", "F損害保険料の控除額", "F住宅借入金等特別控除額"})
            EXPECT_GT(p->box(QString::fromUtf8(amount))->rect.top(), under16.bottom()) << amount;
        // The status row starts with 未成年者.
        EXPECT_EQ(p->box(u"F未成年者"_s)->rect.left(), 270);
        EXPECT_EQ(p->box(u"F未成年者"_s)->rect.top(), p->box(u"F外国人"_s)->rect.top());
    }
    EXPECT_EQ(SlipProfileH25().box(u"F16歳未満"_s)->rect, QRectF(270, 4305, 296, 285));
    EXPECT_FALSE(SlipProfileH25().fill.spouse2018);
    EXPECT_TRUE(captions(SlipProfileH25()).contains(u"従無"_s));

    const SlipProfile& r2 = SlipProfileR2();
    EXPECT_EQ(captions(r2).count(u"令"_s), 1);
    EXPECT_FALSE(captions(SlipProfileH25From2018()).contains(u"令"_s));
    const struct {
        const char* box;
        double left;
    } eras[] = {{"F生年月日明治", 5294}, {"F生年月日大正", 5546.2}, {"F生年月日昭和", 5798.4}, {"F生年月日平成", 6050.6}, {"F生年月日令和", 6302.8}};
    for (const auto& e : eras) {
        const SlipElement* b = r2.box(QString::fromUtf8(e.box));
        ASSERT_NE(b, nullptr) << e.box;
        EXPECT_NEAR(b->rect.left(), e.left, 0.01) << e.box;
        EXPECT_NEAR(b->rect.width(), 252.2, 0.01) << e.box;
        EXPECT_EQ(b->rect.top(), r2.box(u"F生年月日年"_s)->rect.top()) << e.box;
    }
}

// The rows of the spouse's and the dependants' names of the forms from 2016, empty, between the
// premiums and the status marks; the copies grown by them still fit the A4 page.
TEST(SlipLayout, TheNameRowsFrom2018) {
    const auto captions = [](const SlipProfile& p) {
        QList<const SlipElement*> out;
        for (const SlipElement& e : p.layout.grid)
            if (e.kind == SlipElement::Kind::Caption) out << &e;
        return out;
    };
    const auto count = [&](const SlipProfile& p, const QString& text) {
        const QList<const SlipElement*> all = captions(p);
        return std::count_if(all.begin(), all.end(), [&](const SlipElement* e) { return e->text == text; });
    };
    for (const SlipProfile* p : {&SlipProfileH25From2016(), &SlipProfileH25From2018(), &SlipProfileR2()}) {
        SCOPED_TRACE(p->formName.toStdString() + (p->fill.spouse2018 ? "" : " 2016"));
        EXPECT_EQ(count(*p, u"（源泉・特別）控除"_s), p->fill.spouse2018 ? 1 : 0);
        EXPECT_EQ(count(*p, u"対象配偶者"_s), p->fill.spouse2018 ? 1 : 0);
        EXPECT_EQ(count(*p, u"配偶者"_s), p->fill.spouse2018 ? 0 : 1);
        EXPECT_EQ(count(*p, u"控除対象"_s), p->fill.spouse2018 ? 1 : 2);
        EXPECT_EQ(count(*p, u"16歳未満の"_s), 1);
        EXPECT_EQ(count(*p, u"（フリガナ）氏名"_s), 9);
        EXPECT_EQ(count(*p, u"区分"_s), 9);
        EXPECT_EQ(count(*p, u"個人番号"_s), 5);
        for (const QString& n : {u"1"_s, u"2"_s, u"3"_s, u"4"_s}) EXPECT_EQ(count(*p, n), 2) << n.toStdString();
        const double above = p->box(u"F旧生命保険料"_s)->rect.bottom(), below = p->box(u"F未成年者"_s)->rect.top();
        for (const SlipElement* e : captions(*p))
            if (e->text == u"（フリガナ）氏名"_s) {
                EXPECT_GE(e->rect.top(), above);
                EXPECT_LT(e->rect.bottom(), below);
            }
    }
    EXPECT_EQ(count(SlipProfileH25(), u"（フリガナ）氏名"_s), 0);
    for (const SlipProfile* p : {&SlipProfileR2(), &SlipProfileH25From2018(), &SlipProfileH25From2016(), &SlipProfileH25(),
                                 &SlipProfileH24(), &SlipProfileH23()}) {
        double bottom = 0;
        for (const SlipElement& e : p->layout.grid)
            bottom = std::max(bottom, e.kind == SlipElement::Kind::Line ? std::max(e.from.y(), e.to.y()) : e.rect.bottom());
        EXPECT_LE(p->origin.y() + p->layout.offsets[2].y() + bottom, 11906 - 200) << p->formName.toStdString();
    }
}

// The lower rows of the forms from 2016, in the order of the form: the remarks over the width,
// the premiums by kind in one row, the housing loans in two, then the spouse's row with its
// amounts. Amounts print grouped, the counts, dates and kinds as they are.
TEST(SlipLayout, TheLowerRowsFrom2016) {
    for (const SlipProfile* p : {&SlipProfileH25From2016(), &SlipProfileH25From2018(), &SlipProfileR2()}) {
        SCOPED_TRACE(p->formName.toStdString() + (p->fill.spouse2018 ? "" : " 2016"));
        const auto box = [&](const QString& name) {
            const SlipElement* e = p->box(name);
            EXPECT_NE(e, nullptr) << name.toStdString();
            static const SlipElement none;
            return e ? *e : none;
        };
        const auto row = [&](const QStringList& names) {
            QRectF first = box(names.first()).rect;
            for (qsizetype i = 1; i < names.size(); ++i) {
                const QRectF r = box(names[i]).rect;
                EXPECT_EQ(r.top(), first.top()) << names[i].toStdString();
                EXPECT_GT(r.left(), box(names[i - 1]).rect.left()) << names[i].toStdString();
            }
            return first;
        };
        const QRectF remarks = box(u"F摘要"_s).rect;
        EXPECT_GT(remarks.width(), 7000);
        const QRectF premiums = row({u"F新生命保険料"_s, u"F旧生命保険料"_s, u"F介護医療保険料"_s, u"F新個人年金保険料"_s,
                                     u"F旧個人年金保険料"_s});
        const QRectF first = row({u"F住宅借入金等特別控除適用数"_s, u"F居住開始年1"_s, u"F居住開始月1"_s, u"F居住開始日1"_s,
                                  u"F住宅借入金等特別控除区分1"_s, u"F住宅借入金等年末残高1"_s});
        const QRectF second = row({u"F住宅借入金等特別控除可能額"_s, u"F居住開始年2"_s, u"F居住開始月2"_s, u"F居住開始日2"_s,
                                   u"F住宅借入金等特別控除区分2"_s, u"F住宅借入金等年末残高2"_s});
        const QRectF spouse = row({u"F配偶者の合計所得"_s, u"F国民年金保険料等の金額"_s, u"F長期損害保険料の金額"_s});
        EXPECT_LE(remarks.bottom(), premiums.top());
        EXPECT_LE(premiums.bottom(), first.top());
        EXPECT_LE(first.bottom(), second.top());
        EXPECT_LE(second.bottom(), spouse.top());
        EXPECT_LT(spouse.bottom(), box(u"F未成年者"_s).rect.top());
        EXPECT_EQ(box(u"F居住開始年1"_s).rect.left(), box(u"F居住開始年2"_s).rect.left());
        EXPECT_EQ(box(u"F住宅借入金等年末残高1"_s).rect.right(), box(u"F住宅借入金等年末残高2"_s).rect.right());
        for (const char* amount : {"F新生命保険料", "F旧個人年金保険料", "F住宅借入金等特別控除可能額", "F住宅借入金等年末残高1",
                                   "F住宅借入金等年末残高2", "F配偶者の合計所得", "F長期損害保険料の金額"})
            EXPECT_EQ(box(QString::fromUtf8(amount)).format, u"#,##0"_s) << amount;
        for (const char* plain : {"F住宅借入金等特別控除適用数", "F居住開始年1", "F住宅借入金等特別控除区分1"})
            EXPECT_EQ(box(QString::fromUtf8(plain)).format, u""_s) << plain;
        EXPECT_EQ(box(u"F旧個人年金保険料"_s).field, u"Fld個人年金保険料の金額"_s);
        EXPECT_TRUE(p->fill.housingRows);
        QStringList captions;
        for (const SlipElement& e : p->layout.grid)
            if (e.kind == SlipElement::Kind::Caption) captions << e.text;
        for (const char* shown : {"（摘要）", "生命保険料の", "金額の内訳", "住宅借入金", "等特別控除", "の額の内訳", "控除適用数",
                                  "控除可能額", "控除区分（1回目）", "控除区分（2回目）", "残高（1回目）", "残高（2回目）", "（1回目）",
                                  "（2回目）"})
            EXPECT_EQ(captions.count(QString::fromUtf8(shown)), 1) << shown;
        // Beside the spouse the captions take two lines, one where the 2020 form halves the row.
        const bool halved = p->fill.form2020;
        EXPECT_EQ(captions.count(u"配偶者の"_s), halved ? 0 : 1);
        EXPECT_EQ(captions.count(u"配偶者の合計所得"_s), halved ? 1 : 0);
        EXPECT_EQ(captions.count(u"旧長期損害保険料の金額"_s), halved ? 1 : 0);
        // The 2013 remarks' head captions and the premiums' column beside the remarks are gone.
        for (const char* gone : {"(摘要)", "新生命保険料の金額", "介護医療保険料の金額", "住宅借入金等特別控除可能額"})
            EXPECT_FALSE(captions.contains(QString::fromUtf8(gone))) << gone;
        for (const SlipElement& e : p->layout.grid)
            EXPECT_FALSE(e.name.startsWith(u"Flbl"_s)) << e.name.toStdString();
    }
    // The 2016 form's spouse: 控除対象配偶者 and 配偶者特別控除の額, the special deduction alone.
    const SlipProfile& h28 = SlipProfileH25From2016();
    QStringList captions;
    for (const SlipElement& e : h28.layout.grid)
        if (e.kind == SlipElement::Kind::Caption) captions << e.text;
    for (const char* shown : {"控除対象配偶者", "の有無等", "配偶者特別", "控除の額", "有", "従有", "老人", "16歳未満", "非居住者である"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(shown))) << shown;
    for (const char* gone : {"（源泉・特別）", "配偶者（特別）", "無", "従無"}) EXPECT_FALSE(captions.contains(QString::fromUtf8(gone))) << gone;
    EXPECT_FALSE(h28.fill.spouse2018);
    EXPECT_FALSE(h28.fill.form2020);
    EXPECT_EQ(h28.formName, SlipProfileH25().formName);
    EXPECT_FALSE(SlipProfileH25().fill.housingRows);
    EXPECT_FALSE(SlipProfileH24().fill.housingRows);
}

// Every form's lint: each bound field has a box in every copy, boxes keep their names per copy,
// and only ruled lines carry the Li/B names.
TEST(SlipLayout, EveryFormBindsEachFieldInAllFourCopies) {
    const struct {
        const SlipProfile* p;
        int fields, boxes;
        QString remarkFont;
        double remarkSize;
        QString annuityBox;
    } forms[] = {{&SlipProfileR2(), 86, 81, u"ＭＳ Ｐ明朝"_s, 5.5, u"F旧個人年金保険料"_s},
                 {&SlipProfileH25From2018(), 83, 78, u"ＭＳ Ｐ明朝"_s, 5.5, u"F旧個人年金保険料"_s},
                 {&SlipProfileH25From2016(), 83, 78, u"ＭＳ Ｐ明朝"_s, 5.5, u"F旧個人年金保険料"_s},
                 {&SlipProfileH25(), 74, 69, u"ＭＳ Ｐ明朝"_s, 5.5, u"F旧個人年金保険料"_s},
                 {&SlipProfileH24(), 69, 69, u"ＭＳ Ｐ明朝"_s, 6, u"F旧個人年金保険料"_s},
                 {&SlipProfileH23(), 67, 67, u"ＭＳ 明朝"_s, 8.5, u"F個人年金保険料の金額"_s}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.p->formName.toStdString());
        EXPECT_EQ(f.p->fieldList().size(), f.fields);
        EXPECT_EQ(f.p->layout.offsets.size(), 4);
        int boxes = 0;
        QSet<QString> names;
        for (const SlipElement& e : f.p->layout.grid) {
            if (e.kind == SlipElement::Kind::Box) {
                ++boxes;
                EXPECT_TRUE(e.name.startsWith(u'F')) << e.name.toStdString();
                EXPECT_TRUE(f.p->fieldList().contains(e.field)) << e.name.toStdString();
            }
            if (e.kind != SlipElement::Kind::Caption || e.name.startsWith(u"Flbl"_s)) {
                EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
            }
            names << e.name;
            EXPECT_EQ(IsRuledLineName(e.name), e.kind == SlipElement::Kind::Line) << e.name.toStdString();
        }
        // The bound boxes and the two caption places; the grid is drawn at each of the four offsets.
        EXPECT_EQ(boxes, f.boxes);
        const SlipElement* remark = f.p->box(u"F摘要"_s);
        ASSERT_NE(remark, nullptr);
        EXPECT_EQ(remark->font.name, f.remarkFont);
        // The sheets made smaller to fit the page print their texts smaller by as much.
        if (f.p->fill.housingRows) {
            EXPECT_LT(remark->font.size, f.remarkSize);
            EXPECT_GT(remark->font.size, f.remarkSize * 0.85);
        } else {
            EXPECT_EQ(remark->font.size, f.remarkSize);
        }
        ASSERT_NE(f.p->box(f.annuityBox), nullptr);
        EXPECT_EQ(f.p->box(f.annuityBox)->field, u"Fld個人年金保険料の金額"_s);
    }
    // 2011 knows no premium details, and its remarks are three single lines.
    const SlipProfile& h23 = SlipProfileH23();
    for (const char* f : {"Fld新生命保険料", "Fld旧生命保険料", "Fld介護医療保険料", "Fld新個人年金保険料"})
        EXPECT_FALSE(h23.fieldList().contains(QString::fromUtf8(f))) << f;
    for (const char* b : {"F摘要", "F前職総支給額A", "F前職総支給額B"}) {
        ASSERT_NE(h23.box(QString::fromUtf8(b)), nullptr) << b;
        EXPECT_FALSE(h23.box(QString::fromUtf8(b))->wrap);
    }
    EXPECT_EQ(h23.box(u"F支払者名称"_s)->rect, QRectF(1770, 4875, 6000, 240));
    EXPECT_EQ(h23.box(u"F未成年者"_s)->rect.top(), 4305 - 240);
}

// A misplaced coordinate shows as an element outside the copy's frame, a rule drawn twice, or the
// tax office's row running into the copy below.
TEST(SlipLayout, EveryGridElementLiesInsideItsCopy) {
    // The sheets from 2016 are taller by the lower rows and the rows of the names, then made to
    // fit the page: their frame ends where their outer rule does. The 2020 one holds its new
    // boxes in the same height.
    const auto outerRule = [](const SlipProfile& p) {
        QRectF frame;
        for (const SlipElement& e : p.layout.grid)
            if (e.kind == SlipElement::Kind::Line && e.weight == 5 && e.from.x() == 270 && e.to.x() == 270)
                frame = QRectF(QPointF(270, std::min(e.from.y(), e.to.y())), QPointF(7860, std::max(e.from.y(), e.to.y())));
        return frame;
    };
    EXPECT_EQ(outerRule(SlipProfileR2()), outerRule(SlipProfileH25From2018()));
    EXPECT_EQ(outerRule(SlipProfileH25From2016()), outerRule(SlipProfileH25From2018()));
    EXPECT_GT(outerRule(SlipProfileH25From2018()).bottom(), 5310.0);
    const QRectF sheet(270, 285, 7860 - 270, 5310 - 285);
    for (const auto& [p, frame] : {std::pair{&SlipProfileR2(), outerRule(SlipProfileR2())},
                                   std::pair{&SlipProfileH25From2018(), outerRule(SlipProfileH25From2018())},
                                   std::pair{&SlipProfileH25From2016(), outerRule(SlipProfileH25From2016())},
                                   std::pair{&SlipProfileH25(), sheet}, std::pair{&SlipProfileH24(), sheet},
                                   std::pair{&SlipProfileH23(), sheet}}) {
        SCOPED_TRACE(p->formName.toStdString());
        QSet<QString> rules;
        for (const SlipElement& e : p->layout.grid) {
            if (e.kind == SlipElement::Kind::Line) {
                EXPECT_TRUE(e.from.x() == e.to.x() || e.from.y() == e.to.y()) << e.name.toStdString();
                for (const QPointF& end : {e.from, e.to})
                    EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(end)) << e.name.toStdString();
                const QString at = u"%1,%2-%3,%4"_s.arg(e.from.x()).arg(e.from.y()).arg(e.to.x()).arg(e.to.y());
                EXPECT_FALSE(rules.contains(at)) << e.name.toStdString() << " " << at.toStdString();
                rules << at;
            } else {
                EXPECT_TRUE(frame.contains(e.rect)) << e.name.toStdString();
            }
        }
        const double copy3Top = p->layout.offsets[2].y();
        for (const SlipElement& e : p->layout.extras[0]) {
            const double bottom = e.kind == SlipElement::Kind::Line ? std::max(e.from.y(), e.to.y()) : e.rect.bottom();
            EXPECT_LT(bottom, copy3Top) << e.name.toStdString();
        }
    }
}

}  // namespace
