// The three year versions of the bonus screen on the July fixture, each in a processing year of
// its own: the same employee reckoned through the tables of its years, stored and shown again,
// the staff codes and the year-end mark each version writes, the remark's limit, and the batch.
//
// 山田 at rate 2.5: 750,000; health 36,900, pension 68,625, employment 2,250; 課税対象額 642,225.
// June 280 thousand with two dependants: 4 % before 2013 (25,689), 4.084 % after (26,228).
#include "bonus/SyoyoScreen.h"
#include "bonus/bonus_fixture.h"
#include "bonus_db_fixture.h"

namespace pelkan::test {
namespace {

using namespace bonus;

class BonusVersions : public BonusDb {
protected:
    void SetUp() override {
        BonusDb::SetUp();
        const tax::InstallResult r =
            tax::installWithholdingSet(kyuyo(), 2013, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
        ASSERT_TRUE(r.complete()) << tax::installProblems(r).toStdString();
    }
    std::unique_ptr<SyoyoScreen> open(const BonusVersion& v, int nenmatuChoseiKubun = 0) {
        SyoyoContext c;
        c.year = v.year;
        c.month = 7;
        c.meisaiSu = 24;
        c.nenmatuChoseiKubun = nenmatuChoseiKubun;
        c.syoyoDates.fill(QDate());
        c.syoyoDates[0] = QDate(v.year, 7, 10);
        SyoyoHooks h;
        h.showMsg = [this](const QString& t) { messages << t; };
        h.askYesNo = [](const QString&) { return true; };
        auto s = std::make_unique<SyoyoScreen>(kyuyo(), syokuin(), v.profile(), c, BonusSettings{}, h);
        s->Open();
        return s;
    }
    static void showWithRate(SyoyoScreen& s, int id, const char* rate) {
        s.txtId = QString::number(id);
        ASSERT_TRUE(s.ShowStaff());
        s.txtSantei = QString::fromLatin1(rate);
        ASSERT_TRUE(s.RateEnter());
    }
    static std::optional<qint64> yenAt(const std::optional<Currency>& v) {
        return v ? std::optional<qint64>(v->toYen(Rounding::HalfAwayFromZero)) : std::nullopt;
    }
    QStringList messages;
};

TEST_F(BonusVersions, EachVersionReckonsStoresAndShowsItsRowAgain) {
    struct Case {
        BonusVersion v;
        qint64 tax, net;
        const char* title;
    } cases[] = {
        {kBonusSho0, 25689, 615536, "平成24年07月分賞与"},
        {kBonusH25, 26228, 614997, "平成26年07月分賞与"},
        {kBonusH27, 26228, 614997, "令和03年07月分賞与"},
    };
    for (const Case& c : cases) {
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        auto s = open(c.v);
        EXPECT_EQ(s->meimoku(), QString::fromUtf8(c.title)) << c.v.name;
        showWithRate(*s, 7, "2.5");
        EXPECT_EQ(yenAt(s->model().state().kojo[4]), c.tax) << c.v.name;
        ASSERT_TRUE(s->SaveSyoyo()) << c.v.name;
        EXPECT_EQ(bonus(7, QStringLiteral("所得税")).toLongLong(), c.tax) << c.v.name;
        EXPECT_EQ(bonus(7, QStringLiteral("差引支給額")).toLongLong(), c.net) << c.v.name;
        EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 750000) << c.v.name;

        auto again = open(c.v);
        again->txtId = QStringLiteral("7");
        ASSERT_TRUE(again->ShowStaff());
        EXPECT_EQ(again->txtSantei, QStringLiteral("2.500")) << c.v.name;
        EXPECT_EQ(yenAt(again->model().state().kekka[KekkaSasihiki]), c.net) << c.v.name;
    }
}

TEST_F(BonusVersions, StaffCodesAreWrittenFrom2013On) {
    // 山田's codes: 給与計算 0, 医療保険 1, 年金 1, 介護保険 0, 勤務種別 0, 雇用保険 1.
    const char* columns[] = {"給与計算", "医療保険", "年金", "介護保険", "勤務種別", "雇用保険"};
    struct Case {
        BonusVersion v;
        std::array<int, 6> stored;
    } cases[] = {
        {kBonusSho0, {9, 9, 9, 9, 9, 9}},  // kept as the row held them
        {kBonusH25, {0, 1, 1, 0, 0, 1}},
        {kBonusH27, {0, 1, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        kyuyo().execute(QStringLiteral("INSERT INTO [賞与] ([職員ID], [計算月], [算定率], [計算区分], [給与計算], [医療保険], "
                                       "[年金], [介護保険], [勤務種別], [雇用保険]) VALUES (7, 7, 1, 0, 9, 9, 9, 9, 9, 9)"));
        auto s = open(c.v);
        showWithRate(*s, 7, "2");
        ASSERT_TRUE(s->SaveSyoyo()) << c.v.name;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(bonus(7, QString::fromUtf8(columns[i])).toInt(), c.stored[i]) << c.v.name << " " << columns[i];
        EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 600000) << c.v.name;
    }
}

TEST_F(BonusVersions, TheYearEndRowIsMarkedAsEachVersionDoes) {
    kyuyo().execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [年調]) VALUES (7, '調整')"));
    struct Case {
        BonusVersion v;
        int nenmatuChoseiKubun;
        const char* mark;
    } cases[] = {
        {kBonusSho0, 0, "調整"},  // settled in the salary: a bonus leaves it
        {kBonusSho0, 1, "未調整"},
        {kBonusH25, 0, "未調整"},
        {kBonusH25, 1, "未調整"},
        {kBonusH27, 0, "未調整"},
    };
    for (const Case& c : cases) {
        kyuyo().execute(QStringLiteral("UPDATE [年調] SET [年調] = '調整'"));
        auto s = open(c.v, c.nenmatuChoseiKubun);
        showWithRate(*s, 7, "1");
        ASSERT_TRUE(s->SaveSyoyo()) << c.v.name;
        EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT [年調] FROM [年調] WHERE [職員ID] = 7")).toString(),
                  QString::fromUtf8(c.mark))
            << c.v.name << " " << c.nenmatuChoseiKubun;
    }
}

TEST_F(BonusVersions, TheRemarksLimit) {
    const QString wide60(60, QChar(0x3042));  // あ × 60: 120 bytes
    const QString mixed = u'a' + wide60;
    struct Case {
        BonusVersion v;
        QString typed, kept;
    } cases[] = {
        {kBonusSho0, wide60, QString(50, QChar(0x3042))},  // 100 bytes, whole characters
        {kBonusSho0, mixed, u'a' + QString(49, QChar(0x3042))},
        {kBonusH25, mixed, u'a' + QString(49, QChar(0x3042))},
        {kBonusH27, wide60, wide60},  // 100 characters
        {kBonusH27, QString(120, u'a'), QString(100, u'a')},
    };
    for (const Case& c : cases) {
        auto s = open(c.v);
        showWithRate(*s, 7, "1");
        s->SetBikou(c.typed);
        EXPECT_EQ(s->bikou(), c.kept) << c.v.name;
        ASSERT_TRUE(s->SaveSyoyo());
        EXPECT_EQ(bonus(7, QStringLiteral("備考")).toString(), c.kept) << c.v.name;
    }
}

TEST_F(BonusVersions, TheBatchRunsOverTheListOnEveryVersion) {
    staff(8, "鈴木", 0, 1, 0);
    master(8, 200000, 0, 0);
    // 山田 at 2 months: 600,000; 課税対象額 513,780.
    struct Case {
        BonusVersion v;
        qint64 tax;
    } cases[] = {{kBonusSho0, 20551}, {kBonusH25, 20982}, {kBonusH27, 20982}};
    for (const Case& c : cases) {
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        auto s = open(c.v);
        SyoyoAutoRun run(s.get(), QStringLiteral("2"), QString(), QString());
        while (run.step()) {
        }
        EXPECT_EQ(run.finish(), kAutoHelpDone) << c.v.name;
        EXPECT_EQ(bonusRows(), 2) << c.v.name;
        EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 600000) << c.v.name;
        EXPECT_EQ(bonus(7, QStringLiteral("所得税")).toLongLong(), c.tax) << c.v.name;
        EXPECT_EQ(bonus(8, QStringLiteral("支給1")).toLongLong(), 400000) << c.v.name;
    }
}

// The batch's start saves the employee shown and leaves no figures that no save would write.
TEST_F(BonusVersions, TheBatchStartLeavesNoUnsavedFigures) {
    auto s = open(kBonusSho0);
    showWithRate(*s, 7, "2.5");
    ASSERT_TRUE(s->StartBatch());
    EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 750000);
    EXPECT_FALSE(s->displayed());
    EXPECT_FALSE(s->model().state().sikyu[1]);
    EXPECT_FALSE(s->model().state().kekka[KekkaSasihiki]);
    EXPECT_TRUE(s->txtSantei.isEmpty());
    s->SikyuLeft(4, QStringLiteral("5000"));  // nobody shown: nothing taken
    EXPECT_FALSE(s->model().state().sikyu[4]);
}

}  // namespace
}  // namespace pelkan::test
