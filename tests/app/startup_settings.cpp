// The shared settings: LoadJigyosyoData, LoadWageRates, LoadTankaJoken and GetMeisaiCount on
// small payroll databases.
#include "common/SharedSettings.h"
#include "startup_fixture.h"
#include "support/UnitRules.h"

#include <gtest/gtest.h>

using namespace pelkan;
using pelkan::test::tankaRule;
using namespace startup_test;

namespace {

// Settings that no load sets by chance, so that a kept value shows.
SharedSettings previousValues() {
    SharedSettings s;
    s.JigyosyoMei = "前の名前";
    s.JigyosyoTelNo = "前の電話";
    s.SiyouBango = 111;
    s.Meisai24Flag = true;
    s.SyoriDate = QDate(2001, 2, 1);
    s.GenzaiNendo = 2001;
    s.GenzaiGetu = 2;
    s.NenjiKousinFlag = false;
    s.KyuyoSikyuNiti = 9;
    s.SyoyoSikyuDate[0] = QDate(2001, 3, 3);
    s.SiharaiKubun = 7;
    s.NenmatuChoseiKubun = 7;
    s.NenchoTokugenRitu = 7;
    s.NenchoTokugenJogen = 7;
    s.SyahoKojinRitu = s.SyahoJigyonusiRitu = s.SyoyoNenkinRitu = 7;
    s.SyahoJogenGaku = s.NenkinJogenGaku = 7;
    s.KaigoHokenRitu = s.JidoKyosyutuKin = 7;
    s.Title = "前の見出し";
    s.Title1 = "前の処理月";
    s.MeisaiSu = 77;
    return s;
}

QVariantMap rowWith(const QVariantMap& changes) {
    QVariantMap row = jigyosyoRow();
    for (auto it = changes.begin(); it != changes.end(); ++it) row[it.key()] = it.value();
    return row;
}

class StartupSettings : public ::testing::Test {
protected:
    void SetUp() override { sharedSettings() = previousValues(); }
    void TearDown() override { SetHeadingListener({}); }
    SharedSettings& s = sharedSettings();
    PayrollFixture fx;
};

}  // namespace

TEST_F(StartupSettings, FullRowOfDecember2020) {
    fx.settings({jigyosyoRow()});
    int headingCalls = 0;
    SetHeadingListener([&] { ++headingCalls; });
    LoadJigyosyoData();
    EXPECT_EQ(headingCalls, 1);
    EXPECT_EQ(s.Title, "山田商店\u3000\u3000ハルモ");
    EXPECT_EQ(s.Title1, "［令和０２年１２月処理分］");
    EXPECT_EQ(s.JigyosyoMei, "山田商店");
    EXPECT_EQ(s.JigyosyoTelNo, "03-1234-5678");
    EXPECT_EQ(s.SiyouBango, 200);
    EXPECT_TRUE(s.Meisai24Flag);
    EXPECT_EQ(s.SyoriDate, QDate(2020, 12, 1));
    EXPECT_EQ(s.GenzaiNendo, 2020);
    EXPECT_EQ(s.GenzaiGetu, 12);
    EXPECT_FALSE(s.NenjiKousinFlag);
    EXPECT_EQ(s.KyuyoSikyuNiti, 25);
    EXPECT_EQ(s.SyoyoSikyuDate[0], QDate(2020, 7, 10));
    EXPECT_EQ(s.SyoyoSikyuDate[1], QDate(2020, 12, 10));
    for (int n = 2; n < 6; ++n) EXPECT_EQ(s.SyoyoSikyuDate[n], ZeroDate()) << n;
    EXPECT_FALSE(IsBonusDateUsed(s.SyoyoSikyuDate[2]));
    EXPECT_EQ(s.SiharaiKubun, 1);
    EXPECT_EQ(s.NenmatuChoseiKubun, 0);
    EXPECT_EQ(s.NenchoTokugenRitu, 0);  // Null
    EXPECT_EQ(s.NenchoTokugenJogen, 0);
    EXPECT_EQ(s.SyahoKojinRitu, 4100);
    EXPECT_EQ(s.SyahoJigyonusiRitu, 4200);
    EXPECT_EQ(s.SyoyoNenkinRitu, 6790);
    EXPECT_EQ(s.SyahoJogenGaku, 2000000);
    EXPECT_EQ(s.NenkinJogenGaku, 1500000);
    EXPECT_EQ(s.KaigoHokenRitu, 445);
    EXPECT_EQ(s.JidoKyosyutuKin, 90);
}

