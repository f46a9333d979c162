#include "app/MenuModel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace pelkan::app;

namespace {

const QDate kZero(1899, 12, 30);

MenuSettings at(int y, int m) {
    MenuSettings s;
    s.SyoriDate = QDate(y, m, 1);
    s.GenzaiNendo = y;
    s.GenzaiGetu = m;
    s.SyoyoSikyuDate.fill(kZero);
    s.GenzaiNengetu = s.DataNengetu = y * 100 + m;
    return s;
}

struct DispatchCase {
    const char* what;
    MenuGroup group;
    int index;
    int year, month, siyouBango, meisaiSu;
    ActionKind kind;
    const char* form;
    bool closes;
    const char* setName;
    int setValue;
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, ResolvesTheFormOfTheYear) {
    const DispatchCase& c = GetParam();
    MenuSettings s = at(c.year, c.month);
    s.SiyouBango = c.siyouBango;
    s.MeisaiSu = c.meisaiSu;
    s.SyoyoSikyuDate[2] = QDate(c.year, c.month, 10);  // make every case a bonus month
    MenuAction a = resolveButton(c.group, c.index, s);
    EXPECT_EQ(a.kind, c.kind) << c.what;
    EXPECT_EQ(a.formName, QString::fromUtf8(c.form)) << c.what;
    if (c.kind == ActionKind::OpenForm) {
        EXPECT_EQ(a.closesMenu, c.closes) << c.what;
    }
    EXPECT_EQ(a.setFirst.name, QString::fromUtf8(c.setName)) << c.what;
    EXPECT_EQ(a.setFirst.value, c.setValue) << c.what;
}

using G = MenuGroup;
using K = ActionKind;
const DispatchCase kCases[] = {
    // employee registration by year-month
    {"tou0 2020-12", G::Tou, 0, 2020, 12, 0, 20, K::OpenForm, "FrmTou0_R2", true, "", 0},
    {"tou0 2020-11", G::Tou, 0, 2020, 11, 0, 20, K::OpenForm, "FrmTou0_H23", true, "", 0},
    {"tou0 2011-01", G::Tou, 0, 2011, 1, 0, 20, K::OpenForm, "FrmTou0_H23", true, "", 0},
    {"tou0 2010-12", G::Tou, 0, 2010, 12, 0, 20, K::OpenForm, "FrmTou0", true, "", 0},
    {"tou1", G::Tou, 1, 2024, 4, 0, 20, K::OpenForm, "FrmTou1_Parent", true, "", 0},
    // monthly input by year, layout number and item count
    {"kyu0 2015", G::Kyu, 0, 2015, 1, 0, 20, K::OpenForm, "FrmKyu0_Parent_H27", false, "", 0},
    {"kyu0 2014", G::Kyu, 0, 2014, 12, 0, 20, K::OpenForm, "FrmKyu0_H25", false, "", 0},
    {"kyu0 2013", G::Kyu, 0, 2013, 1, 0, 20, K::OpenForm, "FrmKyu0_H25", false, "", 0},
    {"kyu0 2012 sb199", G::Kyu, 0, 2012, 5, 199, 20, K::OpenForm, "FrmKyu0_H19", true, "", 0},
    {"kyu0 2012 sb200 24", G::Kyu, 0, 2012, 5, 200, 24, K::OpenForm, "FrmKyu0_24_ITEM", true, "", 0},
    {"kyu0 2012 sb200 20", G::Kyu, 0, 2012, 5, 200, 20, K::Message, "", false, "", 0},
    {"kyu0 2007 sb0", G::Kyu, 0, 2007, 1, 0, 20, K::OpenForm, "FrmKyu0_H19", true, "", 0},
    {"kyu0 2006", G::Kyu, 0, 2006, 12, 300, 20, K::OpenForm, "FrmKyu0", true, "", 0},
    {"kyu1", G::Kyu, 1, 2024, 4, 0, 20, K::OpenForm, "FrmPrint", true, "PrintDocKind", 0},
    {"kyu2", G::Kyu, 2, 2024, 4, 0, 20, K::OpenForm, "FrmPrint", true, "PrintDocKind", 1},
    {"kyu3", G::Kyu, 3, 2024, 4, 0, 20, K::BumonSyukei, "", false, "", 0},
    {"kyu4", G::Kyu, 4, 2024, 4, 0, 20, K::OpenForm, "FrmGinkoFurikomi", true, "FurikomiKind", 0},
    {"kyu5", G::Kyu, 5, 2024, 4, 0, 20, K::MonthlyClose, "", false, "", 0},
    // bonus input by year (in a bonus month)
    {"syo0 2015", G::Syo, 0, 2015, 7, 0, 20, K::OpenForm, "FrmSho0_H27", true, "", 0},
    {"syo0 2014", G::Syo, 0, 2014, 7, 0, 20, K::OpenForm, "FrmSho0_H25", true, "", 0},
    {"syo0 2013", G::Syo, 0, 2013, 7, 0, 20, K::OpenForm, "FrmSho0_H25", true, "", 0},
    {"syo0 2012", G::Syo, 0, 2012, 7, 0, 20, K::OpenForm, "FrmSho0", true, "", 0},
    {"syo1", G::Syo, 1, 2024, 7, 0, 20, K::OpenForm, "FrmPrint", true, "PrintDocKind", 2},
    {"syo2", G::Syo, 2, 2024, 7, 0, 20, K::OpenForm, "FrmPrint", true, "PrintDocKind", 3},
    {"syo3", G::Syo, 3, 2024, 7, 0, 20, K::BumonSyukei, "", false, "", 0},
    {"syo4", G::Syo, 4, 2024, 7, 0, 20, K::OpenForm, "FrmGinkoFurikomi", true, "FurikomiKind", 1},
    // year-end input by year
    {"nen0 2020", G::Nen, 0, 2020, 1, 0, 20, K::OpenForm, "FrmNen0_R2", true, "", 0},
    {"nen0 2019", G::Nen, 0, 2019, 12, 0, 20, K::OpenForm, "FrmNen0_H30", true, "", 0},
    {"nen0 2018", G::Nen, 0, 2018, 1, 0, 20, K::OpenForm, "FrmNen0_H30", true, "", 0},
    {"nen0 2017", G::Nen, 0, 2017, 12, 0, 20, K::OpenForm, "FrmNen0_H25", true, "", 0},
    {"nen0 2013", G::Nen, 0, 2013, 1, 0, 20, K::OpenForm, "FrmNen0_H25", true, "", 0},
    {"nen0 2012", G::Nen, 0, 2012, 12, 0, 20, K::OpenForm, "FrmNen0_H24", true, "", 0},
    {"nen0 2011", G::Nen, 0, 2011, 12, 0, 20, K::OpenForm, "FrmNen0_H21", true, "", 0},
    {"nen0 2009", G::Nen, 0, 2009, 1, 0, 20, K::OpenForm, "FrmNen0_H21", true, "", 0},
    {"nen0 2008", G::Nen, 0, 2008, 12, 0, 20, K::OpenForm, "FrmNen0_H19", true, "", 0},
    {"nen0 2007", G::Nen, 0, 2007, 1, 0, 20, K::OpenForm, "FrmNen0_H19", true, "", 0},
    {"nen0 2006", G::Nen, 0, 2006, 12, 0, 20, K::OpenForm, "FrmNen0", true, "", 0},
    {"nen1", G::Nen, 1, 2024, 12, 0, 20, K::NenchoFlow, "", false, "", 0},
    {"nen2", G::Nen, 2, 2024, 12, 0, 20, K::OpenForm, "FrmGensenSokatu", true, "", 0},
    {"nen3", G::Nen, 3, 2024, 12, 0, 20, K::OpenForm, "FormSelPrinter", true, "", 0},
    {"nen4", G::Nen, 4, 2024, 12, 0, 20, K::OpenForm, "FrmTingin", true, "TinginMode", 1},
    {"nen5", G::Nen, 5, 2024, 12, 0, 20, K::OpenForm, "FrmTingin", true, "TinginMode", 2},
    {"nen6", G::Nen, 6, 2024, 12, 0, 20, K::YearlyClose, "", false, "", 0},
    // maintenance
    {"hos0", G::Hos, 0, 2024, 1, 0, 20, K::OpenForm, "FrmKakusyu", true, "", 0},
    {"hos1", G::Hos, 1, 2024, 1, 0, 20, K::OpenForm, "FormBackUp", true, "BackUpMode", 0},
    {"hos2", G::Hos, 2, 2024, 1, 0, 20, K::OpenForm, "FormBackUp", true, "BackUpMode", 1},
    {"hos3 password", G::Hos, 3, 2024, 1, 0, 20, K::None, "", false, "", 0},
    {"hos4", G::Hos, 4, 2024, 1, 0, 20, K::DataSwitch, "", false, "", 0},
    {"end", G::End, 0, 2024, 1, 0, 20, K::Quit, "", false, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Buttons, Dispatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             std::string n;
                             for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n + "_" + std::to_string(info.index);
                         });

TEST(Dispatch, TwentyItemMessageAndQuestions) {
    MenuSettings s = at(2012, 5);
    s.SiyouBango = 200;
    s.MeisaiSu = 20;
    EXPECT_EQ(resolveButton(G::Kyu, 0, s).message, kMsg24Items);
    EXPECT_EQ(resolveButton(G::Kyu, 5, s).question, QStringLiteral("月次更新を行います．よろしいですか？"));
    EXPECT_EQ(resolveButton(G::Nen, 6, s).question, QStringLiteral("年次更新を開始します．よろしいですか？"));
    EXPECT_EQ(resolveButton(G::End, 0, s).question, QStringLiteral("お疲れさまでした\rハルモを終了しますか？"));
}

struct BonusCase {
    const char* what;
    int month;
    QDate date;
    bool expected;
};

TEST(IsSyoyoMonthTest, DatesAndYears) {
    const BonusCase cases[] = {
        {"matching month", 7, QDate(2024, 7, 10), true},
        {"other month", 6, QDate(2024, 7, 10), false},
        {"year 1990 does not count", 7, QDate(1990, 7, 10), false},
        {"year 1991 counts", 7, QDate(1991, 7, 10), true},
        {"unset date never counts in December", 12, kZero, false},
        {"null date", 12, QDate(), false},
        {"year not compared with processing year", 7, QDate(2019, 7, 1), true},
    };
    for (const auto& c : cases) {
        MenuSettings s = at(2024, c.month);
        s.SyoyoSikyuDate[5] = c.date;  // the last of the six is looked at too
        EXPECT_EQ(IsSyoyoMonth(s), c.expected) << c.what;
        MenuAction a = resolveButton(G::Syo, 0, s);
        if (!c.expected) {
            EXPECT_EQ(a.kind, K::Message) << c.what;
            EXPECT_TRUE(a.message.startsWith(QStringLiteral("賞与の計算月でないため処理できません．\r\n"))) << c.what;
        }
    }
    // the refusal names the month it looked for and the dates it has
    {
        MenuSettings s = at(2027, 3);
        EXPECT_EQ(resolveButton(G::Syo, 0, s).message,
                  QStringLiteral("賞与の計算月でないため処理できません．\r\n令和09年03月の賞与支給日は登録されていません．"));
        s.SyoyoSikyuDate[1] = QDate(2027, 6, 30);
        s.SyoyoSikyuDate[4] = QDate(2027, 12, 10);
        EXPECT_EQ(resolveButton(G::Syo, 0, s).message,
                  QStringLiteral("賞与の計算月でないため処理できません．\r\n令和09年03月の賞与支給日は登録されていません．"
                                 "\r\n（登録されている賞与支給日：6月30日，12月10日）"));
    }
    // every bonus button refuses outside a bonus month
    MenuSettings s = at(2024, 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(resolveButton(G::Syo, i, s).kind, K::Message) << i;
}

TEST(Activation, YearlyCloseButton) {
    struct { int month; bool flag; bool enabled; } cases[] = {
        {12, true, true}, {11, true, false}, {12, false, false}, {1, false, false}};
    for (const auto& c : cases) {
        MenuSettings s = at(2024, c.month);
        s.NenjiKousinFlag = c.flag;
        EXPECT_EQ(nenjiKousinEnabled(s), c.enabled) << c.month << " " << c.flag;
    }
}

TEST(Load, VersionLabelTaxTablesAndDataButton) {
    EXPECT_EQ(versionLabel(QStringLiteral("2.10.9")), QStringLiteral("ハルモ  Version 2.10.9"));
    EXPECT_EQ(versionLabel(QStringLiteral("3.5.12-4-g1a2b3c4")), QStringLiteral("ハルモ  Version 3.5.12-4-g1a2b3c4"));

    // The set that taxes the year first (2019 by the 2017 set), beside the set installed ahead.
    const QStringList s2013{"CreateZeihyo2013"}, s2017{"CreateZeihyo2017"},
        s2020{"CreateZeihyo2020"};
    const struct {
        int year;
        QStringList installers;
    } years[] = {{2003, {}},
                 {2004, s2013},
                 {2012, s2013},
                 {2014, s2013},
                 {2015, {"CreateZeihyo2015"}},
                 {2016, {"CreateZeihyo2016"}},
                 {2017, s2017},
                 {2018, s2017},
                 {2019, {"CreateZeihyo2017", "CreateZeihyo2020"}},
                 {2020, s2020},
                 {2026, s2020}};
    for (const auto& y : years)
        EXPECT_EQ(taxInstallersOnLoad(y.year), y.installers) << y.year;

    // The close runs the same installers; only the own set of 2015, 2016 and 2020 is fatal.
    auto fatalOnes = [](int year) {
        QStringList f;
        for (const YearTaxInstaller& i : taxInstallersAfterYearlyClose(year))
            if (i.fatal) f << i.name;
        return f;
    };
    for (const int year : {2015, 2016, 2017, 2018, 2019, 2020, 2021}) {
        QStringList names;
        for (const YearTaxInstaller& i : taxInstallersAfterYearlyClose(year)) names << i.name;
        EXPECT_EQ(names, taxInstallersOnLoad(year)) << year;
    }
    EXPECT_EQ(fatalOnes(2015), QStringList{"CreateZeihyo2015"});
    EXPECT_EQ(fatalOnes(2016), QStringList{"CreateZeihyo2016"});
    EXPECT_EQ(fatalOnes(2020), QStringList{"CreateZeihyo2020"});
    for (const int year : {2014, 2017, 2018, 2019, 2021}) EXPECT_TRUE(fatalOnes(year).isEmpty()) << year;

    MenuSettings s = at(2024, 1);
    EXPECT_EQ(dataButtonAtLoad(s), DataButtonAtLoad::Search);
    s = at(2024, 2);
    EXPECT_EQ(dataButtonAtLoad(s), DataButtonAtLoad::Hide);
    s = at(2023, 12);
    s.GenzaiNengetu = 202401;
    EXPECT_EQ(dataButtonAtLoad(s), DataButtonAtLoad::ShowReturn);
}

}  // namespace
