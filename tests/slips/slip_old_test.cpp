// The slips of the processing years up to 2010 (the forms before 2007, of 2007-2008 and of
// 2009-2010) on one small fixture: year-end rows and staff records as the databases hold them,
// read for a run and filled per form. Each case names its value on each form, "-" where that
// form has no such field.
#include "slips_fixture.h"

#include "slips/rules/SlipFetch.h"
#include "slips/rules/SlipLayout.h"
#include "slips/rules/SlipProfiles.h"

#include <QSet>

using namespace pelkan::slips;
using namespace Qt::StringLiterals;
using slips_test::Employee;

namespace {

const QVariant Null;

const SlipProfile* const kForms[] = {&SlipProfileBefore2007(), &SlipProfileH19(), &SlipProfileH21()};

QString shown(const QVariant& v) { return !v.isValid() || v.isNull() ? u"<null>"_s : v.toString(); }

class OldSlips : public slips_test::SlipDb {
protected:
    // Columns of one employee's row in a table of either database.
    void set(jet::Database& db, const QString& table, int id, const SlipRow& cols) {
        QStringList parts;
        QVariantList params;
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            parts << u"[%1] = ?"_s.arg(it.key());
            params << it.value();
        }
        params << id;
        db.execute(u"UPDATE [%1] SET %2 WHERE [職員ID] = ?"_s.arg(table, parts.join(u", "_s)), params);
    }
    void nenchoSet(int id, const SlipRow& cols) { set(kyuyo, u"年調"_s, id, cols); }

    // The slip of one employee as a run of that form fills it.
    SlipValues values(const SlipProfile& p, int id, SlipSelection sel = {}, bool* othersBelowZero = nullptr) {
        const SlipPayer payer = LoadSlipPayer(kyuyo);
        const SlipStaff staff = LoadSlipStaff(syokuin);
        for (const SlipRecord row : LoadSlipRows(kyuyo, sel))
            if (row.value(u"職員ID"_s).toInt() == id) return FetchData(row, staff.find(id), payer, 2008, p.fill, othersBelowZero);
        ADD_FAILURE() << "no row " << id;
        return {};
    }
    static QString on(const SlipProfile& p, const SlipValues& v, const QString& field) {
        return p.fieldList().contains(field) ? shown(v.value(field)) : u"-"_s;
    }
};

// (性別, 配偶者, 寡夫婦, 特寡婦) -> the four marks; 夫あり and 老年者 print only before 2007.
TEST_F(OldSlips, CategoryMarksAndWhereTheyPrint) {
    const struct {
        QVariant sex, spouse, kafu, tokukafu;
        const char* husband;
        const char* widow;
        const char* special;
        const char* widower;
    } cases[] = {
        {true, 1, false, false, "*", "", "", ""},     {true, 3, false, false, "*", "", "", ""},
        {true, 0, false, false, "", "", "", ""},      {false, 2, false, false, "", "", "", ""},
        {true, 2, true, false, "*", "*", "", ""},     {false, 0, true, false, "", "", "", "*"},
        {false, 0, true, true, "", "", "*", "*"},     {true, 0, true, true, "", "*", "*", ""},
        {Null, 2, true, false, "", "", "", ""},       {true, Null, false, true, "", "", "*", ""},
    };
    int id = 100;
    for (const auto& c : cases) {
        add(Employee{++id, u"試験"_s});
        set(syokuin, u"基本情報"_s, id, {{u"性別"_s, c.sex}});
        set(syokuin, u"家族区分"_s, id, {{u"配偶者"_s, c.spouse}});
        set(syokuin, u"本人区分"_s, id, {{u"寡夫婦"_s, c.kafu}, {u"特寡婦"_s, c.tokukafu}, {u"老年者"_s, id % 2 == 0}});
    }
    id = 100;
    for (const auto& c : cases) {
        ++id;
        for (const SlipProfile* p : kForms) {
            SCOPED_TRACE(p->formName.toStdString() + " " + std::to_string(id));
            const SlipValues v = values(*p, id);
            EXPECT_EQ(shown(v.value(u"Fld夫あり"_s)), QString::fromUtf8(c.husband));
            EXPECT_EQ(shown(v.value(u"Fld寡婦一般"_s)), QString::fromUtf8(c.widow));
            EXPECT_EQ(shown(v.value(u"Fld寡婦特別"_s)), QString::fromUtf8(c.special));
            EXPECT_EQ(shown(v.value(u"Fld寡夫"_s)), QString::fromUtf8(c.widower));
            EXPECT_EQ(shown(v.value(u"Fld老年者"_s)), id % 2 == 0 ? u"*"_s : u""_s);
        }
    }
    for (const SlipProfile* p : kForms) {
        const bool old = p == &SlipProfileBefore2007();
        for (const char* box : {"F夫あり", "F老年者"}) EXPECT_EQ(p->box(QString::fromUtf8(box)) != nullptr, old) << box;
        for (const char* box : {"F寡婦一般", "F寡婦特別", "F寡夫", "F死亡退職"}) EXPECT_NE(p->box(QString::fromUtf8(box)), nullptr) << box;
    }
}