TEST_F(StartupSettings, ProcessingMonthHeadingsAcrossEras) {
    const struct {
        int year, month;
        const char* heading;
    } cases[] = {
        {2020, 12, "［令和０２年１２月処理分］"}, {1989, 1, "［昭和６４年０１月処理分］"},
        {2019, 5, "［令和０１年０５月処理分］"},  {2019, 4, "［平成３１年０４月処理分］"},
        {1989, 2, "［平成０１年０２月処理分］"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcessingMonthHeading(QDate(c.year, c.month, 1)), QString::fromUtf8(c.heading));
    }
    fx.settings({rowWith({{"現在年度", 1989}, {"現在月", 1}})});
    LoadJigyosyoData();
    EXPECT_EQ(s.Title1, "［昭和６４年０１月処理分］");
    EXPECT_EQ(s.SyoriDate, QDate(1989, 1, 1));
}

TEST_F(StartupSettings, GuardsStopTheLoadingWhereThePartSays) {
    struct Case {
        const char* name;
        QVariantMap changes;
        bool headNameLoaded;   // Title, name, telephone, SiyouBango
        bool laterLoaded;      // the settings after the processing month
    };
    const std::vector<Case> cases = {
        {"name of spaces only", {{"事業所名", "   "}}, false, false},
        {"Null name", {{"事業所名", QVariant()}}, false, false},
        {"month 13", {{"現在月", 13}}, true, false},
        {"month 0", {{"現在月", 0}}, true, false},
        {"Null year", {{"現在年度", QVariant()}}, true, false},
        // The guard cannot answer, so the loading goes on; the date cannot form.
        {"Null month", {{"現在月", QVariant()}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollFixture local;
        sharedSettings() = previousValues();
        local.settings({rowWith(c.changes)});
        LoadJigyosyoData();
        EXPECT_EQ(s.JigyosyoMei, c.headNameLoaded ? "山田商店" : "前の名前");
        EXPECT_EQ(s.Title, c.headNameLoaded ? "山田商店\u3000\u3000ハルモ" : "前の見出し");
        EXPECT_EQ(s.SiyouBango, c.headNameLoaded ? 200 : 111);
        EXPECT_EQ(s.Title1, "前の処理月");
        EXPECT_EQ(s.SyoriDate, QDate(2001, 2, 1));
        EXPECT_EQ(s.KyuyoSikyuNiti, c.laterLoaded ? 25 : 9);
        EXPECT_EQ(s.SyahoKojinRitu, c.laterLoaded ? 4100 : 7);
    }
}

TEST_F(StartupSettings, NewInstallationAlwaysHoldsAProcessingMonth) {
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    struct Case {
        const char* name;
        QList<QVariantMap> rows;
        QDate month;
    };
    const std::vector<Case> cases = {
        // The delivered row: no business name yet, the month the installation was made.
        {"delivered row", {{{"仕様番号", 200}, {"現在年度", 2025}, {"現在月", 3}}}, QDate(2025, 3, 1)},
        {"row without a month", {{{"仕様番号", 200}}}, thisMonth},
        {"named row with month 13", {rowWith({{"現在月", 13}})}, thisMonth},
        {"no row", {}, thisMonth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollFixture local;
        sharedSettings() = SharedSettings{};  // as the program starts
        local.settings(c.rows);
        LoadJigyosyoData();
        EXPECT_TRUE(HasProcessingMonth(s));
        EXPECT_EQ(s.SyoriDate, c.month);
        EXPECT_EQ(s.GenzaiNendo, c.month.year());
        EXPECT_EQ(s.GenzaiGetu, c.month.month());
        EXPECT_EQ(s.Title1, ProcessingMonthHeading(c.month));
    }
}

TEST_F(StartupSettings, NullsAndSingleColumns) {
    fx.settings({rowWith({{"事業所名", "山田商店  "},
                          {"仕様番号", 150},
                          {"明細24", true},
                          {"賞与支給日２（月）", 6},
                          {"賞与支給日２（日）", 30},
                          {"賞与支給日３（月）", 2},
                          {"賞与支給日３（日）", 30},
                          {"賞与支給日１（月）", QVariant()},
                          {"賞与支給日１（日）", QVariant()},
                          {"賞与支給日４（月）", 6},
                          {"年調特別減税率", QVariant()},
                          {"社保保険料上限額", QVariant()},
                          {"電話番号", QVariant()},
                          {"年次更新", true}})});
    LoadJigyosyoData();
    EXPECT_EQ(s.Title, "山田商店  \u3000\u3000ハルモ");  // trailing spaces kept
    EXPECT_FALSE(s.Meisai24Flag);                       // 仕様番号 below 200
    EXPECT_EQ(s.SyoyoSikyuDate[1], QDate(2020, 6, 30));
    EXPECT_EQ(s.SyoyoSikyuDate[2], ZeroDate());  // 30 February
    EXPECT_EQ(s.SyoyoSikyuDate[0], ZeroDate());  // both Null
    EXPECT_EQ(s.SyoyoSikyuDate[3], ZeroDate());  // a month without a day
    EXPECT_EQ(s.NenchoTokugenRitu, 0);
    EXPECT_EQ(s.SyahoJogenGaku, 7);    // Null leaves it
    EXPECT_EQ(s.JigyosyoTelNo, "前の電話");
    EXPECT_TRUE(s.NenjiKousinFlag);
    EXPECT_EQ(s.NenkinJogenGaku, 1500000);  // the steps after a failed one still run
}

// A bonus day its month lacks in the processing year, but has in another (2/29), is the month's
// last day, so February is still the bonus month of a common year; a day no year has is no date.
// Today's fault: 2/29 of a common year was the zero date and blocked February's bonus.
TEST_F(StartupSettings, ABonusDayItsMonthLacksThisYearIsTheMonthsLastDay) {
    const struct {
        int year, month, day;
        QDate expected;
    } cases[] = {
        {2027, 2, 29, QDate(2027, 2, 28)}, {2024, 2, 29, QDate(2024, 2, 29)}, {2027, 2, 30, ZeroDate()},
        {2027, 4, 31, ZeroDate()},         {2027, 12, 31, QDate(2027, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.year).arg(c.month).arg(c.day).toStdString());
        PayrollFixture local;
        local.settings({rowWith({{"現在年度", c.year}, {"現在月", c.month}, {"賞与支給日１（月）", c.month},
                                 {"賞与支給日１（日）", c.day}})});
        LoadJigyosyoData();
        EXPECT_EQ(s.SyoyoSikyuDate[0], c.expected);
    }
}

TEST_F(StartupSettings, MissingColumnsKeepTheirSettings) {
    fx.settings({jigyosyoRow()}, without(jigyosyoColumns(), {"年次更新", "介護保険料率", "賞与支給日１（日）", "明細24"}));
    LoadJigyosyoData();
    EXPECT_TRUE(s.NenjiKousinFlag);  // unreadable counts as yes
    EXPECT_EQ(s.KaigoHokenRitu, 7);
    EXPECT_EQ(s.SyoyoSikyuDate[0], QDate(2001, 3, 3));
    EXPECT_TRUE(s.Meisai24Flag);  // kept
    EXPECT_EQ(s.JidoKyosyutuKin, 90);
    EXPECT_EQ(s.Title1, "［令和０２年１２月処理分］");
}

TEST_F(StartupSettings, NoRowOrNoTableChangesNothingButCallsTheFrame) {
    for (const bool withTable : {true, false}) {
        PayrollFixture local;
        sharedSettings() = previousValues();
        if (withTable) local.settings({});
        int calls = 0;
        SetHeadingListener([&] { ++calls; });
        LoadJigyosyoData();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(s.Title, "前の見出し");
        EXPECT_EQ(s.JigyosyoMei, "前の名前");
        EXPECT_EQ(s.SyoriDate, QDate(2001, 2, 1));
    }
}

TEST_F(StartupSettings, WageRatesReadTheLastRowWithNullAsZero) {
    fx.settings({rowWith({{"基準日数", 1}}), rowWith({{"基準日数", 22}, {"残業超過掛率", QVariant()}, {"社保保険料上限額", QVariant()}})});
    LoadJigyosyoData();
    EXPECT_EQ(s.SyahoJogenGaku, 2000000);  // the first row
    LoadWageRates();
    EXPECT_EQ(s.KijunNissu, 22);
    EXPECT_EQ(s.FutuZangyoRitu, 1250);
    EXPECT_EQ(s.SinyaZangyoRitu, 1500);
    EXPECT_EQ(s.ZangyoChokaRitu, 0);
    EXPECT_EQ(s.KyujituSyukinRitu, 1350);
    EXPECT_EQ(s.KyujituSinyaRitu, 1600);
    EXPECT_EQ(s.KyuyoRodoHokenRitu, 3);
    EXPECT_EQ(s.YukyuFuyoTuki, 4);
    EXPECT_EQ(s.SyahoJogenGaku, 0);
    EXPECT_EQ(s.NenkinJogenGaku, 1500000);
    EXPECT_EQ(s.KaigoHokenRitu, 445);
    EXPECT_EQ(s.JidoKyosyutuKin, 90);
    EXPECT_EQ(s.MeisaiSu, 24);
    EXPECT_FALSE(dbs().RsWork.isOpen());
}

TEST_F(StartupSettings, WageRatesStopAtAValueThatDoesNotFit) {
    fx.settings({rowWith({{"残業超過掛率", 40000}})});
    s.KyujituSyukinRitu = 5;
    EXPECT_ANY_THROW(LoadWageRates());
    EXPECT_EQ(s.KijunNissu, 21);
    EXPECT_EQ(s.FutuZangyoRitu, 1250);
    EXPECT_EQ(s.SinyaZangyoRitu, 1500);
    EXPECT_EQ(s.ZangyoChokaRitu, 0);
    EXPECT_EQ(s.KyujituSyukinRitu, 5);
    EXPECT_EQ(s.MeisaiSu, 77);
}

TEST_F(StartupSettings, WageRatesWithoutRowSetNothing) {
    fx.settings({});
    LoadWageRates();
    EXPECT_EQ(s.KijunNissu, 0);
    EXPECT_EQ(s.MeisaiSu, 77);
}

TEST_F(StartupSettings, UnitPriceRules) {
    using T = jet::FieldType;
    const QList<jet::FieldDef> cols = {col("ID", T::Long), col("数値1", T::Double), col("数値2", T::Double),
                                       col("数値3", T::Double), col("数値4", T::Double), col("端数", T::Double)};
    auto rule = [](int id, QVariant last = QVariant()) {
        return QVariantMap{{"ID", id}, {"数値1", id * 10 + 1}, {"数値2", id * 10 + 2}, {"数値3", id * 10 + 3},
                           {"数値4", id + 0.5}, {"端数", last.isValid() ? last : QVariant(id)}};
    };
    makeTable(fx.db(), "単価算出条件", cols, {rule(1), rule(2), rule(3), rule(5), rule(6)});  // no ID 4
    LoadTankaJoken();
    EXPECT_EQ(s.NitigakuTankaJoken[0], tankaRule({"11", "12", "13", "1.5"}, 1));
    EXPECT_EQ(s.NitigakuTankaJoken[1], tankaRule({"21", "22", "23", "2.5"}, 2));
    EXPECT_EQ(s.NitigakuTankaJoken[2], tankaRule({"51", "52", "53", "5.5"}, 5));
    EXPECT_EQ(s.ZangyoTankaJoken[0], tankaRule({"31", "32", "33", "3.5"}, 3));
    EXPECT_EQ(s.ZangyoTankaJoken[1], tankaRule({"0", "0", "0", "0"}, 0));
    EXPECT_EQ(s.ZangyoTankaJoken[2], tankaRule({"61", "62", "63", "6.5"}, 6));

    // A number past the currency type is no rule's number: 0, and a rounding none listed.
    fx.db().execute("UPDATE [単価算出条件] SET [数値1] = 1E+20, [端数] = -1E+20 WHERE [ID] = 6");
    LoadTankaJoken();
    EXPECT_EQ(s.ZangyoTankaJoken[2], tankaRule({"0", "62", "63", "6.5"}, -1));

    // 端数 Null in ID 2: stops there.
    sharedSettings() = SharedSettings{};
    fx.db().execute("UPDATE [単価算出条件] SET [端数] = Null WHERE [ID] = 2");
    EXPECT_ANY_THROW(LoadTankaJoken());
    EXPECT_EQ(s.NitigakuTankaJoken[0], tankaRule({"11", "12", "13", "1.5"}, 1));
    EXPECT_EQ(s.NitigakuTankaJoken[1], tankaRule({"21", "22", "23", "2.5"}, 0));
    EXPECT_EQ(s.ZangyoTankaJoken[0], tankaRule({"0", "0", "0", "0"}, 0));
}

TEST_F(StartupSettings, PayslipItemCount) {
    struct Case {
        const char* name;
        QStringList dropped;
        QVariant meisaiSu;
        bool row;
        qint16 count;
    };
    const std::vector<Case> cases = {
        {"neither column", {"明細24", "明細数"}, QVariant(), true, 20},
        {"only 明細24", {"明細数"}, QVariant(), true, 24},
        {"only 明細数", {"明細24"}, 30, true, 24},
        {"both, count Null", {}, QVariant(), true, 24},
        {"both, count 30", {}, 30, true, 30},
        {"no row", {}, 30, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollFixture local;
        QVariantMap row = jigyosyoRow();
        row.remove("明細24");
        row["明細数"] = c.meisaiSu;
        for (const QString& d : c.dropped) row.remove(d);
        local.settings(c.row ? QList<QVariantMap>{row} : QList<QVariantMap>{}, without(jigyosyoColumns(), c.dropped));
        sharedSettings().MeisaiSu = 5;
        EXPECT_EQ(GetMeisaiCount(), c.count);
        EXPECT_EQ(sharedSettings().MeisaiSu, c.count);
    }
    PayrollFixture empty;
    EXPECT_ANY_THROW(GetMeisaiCount());  // no settings table
}
