// The bank picker's search, the paid-leave grant rule and the pay-raise list's length of service.
#include "staff/BankList.h"
#include "staff/StaffLists.h"
#include "staff_fixture.h"

using namespace Qt::StringLiterals;
using namespace pelkan::staff;

namespace {

class Lists : public staff_test::StaffDb {
protected:
    void bank(int id, const QString& name, const QVariant& b, const QVariant& s, const QString& kb, const QString& ks) {
        kihon().execute(u"INSERT INTO 銀行マスター (銀行ID, 銀行名, 本店コード, 支店コード, 本店フリガナ, 支店フリガナ) "
                        u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                        {id, name, b, s, kb, ks});
    }
    void employee(qint32 id, int zaisyoku, const QString& hire) {
        SyokuinRecord r = InitSyokuin(id);
        r.myouji = u"職員"_s + QString::number(id);
        r.zaisyoku = zaisyoku;
        r.syugyoYear = hire;
        ASSERT_TRUE(SaveSyokuin(r, true).ok());
    }
    void master(qint32 id, int grantMonth, int raiseMonth) {
        kyuyo().execute(u"INSERT INTO 給与マスター (職員ID, 氏名, 有給付与更新月, 昇給月, 有給日数, 有給残日数) "
                        u"VALUES (?, ?, ?, ?, 0, 0)"_s,
                        {id, u"職員"_s + QString::number(id), grantMonth, raiseMonth});
    }
};

TEST_F(Lists, BankSearchByNameAndReading) {
    bank(1, u"みなと銀行 本店"_s, u"0005"_s, u"001"_s, u"ﾐﾅﾄ"_s, u"ﾎﾝﾃﾝ"_s);
    bank(2, u"あおば信金 駅前"_s, u"0002"_s, u"123"_s, u"ｱｵﾊﾞ"_s, u"ｴｷﾏｴ"_s);
    bank(3, u"星*銀行 支店"_s, u"0005"_s, QVariant(), u"ﾎｼ"_s, u"ｼﾃﾝ"_s);
    bank(4, u"記号銀行"_s, u"AB"_s, u"x"_s, u""_s, u""_s);
    bank(6, u"中央銀行 中央"_s, u"0009"_s, u"001"_s, u"ﾁﾕｳｵｳ"_s, u"ﾁﾕｳｵｳ"_s);  // as the master stores readings now
    bank(7, u"中部銀行 北"_s, u"0010"_s, u"001"_s, u"ﾁｭｳﾌﾞ"_s, u"ｷﾀ"_s);  // and as it stored them before
    kihon().execute(u"INSERT INTO 銀行マスター (銀行ID, 銀行名, 本店コード) VALUES (5, Null, '0001')"_s);
    const auto names = [](const std::vector<BankLine>& l) {
        QStringList n;
        for (const auto& b : l) n << b.name;
        return n;
    };
    const std::vector<BankLine> all = SearchBank(u"  "_s);
    // Code order: a missing branch code sorts before the branches, text codes after the digits.
    EXPECT_EQ(names(all), (QStringList{u"あおば信金 駅前"_s, u"星*銀行 支店"_s, u"みなと銀行 本店"_s, u"中央銀行 中央"_s,
                                       u"中部銀行 北"_s, u"記号銀行"_s}));
    EXPECT_EQ(all[0].code, u"0002-123"_s);
    EXPECT_EQ(all[1].code, u"0005-???"_s);
    EXPECT_EQ(all[2].code, u"0005-001"_s);
    EXPECT_EQ(all[5].code, u""_s);

    struct Case {
        QString term;
        QStringList found;
    };
    const Case cases[] = {
        {u"銀行"_s, {u"星*銀行 支店"_s, u"みなと銀行 本店"_s, u"中央銀行 中央"_s, u"中部銀行 北"_s, u"記号銀行"_s}},
        {u"ちゅう"_s, {u"中央銀行 中央"_s, u"中部銀行 北"_s}},  // small kana, stored either way
        {u"みなと"_s, {u"みなと銀行 本店"_s}},          // hiragana reading
        {u"エキマエ"_s, {u"あおば信金 駅前"_s}},        // full-width katakana
        {u"ﾎﾝﾃﾝ"_s, {u"みなと銀行 本店"_s}},            // half-width as stored
        {u"*"_s, {u"あおば信金 駅前"_s, u"星*銀行 支店"_s, u"みなと銀行 本店"_s, u"中央銀行 中央"_s, u"中部銀行 北"_s,
                  u"記号銀行"_s}},  // a wildcard
        {u"み*本店"_s, {u"みなと銀行 本店"_s}},
        {u"記?銀行"_s, {u"記号銀行"_s}},                // one character
        {u"星?銀行"_s, {u"星*銀行 支店"_s}},
        {u"?号銀行 "_s, {u"記号銀行"_s}},               // the blanks around the term go
        {u"[ア]"_s, {}},                                // brackets match themselves
        {u"' OR ''='"_s, {}},                           // bound, never part of the statement
    };
    for (const Case& c : cases) EXPECT_EQ(names(SearchBank(c.term)), c.found) << c.term.toStdString();
}

TEST(BankCode, Text) {
    EXPECT_EQ(BankCodeText(u"5"_s, u"12"_s), u"0005-012"_s);
    EXPECT_EQ(BankCodeText(QVariant(), u"123"_s), u"????" "-123"_s);
    EXPECT_EQ(BankCodeText(u"0"_s, u"0"_s), u""_s);
}

TEST(Yukyu, GrantAddsOnceAndCaps) {
    struct Case {
        double remainder, added, grant, result;
    };
    const Case cases[] = {
        {15, 0, 10, 20},    // capped
        {3.5, 0, 10, 13.5},
        {12, 0, 0, 12},
        {25, 0, 0, 20},     // a hand-typed remainder above 20 comes down with the next grant
        {13.5, 10, 12, 15.5},  // a correction of 10 to 12 adds the difference
        {15.5, 12, 10, 13.5},  // and a lower one takes it back
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(GrantRemainder(c.remainder, c.added, c.grant), c.result);
}

TEST(Yukyu, StartMonthAndColumns) {
    EXPECT_EQ(ParseStartMonth(u"4"_s), 4);
    EXPECT_EQ(ParseStartMonth(u" 12 "_s), 12);
    EXPECT_EQ(ParseStartMonth(u"０"_s), 12);
    EXPECT_EQ(ParseStartMonth(u"13"_s), std::nullopt);
    EXPECT_EQ(ParseStartMonth(u"a"_s), std::nullopt);
    EXPECT_EQ(ParseStartMonth(u""_s), std::nullopt);
    const auto m = MonthsFrom(11);
    EXPECT_EQ(m[0], 11);
    EXPECT_EQ(m[2], 1);
    EXPECT_EQ(m[11], 10);
    const QStringList f = YukyuMonthFormulas(11);
    ASSERT_EQ(f.size(), 24);
    EXPECT_EQ(f[0], u"Y1={給与マスター.11月有給使用数}"_s);
    EXPECT_EQ(f[1], u"Tuki1='11月'"_s);
    EXPECT_EQ(f[23], u"Tuki12='10月'"_s);
    EXPECT_EQ(QuotedFormula(u"Jigyosyo"_s, u"O'Neil"_s), u"Jigyosyo='O''Neil'"_s);
}

TEST_F(Lists, YukyuListsOnlyEmployeesInService) {
    employee(1, 0, u""_s);
    employee(2, 2, u""_s);
    employee(3, 0, u""_s);
    master(1, 12, 0);
    master(2, 12, 0);
    master(3, 4, 0);
    master(4, 12, 0);  // no staff record
    StaffAttachment link(kyuyo(), syokuin().name());
    ASSERT_TRUE(link.attached()) << link.error().toStdString();
    EXPECT_EQ(YukyuIds(kyuyo(), 12), (QList<qint32>{1}));
    EXPECT_EQ(YukyuIds(kyuyo(), 0), (QList<qint32>{1, 3}));
    EXPECT_FALSE(YukyuQuarterDays(kyuyo()));
    kyuyo().execute(u"UPDATE 勤怠登録テーブル SET 勤怠種別 = 5, 入力区分 = 6 WHERE 勤怠項目番号 = 3"_s);
    EXPECT_TRUE(YukyuQuarterDays(kyuyo()));
}

TEST(Syokyu, LengthOfService) {
    struct Case {
        QString hire;
        int year, month;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {u"2019/9/20"_s, 2021, 4, u"１年７月"_s},
        {u"2020/10/1"_s, 2021, 4, u"６月"_s},
        {u"2020/4/30"_s, 2021, 3, u"１１月"_s},
        {u"2020/4/30"_s, 2021, 4, u"１年０月"_s},
        {u"2011/4/1"_s, 2021, 4, u"１０年０月"_s},
        {u"2021/4/15"_s, 2021, 4, u"０月"_s},
        {u"R2/10/1"_s, 2021, 4, u"６月"_s},
        {u"2021/5/1"_s, 2021, 4, std::nullopt},
        {u""_s, 2021, 4, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KeikenNensu(c.hire, c.year, c.month), c.text) << c.hire.toStdString();
}

TEST_F(Lists, SyokyuRewritesLengthOfServiceOfTheListed) {
    employee(1, 0, u"2019/9/20"_s);
    employee(2, 1, u"2019/9/20"_s);
    employee(3, 0, u""_s);
    master(1, 0, 4);
    master(2, 0, 4);
    master(3, 0, 4);
    kyuyo().execute(u"UPDATE 給与マスター SET 経験年数 = 'old'"_s);
    StaffAttachment link(kyuyo(), syokuin().name());
    UpdateKeikenNensu(kyuyo(), 2021, 4);
    const auto k = [this](int id) { return kyuyo().scalar(u"SELECT 経験年数 FROM 給与マスター WHERE 職員ID = ?"_s, {id}).toString(); };
    EXPECT_EQ(k(1), u"１年７月"_s);
    EXPECT_EQ(k(2), u"old"_s);
    EXPECT_EQ(k(3), u""_s);

    EXPECT_EQ(BasePayItem(kyuyo()), std::nullopt);
    kyuyo().execute(u"UPDATE 給与登録テーブル SET 入力区分 = 3 WHERE 給与登録項目番号 IN (3, 7, 21)"_s);
    EXPECT_EQ(BasePayItem(kyuyo()), 7);
}

TEST_F(Lists, AttachmentLeavesNothingInThePayrollFile) {
    const QStringList before = kyuyo().tableNames();
    {
        StaffAttachment link(kyuyo(), syokuin().name());
        EXPECT_TRUE(link.attached());
    }
    EXPECT_EQ(kyuyo().tableNames(), before);
    EXPECT_FALSE(kyuyo().hasTable(u"計算区分"_s));
}

}  // namespace