// 打出区分 by the stored date forms: marks, era year, month and day; the birth date.
TEST_F(OldSlips, MidYearEntryExitAndBirth) {
    const struct {
        int id;
        QVariant uchidasi, nyusyoku, taisyoku;
        const char* join;
        const char* leave;
        const char* year;
        const char* month;
        const char* day;
    } cases[] = {
        {201, 1, u"2008/4/1"_s, Null, "*", "", "20", "4", "1"},
        {202, 1, u"H20/04/01"_s, Null, "*", "", "20", "4", "1"},
        {203, 2, u"2008/4/1"_s, u"2009/12/25"_s, "", "*", "21", "12", "25"},
        {204, 2, Null, u"H21/12/25"_s, "", "*", "21", "12", "25"},
        {205, 0, u"2008/4/1"_s, Null, "", "", "", "", ""},
        {206, 3, u"2008/4/1"_s, Null, "", "", "", "", ""},
        {207, 1, Null, Null, "*", "", "", "", ""},
        {208, 1, u"1995/4/1"_s, Null, "*", "", "7", "4", "1"},
        {209, 1, u"1989/1/7"_s, Null, "*", "", "64", "1", "7"},
        {210, 1, u"1989/01/08"_s, Null, "*", "", "1", "1", "8"},
    };
    for (const auto& c : cases) {
        add(Employee{c.id, u"試験"_s});
        set(syokuin, u"基本情報"_s, c.id, {{u"入職年月日"_s, c.nyusyoku}, {u"退職年月日"_s, c.taisyoku}, {u"生年月日"_s, u"S45/07/03"_s}});
        nenchoSet(c.id, {{u"打出区分"_s, c.uchidasi}, {u"生年年号"_s, u"S"_s}, {u"生年"_s, u"45"_s}});
    }
    for (const auto& c : cases) {
        const SlipSelection sel{-1, c.uchidasi.toInt() == 2 ? 0 : -1};
        for (const SlipProfile* p : kForms) {
            SCOPED_TRACE(p->formName.toStdString() + " " + std::to_string(c.id));
            const SlipValues v = values(*p, c.id, sel);
            EXPECT_EQ(shown(v.value(u"Fld中途就職"_s)), QString::fromUtf8(c.join));
            EXPECT_EQ(shown(v.value(u"Fld中途退職"_s)), QString::fromUtf8(c.leave));
            EXPECT_EQ(shown(v.value(u"Fld中途年"_s)), QString::fromUtf8(c.year));
            EXPECT_EQ(shown(v.value(u"Fld中途月"_s)), QString::fromUtf8(c.month));
            EXPECT_EQ(shown(v.value(u"Fld中途日"_s)), QString::fromUtf8(c.day));
            EXPECT_EQ(shown(v.value(u"Fld生年月日昭和"_s)), u"*"_s);
            EXPECT_EQ(shown(v.value(u"Fld生年月日平成"_s)), u""_s);
            EXPECT_EQ(shown(v.value(u"Fld生年月日年"_s)), u"45"_s);
            EXPECT_EQ(shown(v.value(u"Fld生年月日月"_s)), u"7"_s);
            EXPECT_EQ(shown(v.value(u"Fld生年月日日"_s)), u"3"_s);
        }
    }
    // A Null category is in neither print.
    add(Employee{211, u"試験"_s});
    nenchoSet(211, {{u"打出区分"_s, Null}});
    for (int taisoku : {-1, 0})
        for (const SlipRecord row : LoadSlipRows(kyuyo, {-1, taisoku})) EXPECT_NE(row.value(u"職員ID"_s).toInt(), 211);
}

