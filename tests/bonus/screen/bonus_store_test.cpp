// The bonus rows of 賞与: a save and load round trip, the update of an existing row, the
// previous month's taxable pay and the setting of a bonus period over six months.
#include "bonus/BonusStore.h"
#include "bonus_db_fixture.h"
#include "support/DeliveredDatabases.h"

#include <QDir>
#include <QFile>

namespace pelkan::test {
namespace {

using namespace bonus;

class BonusStore : public BonusDb {};

BonusRow sampleRow() {
    BonusRow r;
    r.syokuinId = 7;
    r.simei = QStringLiteral("山田　太郎");
    r.keisanTuki = 7;
    r.santei = *monthly::parseAmount(QStringLiteral("2.345"));
    r.kyuyoKeisan = 1;
    r.iryoHoken = 1;
    r.nenkin = 1;
    r.kaigoHoken = 1;
    r.kinmuSyubetu = 2;
    r.syozoku = QStringLiteral("総務");
    r.keisanKubun = 2;
    r.fuyoSyaSu = 3;
    r.sikyu[1] = 750000;
    r.sikyu[10] = 750000;
    r.kojo[1] = 36900;
    r.kojo[20] = 135003;
    r.syotokuZei = 26228;
    r.syakaiHokenKei = 107775;
    r.kazeiTaisyo = 642225;
    r.sikyuGokei = 750000;
    r.kojoGokei = 135003;
    r.sasihiki = 614997;
    r.furikomi = 997;
    r.genkin = 614000;
    r.rodoHokenRyo = 2250;
    r.kaigoHokenRyo = 6750;
    r.bikou = QStringLiteral("夏季賞与");
    r.honpo = 300000;
    r.koyoHoken = 2;
    return r;
}

void expectSame(const BonusRow& a, const BonusRow& b) {
    EXPECT_EQ(a.syokuinId, b.syokuinId);
    EXPECT_EQ(a.simei, b.simei);
    EXPECT_EQ(a.keisanTuki, b.keisanTuki);
    EXPECT_EQ(a.santei, b.santei);
    EXPECT_EQ(a.kyuyoKeisan, b.kyuyoKeisan);
    EXPECT_EQ(a.iryoHoken, b.iryoHoken);
    EXPECT_EQ(a.nenkin, b.nenkin);
    EXPECT_EQ(a.kaigoHoken, b.kaigoHoken);
    EXPECT_EQ(a.kinmuSyubetu, b.kinmuSyubetu);
    EXPECT_EQ(a.syozoku, b.syozoku);
    EXPECT_EQ(a.haizoku, b.haizoku);
    EXPECT_EQ(a.keisanKubun, b.keisanKubun);
    EXPECT_EQ(a.fuyoSyaSu, b.fuyoSyaSu);
    for (int n = 1; n <= kLines; ++n) {
        EXPECT_EQ(a.sikyu[n].value_or(0), b.sikyu[n].value_or(0)) << "支給" << n;
        EXPECT_EQ(a.kojo[n].value_or(0), b.kojo[n].value_or(0)) << "控除" << n;
    }
    EXPECT_EQ(a.syotokuZei, b.syotokuZei);
    EXPECT_EQ(a.syakaiHokenKei, b.syakaiHokenKei);
    EXPECT_EQ(a.kazeiTaisyo, b.kazeiTaisyo);
    EXPECT_EQ(a.sikyuGokei, b.sikyuGokei);
    EXPECT_EQ(a.kojoGokei, b.kojoGokei);
    EXPECT_EQ(a.sasihiki, b.sasihiki);
    EXPECT_EQ(a.furikomi, b.furikomi);
    EXPECT_EQ(a.genkin, b.genkin);
    EXPECT_EQ(a.rodoHokenRyo, b.rodoHokenRyo);
    EXPECT_EQ(a.kaigoHokenRyo, b.kaigoHokenRyo);
    EXPECT_EQ(a.bikou, b.bikou);
    EXPECT_EQ(a.honpo, b.honpo);
    EXPECT_EQ(a.koyoHoken, b.koyoHoken);
}

TEST_F(BonusStore, SaveAndLoadRoundTrip) {
    kyuyo().execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [年調]) VALUES (7, '調整')"));
    const BonusRow r = sampleRow();
    const SaveOutcome o = SaveBonusRow(kyuyo(), r);
    ASSERT_TRUE(o.written) << o.error.toStdString();
    const std::optional<BonusRow> back = LoadBonusRow(kyuyo(), 7, 7);
    ASSERT_TRUE(back);
    expectSame(r, *back);
    EXPECT_EQ(bonus(7, QStringLiteral("配属名")), QVariant());  // an empty name is stored as Null
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT [年調] FROM [年調] WHERE [職員ID] = 7")).toString(),
              QStringLiteral("未調整"));

