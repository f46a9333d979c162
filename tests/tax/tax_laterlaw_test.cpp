// The law of the years after the newest tables the program holds: what the screens and batches
// say of a month or year, and that they say nothing where the 2020 rules are the law.
#include "tax/LaterLaw.h"

#include <gtest/gtest.h>

using namespace pelkan::tax;
using namespace Qt::StringLiterals;

TEST(LaterLaw, EachMonthOrYearNamesWhatDiffers) {
    const struct {
        LawTask task;
        int year, month;
        std::vector<const char*> named;  // what the notice names; none: no notice
    } cases[] = {
        {LawTask::Monthly, 2024, 5, {}},
        {LawTask::Monthly, 2024, 6, {"定額減税", "月次減税", "各3万円", "2024年6月以降"}},
        {LawTask::Bonus, 2024, 12, {"定額減税", "月次減税"}},
        {LawTask::Monthly, 2025, 1, {}},
        {LawTask::Monthly, 2025, 3, {}},
        {LawTask::Monthly, 2025, 4, {"2025年4月から2026年3月までの雇用保険料率", "1000分の5.5", "1000分の6.5", "労働保険掛率"}},
        {LawTask::Monthly, 2025, 12, {"1000分の5.5"}},
        {LawTask::Bonus, 2025, 12, {"1000分の5.5", "1000分の6.5"}},
        {LawTask::Bonus, 2026, 3, {"1000分の5.5", "令和8年分"}},
        {LawTask::Monthly, 2026, 1, {"令和8年分の月額表", "電子計算機等の特例", "令和2年分の税表"}},
        {LawTask::Bonus, 2026, 7, {"令和8年分", "算出率の表", "月額表"}},
        {LawTask::Monthly, 2027, 3, {"令和9年分の月額表"}},
        {LawTask::Yearend, 2023, 12, {}},
        {LawTask::Yearend, 2024, 12, {"年調減税", "各3万円", "復興特別所得税を加える前"}},
        {LawTask::Yearend, 2025, 12,
         {"基礎控除：合計所得金額2,350万円以下は58万円", "132万円以下は95万円", "88万円・68万円・63万円", "2,400万円以下で48万円",
          "給与の収入金額190万円以下は65万円", "このプログラムは55万円です", "扶養親族は合計所得金額58万円以下",
          "ひとり親の子は総所得金額等58万円以下", "58万円超133万円以下", "勤労学生は85万円以下", "特定親族特別控除"}},
        {LawTask::Yearend, 2026, 12, {"88万円・68万円・63万円", "特定親族特別控除", "2026年分以後の改正"}},
        {LawTask::Yearend, 2027, 12, {"132万円以下は95万円", "特定親族特別控除"}},
    };
    for (const auto& c : cases) {
        const QString notice = LaterLawNotice(c.task, c.year, c.month);
        EXPECT_EQ(notice.isEmpty(), c.named.empty()) << c.year << "/" << c.month << " " << notice.toStdString();
        for (const char* n : c.named)
            EXPECT_TRUE(notice.contains(QString::fromUtf8(n))) << c.year << " " << n;
        if (notice.isEmpty())
            continue;
        // The program's own rules are named for what they are: those in force from 2020.
        EXPECT_TRUE(notice.contains(QStringLiteral("2020年分（令和2年分）から適用"))) << notice.toStdString();
        EXPECT_FALSE(notice.contains(QStringLiteral("2020年分まで")));
        EXPECT_TRUE(notice.contains(QStringLiteral("このまま計算します")));  // and goes on
        const QString after = LaterLawNotice(c.task, c.year, c.month, LawStage::After);
        EXPECT_TRUE(after.contains(QStringLiteral("で計算しました"))) << after.toStdString();
        EXPECT_FALSE(after.contains(QStringLiteral("このまま計算します")));
    }
    // The rate of April 2025 to March 2026 only; the 乙欄 reduction has its own notice, for the
    // employees it concerns.
    EXPECT_FALSE(LaterLawNotice(LawTask::Monthly, 2026, 4).contains(QStringLiteral("雇用保険料率")));
    EXPECT_FALSE(LaterLawNotice(LawTask::Monthly, 2026, 4).contains(QStringLiteral("1,610円")));
    EXPECT_FALSE(LaterLawNotice(LawTask::Yearend, 2025, 12).contains(QStringLiteral("雇用保険料率")));
    // The additions of 2025 and 2026 to the basic deduction end with 2026.
    EXPECT_FALSE(LaterLawNotice(LawTask::Yearend, 2027, 12).contains(QStringLiteral("88万円")));
    EXPECT_FALSE(LaterLawNotice(LawTask::Yearend, 2025, 12).contains(QStringLiteral("2026年分以後")));
}