// The tax, income, social insurance and housing boxes, and what heads the remarks.
TEST_F(OldSlips, TaxAndHousingBoxes) {
    const struct {
        const char* what;
        SlipRow nencho;
        QVariant taisyoku;
        QString field;
        QString before2007, h19, h21;
    } cases[] = {
        {"adjusted tax", {}, Null, u"Fld源泉徴収税額"_s, u"45600"_s, u"45600"_s, u"45600"_s},
        {"after the flat-rate reduction", {{u"特別減税額"_s, 15000}, {u"特減差引年税額"_s, 30600}}, Null, u"Fld源泉徴収税額"_s,
         u"30600"_s, u"30600"_s, u"30600"_s},
        {"reduction caption", {{u"特別減税額"_s, 12345}}, Null, u"Fldlbl年調特別減税額"_s, u"年調定率控除額"_s, u"-"_s, u"-"_s},
        {"reduction amount", {{u"特別減税額"_s, 12345}}, Null, u"Fld年調特別減税額"_s, u"12,345円"_s, u"-"_s, u"-"_s},
        {"no reduction", {{u"特別減税額"_s, Null}}, Null, u"Fld年調特別減税額"_s, u""_s, u"-"_s, u"-"_s},
        {"category 3, income", {{u"打出区分"_s, 3}}, Null, u"Fld給与所得控除額の金額"_s, u"<null>"_s, u"<null>"_s, u"<null>"_s},
        {"category 3, deductions", {{u"打出区分"_s, 3}}, Null, u"Fld所得控除の額の合計額"_s, u"<null>"_s, u"<null>"_s, u"<null>"_s},
        {"category 3, tax", {{u"打出区分"_s, 3}, {u"特別減税額"_s, 15000}}, Null, u"Fld源泉徴収税額"_s, u"51000"_s, u"51000"_s, u"51000"_s},
        {"November leaver", {{u"打出区分"_s, 2}}, u"2008/11/30"_s, u"Fld源泉徴収税額"_s, u"51000"_s, u"51000"_s, u"51000"_s},
        // Settled by the year-end calculation: its tax, as the later forms print it.
        {"December leaver", {{u"打出区分"_s, 2}}, u"2008/12/31"_s, u"Fld源泉徴収税額"_s, u"45600"_s, u"45600"_s, u"45600"_s},
        {"leaver's income cleared", {{u"打出区分"_s, 2}, {u"給与控除後"_s, Null}}, u"2008/11/30"_s, u"Fld給与所得控除額の金額"_s,
         u"<null>"_s, u"<null>"_s, u"<null>"_s},
        {"social insurance, a Null part", {{u"社保控除計"_s, 500000}, {u"社保申告分"_s, Null}, {u"小規模共済"_s, 0}}, Null,
         u"Fld社会保険料等の金額"_s, u"500000"_s, u"500000"_s, u"500000"_s},
        {"national pension", {{u"社保申告分"_s, 180000}}, Null, u"Fld国民年金保険料等の金額"_s, u"-"_s, u"180,000"_s, u"180,000"_s},
        {"national pension 0", {}, Null, u"Fld国民年金保険料等の金額"_s, u"-"_s, u""_s, u""_s},
        {"credit above the tax", {{u"住宅控除"_s, 200000}, {u"年税額"_s, 150000}}, Null, u"Fld住宅借入金等特別控除額"_s,
         u"150000"_s, u"150000"_s, u"150000"_s},
        {"credit available", {{u"住宅控除"_s, 200000}, {u"年税額"_s, 150000}}, Null, u"Fld住宅借入金等特別控除可能額"_s, u"-"_s,
         u"200,000"_s, u"200,000"_s},
        {"credit equal to the tax", {{u"住宅控除"_s, 150000}, {u"年税額"_s, 150000}}, Null, u"Fld住宅借入金等特別控除可能額"_s,
         u"-"_s, u""_s, u""_s},
        {"no credit", {{u"住宅控除"_s, 0}}, Null, u"Fld住宅借入金等特別控除額"_s, u"0"_s, u"0"_s, u"0"_s},
        {"old long-term premium", {{u"長期損害保険料"_s, 9000}}, Null, u"Fld長期損害保険料の金額"_s, u"9000"_s, u"9000"_s, u"9000"_s},
    };
    int id = 300;
    for (const auto& c : cases) {
        Employee e{++id, u"試験"_s};
        e.uchidasi = c.nencho.value(u"打出区分"_s, 0).toInt();
        e.taisyoku = c.taisyoku;
        add(e);
        if (!c.nencho.isEmpty()) nenchoSet(id, c.nencho);
    }
    id = 300;
    for (const auto& c : cases) {
        ++id;
        SCOPED_TRACE(c.what);
        const SlipSelection sel{-1, c.nencho.value(u"打出区分"_s).toInt() == 2 ? 0 : -1};
        const QString want[] = {c.before2007, c.h19, c.h21};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(on(*kForms[k], values(*kForms[k], id, sel), c.field), want[k]) << kForms[k]->formName.toStdString();
    }
}

