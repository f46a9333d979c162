#include "monthly/MonthlyStore.h"
#include "monthly_fixture.h"
#include "support/CommitKill.h"

#include <cstring>
#include <functional>
#include <limits>

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

Currency dec(const char* text) { return *parseAmount(QString::fromUtf8(text)); }

class MonthlyStore : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        staff(7, QStringLiteral("山田"), 0);
        master(7, 250000);
    }
    static MonthlyRow sample() {
        MonthlyRow r;
        r.syokuinId = 7;
        r.simei = QStringLiteral("山田　太郎");
        r.keisanTuki = 4;
        r.iryoHoken = r.nenkin = 1;
        r.syozoku = QStringLiteral("総務");
        r.fuyoSyaSu = 3;
        r.kintai[1] = dec("20.3");
        r.kintai[2] = dec("2.25");
        r.sikyu[1] = 1000;
        r.sikyu[2] = 2000;
        r.kojo[1] = 750;
        r.syotokuZei = 5130;
        r.sikyuGokei = 3000;
        r.kojoGokei = 5880;
        r.sasihiki = r.genkin = -2880;
        r.yukyuZan = dec("7.2");
        r.rodoHokenRyo = 750;
        r.bikou = QStringLiteral(" 遅刻あり ");
        r.honpo = 250000;
        r.koyoHoken = 1;
        return r;
    }
    QString nencho() { return kyuyo().scalar(QStringLiteral("SELECT [年調] FROM [年調] WHERE [職員ID] = 7")).toString(); }
};

}  // namespace

TEST_F(MonthlyStore, RoundTripUpdatesTheOneRowOfTheMonth) {
    MonthlyRow r = sample();
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    r.sikyu[1] = 9999;
    r.keisanKubun = -1;
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    EXPECT_EQ(monthlyRows(7), 1);

    const std::optional<MonthlyRow> back = LoadMonthlyRow(kyuyo(), 7, 4, 24);
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameAsStored(r, *back));
    EXPECT_EQ(back->kintai[1], dec("20.3"));
    EXPECT_EQ(back->kintai[2], dec("2.25"));
    EXPECT_EQ(back->sikyu[1], 9999);
    EXPECT_EQ(back->sasihiki, -2880);
    EXPECT_EQ(back->bikou, QStringLiteral(" 遅刻あり "));  // blanks kept as typed
    EXPECT_EQ(back->keisanKubun, -1);
    EXPECT_EQ(back->fuyoSyaSu, 3);
    // Columns stored as Null, and lines never written.
    EXPECT_TRUE(jet::isNull(monthly(7, 4, QStringLiteral("配属名"))));
    EXPECT_TRUE(jet::isNull(monthly(7, 4, QStringLiteral("俸給表コード"))));
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給3")).toInt(), 0);
    EXPECT_FALSE(LoadMonthlyRow(kyuyo(), 7, 5, 24));
}

TEST_F(MonthlyStore, LinesNotInUseKeepWhatWasStored) {
    MonthlyRow r = sample();
    r.sikyu[6] = 4444;
    r.kintai[6] = dec("3");
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    r.sikyu[6] = std::nullopt;
    r.kintai[6] = std::nullopt;
    r.bikou = std::nullopt;
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給6")).toInt(), 4444);
    EXPECT_EQ(monthly(7, 4, QStringLiteral("勤怠6")).toDouble(), 3.0);
    EXPECT_TRUE(jet::isNull(monthly(7, 4, QStringLiteral("備考"))));
}

TEST_F(MonthlyStore, FailedSaveWritesNothingAndSaysWhy) {
    kyuyo().execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [年調]) VALUES (7, '調整')"));
    MonthlyRow r = sample();
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    EXPECT_EQ(nencho(), QStringLiteral("未調整"));
    kyuyo().execute(QStringLiteral("UPDATE [年調] SET [年調] = '調整'"));

    // A 30-line row on a 24-line table: 支給25 is missing half way through the row.
    MonthlyRow wide = r;
    wide.simei = QStringLiteral("別名");
    for (int n = 25; n <= 30; ++n)
        wide.sikyu[n] = 1;
    const SaveOutcome o = SaveMonthlyRow(kyuyo(), wide);
    EXPECT_FALSE(o.written);
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(monthly(7, 4, QStringLiteral("氏名")).toString(), QStringLiteral("山田　太郎"));
    EXPECT_EQ(nencho(), QStringLiteral("調整"));

    wide.keisanTuki = 5;  // a new row that fails is not created at all
    EXPECT_FALSE(SaveMonthlyRow(kyuyo(), wide).written);
    EXPECT_EQ(monthlyRows(7), 1);
}