// The 乙欄 reduction is told in every year, with the amount of that year's tables, naming the
// employees it concerns; a long list is cut and says how many it leaves out.
TEST(LaterLaw, TheOtsuranReductionNamesTheEmployeesItConcerns) {
    QStringList many;
    for (int i = 1; i <= 23; ++i)
        many << QStringLiteral("人%1（扶養親族等 1人）").arg(i);
    const QStringList one{QStringLiteral("甲　一（扶養親族等 1人）")};
    const struct {
        int year, month;
        QStringList employees;
        std::vector<const char*> named;  // none: no notice
        std::vector<const char*> unnamed;
    } cases[] = {
        {2020, 1, {}, {}, {}},
        {2004, 4, one, {"扶養親族等1人につき2004年分の税額表に定める額を差し引く"}, {"1,580円", "1,610円"}},
        {2006, 12, one, {"扶養親族等1人につき2006年分の税額表に定める額を差し引く"}, {"1,580円", "1,610円"}},
        {2007, 1, one, {"扶養親族等1人につき1,580円（2007年分の税額表の額）"}, {"1,610円"}},
        {2012, 12, one, {"扶養親族等1人につき1,580円（2012年分の税額表の額）"}, {"1,610円"}},
        {2013, 1, one, {"扶養親族等1人につき1,610円（2013年分の税額表の額）"}, {"1,580円"}},
        {2019, 12, one, {"扶養親族等1人につき1,610円（2019年分の税額表の額）"}, {}},
        {2020, 1, one,
         {"2020年1月の給与で、次の乙欄の人は扶養親族等を申告しています。\r\n・甲　一（扶養親族等 1人）\r\n",
          "扶養親族等1人につき1,610円（2020年分の税額表の額）", "手打で入力してください"},
         {"ほか"}},
        {2023, 7, many, {"・人1（", "・人20（", "　ほか3人"}, {"人21（"}},
    };
    for (const auto& c : cases) {
        const QString notice = OtsuranReductionNotice(c.year, c.month, c.employees);
        EXPECT_EQ(notice.isEmpty(), c.named.empty()) << c.year << " " << notice.toStdString();
        for (const char* n : c.named)
            EXPECT_TRUE(notice.contains(QString::fromUtf8(n))) << c.year << " " << n;
        for (const char* n : c.unnamed)
            EXPECT_FALSE(notice.contains(QString::fromUtf8(n))) << c.year << " " << n;
    }
}

// With a row of one year more, the months and years before it are still told against the 2020
// rules that tax them, and the new year against its own row: what the row holds of the law is not
// told, what it lacks is, quoting the row's figures.
TEST(LaterLaw, EachYearIsToldAgainstTheRowThatTaxesIt) {
    const TaxYear& y2020 = taxYearOf(2020);
    QList<NenchoBuiltinRow> least650 = y2020.nenchoKojogo;
    for (NenchoBuiltinRow& r : least650)
        if (r.rate == 0 && r.kojo == 550000)
            r.kojo = 650000;
    const QList<NenchoKisoRow> kiso2025{{23500000, 580000}};
    const auto tableWith2027 = [&](const QList<NenchoKisoRow>& kiso, const QList<NenchoBuiltinRow>& kojogo) {
        QList<TaxYear> t = taxYears();
        t.append(TaxYear{.fromYear = 2027, .withholding = u"2027"_s, .nencho = u"2027"_s, .closeStopsOnOwnSet = true,
                         .kisoKojo = y2020.kisoKojo, .nenchoKiso = kiso, .nenchoKojogo = kojogo});
        return completeTaxYears(t);
    };
    const QList<TaxYear> ofTheLaw = tableWith2027(kiso2025, least650);
    const QList<TaxYear> least550 = tableWith2027(kiso2025, y2020.nenchoKojogo);
    const QList<TaxYear> kiso480 = tableWith2027(y2020.nenchoKiso, least650);
    ASSERT_TRUE(taxYearProblems(ofTheLaw).isEmpty()) << taxYearProblems(ofTheLaw).join(u"\n"_s).toStdString();
    const struct {
        const char* what;
        const QList<TaxYear>* table;
        LawTask task;
        int year;
        std::vector<const char*> named;  // none: no notice
        std::vector<const char*> unnamed;
    } cases[] = {
        {"2026 pay", &ofTheLaw, LawTask::Monthly, 2026, {"2020年分（令和2年分）から適用", "令和2年分の税表"}, {"2027年分"}},
        {"2026 bonus", &ofTheLaw, LawTask::Bonus, 2026, {"2020年分（令和2年分）から適用", "令和2年分の表"}, {"2027年分"}},
        {"2024 pay", &ofTheLaw, LawTask::Monthly, 2024, {"2020年分（令和2年分）から適用", "定額減税"}, {"2027年分"}},
        {"2026 year-end", &ofTheLaw, LawTask::Yearend, 2026,
         {"2020年分（令和2年分）から適用", "2,400万円以下で48万円", "このプログラムは55万円です", "特定親族特別控除", "2026年分以後の改正"},
         {"2027年分"}},
        {"2027 pay", &ofTheLaw, LawTask::Monthly, 2027, {}, {}},
        {"2027 year-end of the law", &ofTheLaw, LawTask::Yearend, 2027, {}, {}},
        {"2027 year-end with the least deduction of 2020", &least550, LawTask::Yearend, 2027,
         {"2027年分（令和9年分）から適用", "190万円以下は65万円。このプログラムは55万円です"},
         {"基礎控除：", "特定親族特別控除", "2026年分以後"}},
        {"2027 year-end with the basic deduction of 2020", &kiso480, LawTask::Yearend, 2027,
         {"2027年分（令和9年分）から適用", "132万円以下は95万円）。このプログラムは2,400万円以下で48万円です"},
         {"給与所得控除の最低額", "88万円"}},
    };
    for (const auto& c : cases) {
        const int month = c.task == LawTask::Yearend ? 12 : 7;
        const QString notice = LaterLawNotice(c.task, c.year, month, LawStage::Before, *c.table);
        EXPECT_EQ(notice.isEmpty(), c.named.empty()) << c.what << ": " << notice.toStdString();
        for (const char* n : c.named)
            EXPECT_TRUE(notice.contains(QString::fromUtf8(n))) << c.what << ": " << n << "\n" << notice.toStdString();
        for (const char* n : c.unnamed)
            EXPECT_FALSE(notice.contains(QString::fromUtf8(n))) << c.what << ": " << n << "\n" << notice.toStdString();
    }
}