// The three remark lines: the second remark or the previous employer; the third the previous
// employer, and from 2009 the housing line.
TEST_F(OldSlips, RemarkLines) {
    const QString prev = u"前職分(1,200,000円) 税額(35,000円) 社保(170,000円)"_s;
    const QString housing = u"居住開始年月日    H20. 3. 15"_s;
    const SlipRow previous = {{u"前職総支給額"_s, 1200000}, {u"前職所得税"_s, 35000}, {u"前職社保控除"_s, 170000}};
    const SlipRow credit = {{u"住宅控除"_s, 90000}, {u"居住開始年月日"_s, QDate(2008, 3, 15)}};
    const auto with = [](std::initializer_list<SlipRow> parts) {
        SlipRow r;
        for (const SlipRow& p : parts)
            for (auto it = p.begin(); it != p.end(); ++it) r[it.key()] = it.value();
        return r;
    };
    const struct {
        const char* what;
        SlipRow nencho;
        QString second, third, thirdFrom2009;
    } cases[] = {
        {"previous employer on line 2", with({{{u"摘要欄２"_s, u""_s}}, previous}), prev, u""_s, u""_s},
        {"previous employer moves down", with({{{u"摘要欄２"_s, u"X"_s}}, previous}), u"X"_s, prev, prev},
        {"previous employer, housing on line 3", with({{{u"摘要欄２"_s, u""_s}}, previous, credit}), prev, u""_s, housing},
        // The housing line is not lost behind the previous employer: it shares the third line.
        {"both on line 3", with({{{u"摘要欄２"_s, u"X"_s}}, previous, credit}), u"X"_s, prev, prev + u" "_s + housing},
        {"no previous employer", with({{{u"摘要欄２"_s, u"X"_s}, {u"前職所得税"_s, 35000}}}), u"X"_s, u""_s, u""_s},
        {"previous tax unknown", with({{{u"摘要欄２"_s, u""_s}}, previous, {{u"前職所得税"_s, Null}}}),
         u"前職分(1,200,000円) 税額(円) 社保(170,000円)"_s, u""_s, u""_s},
        // A Null second remark counts as the empty one: the previous employer still prints.
        {"second remark Null", with({{{u"摘要欄２"_s, Null}}, previous}), prev, u""_s, u""_s},
        {"housing alone", with({{{u"摘要欄２"_s, u""_s}}, credit}), u""_s, u""_s, housing},
        {"credit without a date", with({{{u"摘要欄２"_s, u""_s}, {u"住宅控除"_s, 90000}}}), u""_s, u""_s, u""_s},
        {"date without a credit", with({{{u"摘要欄２"_s, u""_s}, {u"居住開始年月日"_s, QDate(2008, 3, 15)}}}), u""_s, u""_s, u""_s},
    };
    int id = 400;
    for (const auto& c : cases) {
        add(Employee{++id, u"試験"_s});
        nenchoSet(id, with({{{u"摘要欄１"_s, u"前年度分"_s}}, c.nencho}));
    }
    id = 400;
    for (const auto& c : cases) {
        ++id;
        SCOPED_TRACE(c.what);
        for (const SlipProfile* p : kForms) {
            const SlipValues v = values(*p, id);
            EXPECT_EQ(shown(v.value(u"Fld摘要"_s)), u"前年度分"_s);
            EXPECT_EQ(shown(v.value(u"Fld前職総支給額A"_s)), c.second) << p->formName.toStdString();
            EXPECT_EQ(shown(v.value(u"Fld前職総支給額B"_s)), p == &SlipProfileH21() ? c.thirdFrom2009 : c.third)
                << p->formName.toStdString();
        }
    }
}