TEST_F(MonthlyStore, RowWithoutPayMasterIsStillFoundBySave) {
    MonthlyRow r = sample();
    r.syokuinId = 8;  // no pay master: the screen's reading does not see the row
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    EXPECT_FALSE(LoadMonthlyRow(kyuyo(), 8, 4, 24));
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    EXPECT_EQ(monthlyRows(8), 1);
    DeleteMonthlyRow(kyuyo(), 8, 4);
    EXPECT_EQ(monthlyRows(8), 0);
}

TEST(MonthlyRowCompare, OnlyWrittenColumnsCount) {
    MonthlyRow stored;
    stored.sikyu[1] = 1000;
    stored.sikyu[2] = 2000;
    stored.rodoHokenRyo = 30;
    struct Case {
        const char* what;
        std::function<void(MonthlyRow&)> change;
        bool same;
    };
    const Case cases[] = {
        {"unchanged", [](MonthlyRow&) {}, true},
        {"a line not in use", [](MonthlyRow& g) { g.sikyu[2] = std::nullopt; }, true},
        {"an amount", [](MonthlyRow& g) { g.sikyu[1] = 1001; }, false},
        {"no labour line", [](MonthlyRow& g) { g.rodoHokenRyo = std::nullopt; }, true},
        {"note", [](MonthlyRow& g) { g.bikou = QStringLiteral("a"); }, false},
        {"mode", [](MonthlyRow& g) { g.keisanKubun = 1; }, false},
        {"attendance", [](MonthlyRow& g) { g.kintai[4] = Currency::fromRaw(5000); }, false},
        {"balance", [](MonthlyRow& g) { g.yukyuZan = Currency::fromRaw(5000); }, false},
        {"dependants", [](MonthlyRow& g) { g.fuyoSyaSu = 1; }, false},
        {"salary scale", [](MonthlyRow& g) { g.hokyuhyoKyu = 3; }, false},
    };
    for (const Case& c : cases) {
        MonthlyRow g = stored;
        c.change(g);
        EXPECT_EQ(SameAsStored(g, stored), c.same) << c.what;
    }
}

// Attendance and day counts go into their DOUBLE columns as the double their decimal text reads
// as: neither a product by a ten-thousandth (3 × 0.0001 is no 0.0003) nor a sum of the parts.
TEST(MonthlyDecimalColumn, TheDoubleOfTheDecimalText) {
    struct Case {
        qint64 raw;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {3, "0.0003"},
        {1, "0.0001"},
        {-7, "-0.0007"},
        {1234567, "123.4567"},
        {-200000, "-20"},
        {15, "0.0015"},
        {(qint64(1) << 53) - 1, "900719925474.0991"},
        {qint64(1) << 53, "900719925474.0992"},
        {-((qint64(1) << 53) + 3), "-900719925474.0995"},
        {std::numeric_limits<qint64>::max(), "922337203685477.5807"},
    };
    for (const Case& c : cases) {
        const QVariant v = DecimalColumnValue(Currency::fromRaw(c.raw));
        ASSERT_EQ(v.typeId(), QMetaType::Double) << c.text;
        const double expected = QString::fromLatin1(c.text).toDouble();
        EXPECT_EQ(std::memcmp(&expected, v.constData(), sizeof expected), 0)
            << c.text << " gave " << v.toDouble() << ", not " << expected;
    }
}

// The row and its year-end mark killed at each commit point of the save, the data folder then
// opened again: the new pay is never stored under a year-end row still 調整.
TEST_F(MonthlyStore, KilledAtEachCommitTheRowAndItsMarkAgree) {
    kyuyo().execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [年調]) VALUES (7, '調整')"));
    MonthlyRow r = sample();
    ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r, false).written);
    const QString path = kyuyo().name();
    r.sikyu[1] = 4321;
    const int commits = pelkan::test::killAtEachCommit(
        [] {}, [&] {
            jet::Database own = jet::Database::open(path);
            SaveMonthlyRow(own, r);
        },
        [&](int k, bool) {
            SCOPED_TRACE(k);
            const bool newPay = monthly(7, 4, QStringLiteral("支給1")).toInt() == 4321;
            EXPECT_EQ(nencho(), newPay ? QStringLiteral("未調整") : QStringLiteral("調整"));
        });
    EXPECT_EQ(commits, 1);  // the row and the mark are one commit
}