    // Saved again: the same row is updated, never a second one added.
    BonusRow changed = r;
    changed.sikyu[1] = 800000;
    changed.bikou.reset();
    ASSERT_TRUE(SaveBonusRow(kyuyo(), changed).written);
    EXPECT_EQ(bonusRows(), 1);
    expectSame(changed, *LoadBonusRow(kyuyo(), 7, 7));
    EXPECT_FALSE(LoadBonusRow(kyuyo(), 7, 12));

    DeleteBonusRow(kyuyo(), 7, 7);
    EXPECT_EQ(bonusRows(), 0);
}

TEST_F(BonusStore, AConfirmedMarkReadsAsConfirmed) {
    kyuyo().execute(QStringLiteral("INSERT INTO [賞与] ([職員ID], [計算月], [計算区分]) VALUES (7, 7, -1)"));
    EXPECT_TRUE(LoadBonusRow(kyuyo(), 7, 7)->confirmed());
}

TEST_F(BonusStore, PreviousMonthsTaxablePay) {
    EXPECT_EQ(LoadPrevKazei(kyuyo(), 7, 7), 280000);
    EXPECT_EQ(LoadPrevKazei(kyuyo(), 7, 8), std::nullopt);  // no July row
    monthlyKazei(7, 12, 300000);
    EXPECT_EQ(LoadPrevKazei(kyuyo(), 7, 1), std::nullopt);  // December belongs to last year's data
}

// A January bonus reads December of the year before where that year's data now is: this data
// before the yearly close, the archive the close left after it; a month after January reads
// this data only.
TEST_F(BonusStore, JanuaryReadsDecemberOfTheYearBefore) {
    enum class Archive { None, Empty, WithDecember, Broken };
    const struct {
        const char* what;
        int month;
        std::optional<int> decemberHere;
        Archive archive;
        std::optional<qint64> kazei;
        PrevKazeiFrom from;
    } cases[] = {
        {"no archive of last year", 1, std::nullopt, Archive::None, std::nullopt, PrevKazeiFrom::ArchiveMissing},
        {"before the close", 1, 300000, Archive::None, 300000, PrevKazeiFrom::ThisData},
        {"after the close", 1, std::nullopt, Archive::WithDecember, 310000, PrevKazeiFrom::YearArchive},
        {"this data first", 1, 300000, Archive::WithDecember, 300000, PrevKazeiFrom::ThisData},
        {"no December row in the archive", 1, std::nullopt, Archive::Empty, std::nullopt, PrevKazeiFrom::None},
        {"an archive that cannot be read", 1, std::nullopt, Archive::Broken, std::nullopt, PrevKazeiFrom::ArchiveUnreadable},
        {"July reads June here", 7, std::nullopt, Archive::WithDecember, 280000, PrevKazeiFrom::ThisData},
    };
    int n = 0;
    for (const auto& c : cases) {
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）] WHERE [計算月] = 12"));
        if (c.decemberHere)
            monthlyKazei(7, 12, *c.decemberHere);
        const QString data = dir.filePath(QStringLiteral("data%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/ 2025")));
        if (c.archive != Archive::None) {
            DeliveredDatabases a = openDeliveredDatabases(data + QStringLiteral("/ 2025"), 202512);
            if (c.archive == Archive::WithDecember)
                a.kyuyo.execute(QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [計算月], [課税対象額]) VALUES (7, 12, 310000)"));
            a.close();
            if (c.archive == Archive::Broken) {
                QFile f(data + QStringLiteral("/ 2025/pelkan.mdb"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("not a database");
            }
        }
        const PrevKazei p = LoadPrevMonthKazei(kyuyo(), data, 7, c.month == 1 ? 2026 : 2025, c.month);
        EXPECT_EQ(p.kazei, c.kazei) << c.what;
        EXPECT_EQ(int(p.from), int(c.from)) << c.what;
    }
}

TEST_F(BonusStore, PeriodOverSixMonthsIsKeptForItsBonusMonth) {
    EXPECT_FALSE(LoadOverSixMonths(kyuyo(), 202107));
    QString why;
    ASSERT_TRUE(SaveOverSixMonths(kyuyo(), 202107, true, &why)) << why.toStdString();
    EXPECT_TRUE(LoadOverSixMonths(kyuyo(), 202107));
    EXPECT_FALSE(LoadOverSixMonths(kyuyo(), 202112));
    ASSERT_TRUE(SaveOverSixMonths(kyuyo(), 202107, false, &why));
    EXPECT_FALSE(LoadOverSixMonths(kyuyo(), 202107));
}

}  // namespace
}  // namespace pelkan::test