// A row without staff records after one with them: nothing of the first carries over; the
// year-end row and the payer still fill their boxes. An その他 count below 0 prints empty.
TEST_F(OldSlips, RowWithoutStaffAndOtherDependants) {
    Employee first{501, u"青木"_s};
    add(first);
    set(syokuin, u"基本情報"_s, 501, {{u"性別"_s, true}, {u"入職年月日"_s, u"2008/4/1"_s}});
    set(syokuin, u"家族区分"_s, 501, {{u"その他扶養者"_s, 1}, {u"特定扶養者"_s, 2}});
    set(syokuin, u"本人区分"_s, 501, {{u"老年者"_s, true}, {u"寡夫婦"_s, true}});
    nenchoSet(501, {{u"打出区分"_s, 1}, {u"生年年号"_s, u"S"_s}});
    Employee second{502, u"石井"_s};
    second.uchidasi = 1;
    nencho(second);
    nenchoSet(502, {{u"摘要欄１"_s, u"前年度分"_s}, {u"生年年号"_s, u"H"_s}, {u"生年"_s, u"2"_s}});
    add(Employee{503, u"上田"_s});
    set(syokuin, u"家族区分"_s, 503, {{u"その他扶養者"_s, 3}, {u"特定扶養者"_s, 1}});

    for (const SlipProfile* p : kForms) {
        SCOPED_TRACE(p->formName.toStdString());
        bool below = false;
        SlipValues v = values(*p, 501, {}, &below);
        EXPECT_TRUE(below);
        EXPECT_EQ(shown(v.value(u"Fld扶養家族の数その他人"_s)), u""_s);
        EXPECT_EQ(shown(v.value(u"Fld扶養家族の数特定人"_s)), u"2"_s);
        EXPECT_EQ(shown(v.value(u"Fld寡婦一般"_s)), u"*"_s);
        v = values(*p, 503, {}, &below);
        EXPECT_FALSE(below);
        EXPECT_EQ(shown(v.value(u"Fld扶養家族の数その他人"_s)), u"2"_s);

        v = values(*p, 502);
        for (const char* f : {"Fld住所A", "Fld住所B", "Fldフリガナ", "Fld氏名", "Fld控除対象配偶者有", "Fld控除対象配偶者無",
                              "Fld控除対象配偶者老人", "Fld扶養家族の数特定人", "Fld扶養家族の数老人内", "Fld扶養家族の数老人人",
                              "Fld扶養家族の数その他人", "Fld障害者の数特別内", "Fld障害者の数特別人", "Fld障害者の数その他人",
                              "Fld夫あり", "Fld未成年者", "Fld乙欄", "Fld本人が障害者特別", "Fld本人が障害者その他", "Fld老年者",
                              "Fld寡婦一般", "Fld寡婦特別", "Fld寡夫", "Fld勤労学生", "Fld災害者", "Fld外国人", "Fld中途年",
                              "Fld中途月", "Fld中途日", "Fld生年月日月", "Fld生年月日日"})
            EXPECT_EQ(shown(v.value(QString::fromUtf8(f))), u""_s) << f;
        EXPECT_EQ(shown(v.value(u"Fld中途就職"_s)), u"*"_s);
        EXPECT_EQ(shown(v.value(u"Fld生年月日平成"_s)), u"*"_s);
        EXPECT_EQ(shown(v.value(u"Fld生年月日昭和"_s)), u""_s);
        EXPECT_EQ(shown(v.value(u"Fld生年月日年"_s)), u"2"_s);
        EXPECT_EQ(shown(v.value(u"Fld支払金額"_s)), u"3600000"_s);
        EXPECT_EQ(shown(v.value(u"Fld摘要"_s)), u"前年度分"_s);
        EXPECT_EQ(shown(v.value(u"Fld支払者名称"_s)), u"北海商店"_s);
    }
}

// The forms' sheets: every field of the list bound in all four copies but the named ones, the
// category boxes, the captions that part the years, and only the lines named Li…/B….
TEST(OldSlipSheets, Lint) {
    const struct {
        const SlipProfile* p;
        int fields, categoryBoxes;
        QStringList unboxed;
        QStringList captions;
        double remarkSize;
    } forms[] = {
        {&SlipProfileBefore2007(), 70, 25, {u"Fldlbl年少扶養親族"_s, u"Fld年少扶養親族"_s},
         {u"損害保険料"_s, u"長期損害保険料の金額"_s}, 9},
        {&SlipProfileH19(), 68, 23, {u"Fld夫あり"_s, u"Fld老年者"_s}, {u"地震保険料"_s, u"旧長期損害保険料の金額"_s}, 9},
        {&SlipProfileH21(), 68, 23, {u"Fld夫あり"_s, u"Fld老年者"_s}, {u"地震保険料"_s, u"旧長期損害保険料の金額"_s}, 9},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.p->formName.toStdString());
        const QStringList fields = f.p->fieldList();
        EXPECT_EQ(fields.size(), f.fields);
        EXPECT_EQ(QSet<QString>(fields.begin(), fields.end()).size(), fields.size());
        for (const QString& field : fields) {
            const bool boxed = f.p->box(u"F"_s + field.mid(3)) != nullptr;
            EXPECT_EQ(boxed, !f.unboxed.contains(field)) << field.toStdString();
        }
        EXPECT_EQ(f.p->hiddenFields, f.unboxed);
        int categoryBoxes = 0;
        QStringList texts;
        QSet<QString> rules;
        const QRectF frame(270, 285, 7867 - 270, 5310 - 285);
        for (const SlipElement& e : f.p->layout.grid) {
            // Inside the copy's frame, each rule drawn once.
            if (e.kind == SlipElement::Kind::Line) {
                const QString at = u"%1,%2-%3,%4"_s.arg(e.from.x()).arg(e.from.y()).arg(e.to.x()).arg(e.to.y());
                EXPECT_FALSE(rules.contains(at)) << e.name.toStdString() << " " << at.toStdString();
                rules << at;
                EXPECT_TRUE(frame.contains(e.from) && frame.contains(e.to)) << e.name.toStdString();
            } else {
                EXPECT_TRUE(frame.contains(e.rect)) << e.name.toStdString();
            }
            if (e.kind == SlipElement::Kind::Box && e.rect.top() == 4065) ++categoryBoxes;
            if (e.kind == SlipElement::Kind::Caption) texts << e.text;
            EXPECT_EQ(IsRuledLineName(e.name), e.kind == SlipElement::Kind::Line) << e.name.toStdString();
            if (e.kind == SlipElement::Kind::Line) {
                EXPECT_TRUE(e.weight == 1 || e.weight == 5) << e.name.toStdString();
            }
        }
        for (const auto& copy : f.p->layout.extras)
            for (const SlipElement& e : copy) EXPECT_EQ(IsRuledLineName(e.name), e.kind == SlipElement::Kind::Line) << e.name.toStdString();
        EXPECT_EQ(categoryBoxes, f.categoryBoxes);
        for (const QString& c : f.captions) EXPECT_TRUE(texts.contains(c)) << c.toStdString();
        EXPECT_EQ(f.p->box(u"F前職総支給額B"_s)->font.size, f.remarkSize);
        // The years' own extras: titles on copies 1 and 3, circled years on 2 and 4, 整理欄 on 1.
        for (int k = 0; k < 4; ++k) {
            QStringList names;
            for (const SlipElement& e : f.p->layout.extras[k]) names << e.name;
            EXPECT_EQ(names.contains(u"lblSyorinen%1"_s.arg(k / 2 + 1)), k % 2 == 0) << k;
            EXPECT_EQ(names.contains(u"FCircle%1"_s.arg(k / 2 + 1)), k % 2 == 1) << k;
        }
    }
    EXPECT_TRUE(SlipProfileBefore2007().takesDepartment);  // the department chosen is honoured
    // From 2007 the single category boxes are about 314 wide.
    EXPECT_NEAR(SlipProfileH19().box(u"F乙欄"_s)->rect.width(), 314, 1);
    EXPECT_EQ(SlipProfileBefore2007().box(u"F乙欄"_s)->rect.width(), 285);
    // 2009-2010: every copy has its remark lines at 8.5 pt, the last two higher than 2007's.
    const SlipLayout& h21 = SlipProfileH21().layout;
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(h21.fontOverrides.value(u"F前職総支給額A%1"_s.arg(k)).size, 8.5);
        EXPECT_EQ(h21.overrides.value(u"F前職総支給額A%1"_s.arg(k)).top(), 3145);
        EXPECT_EQ(h21.overrides.value(u"F前職総支給額B%1"_s.arg(k)).top(), 3305);
    }
    EXPECT_TRUE(SlipProfileH19().layout.overrides.isEmpty());
}

}  // namespace
