#include "items/ModuleMeisai.h"
#include "items_fixture.h"

#include "common/RecordHelpers.h"
#include "common/SchemaHelpers.h"

using namespace pelkan;
using namespace pelkan::items;
using namespace pelkan::test;

namespace {

QVariantList line(int n) {
    const Rows r = readAll(QStringLiteral("SELECT * FROM [給与明細テーブル] WHERE [明細項目] = %1").arg(n));
    return r.isEmpty() ? QVariantList() : r.first();
}
QVariant lineValue(int n, const char* column) {
    return dbs().DbKyuyo.scalar(QStringLiteral("SELECT [%1] FROM [給与明細テーブル] WHERE [明細項目] = ?").arg(QString::fromUtf8(column)), {n});
}
QVariant itemValue(int n, const char* column) {
    return dbs().DbKyuyo.scalar(QStringLiteral("SELECT [%1] FROM [給与登録テーブル] WHERE [給与登録項目番号] = ?").arg(QString::fromUtf8(column)), {n});
}
QVariant bonusKeisan(int n) {
    return dbs().DbKyuyo.scalar(QStringLiteral("SELECT [計算区分] FROM [賞与明細テーブル] WHERE [明細項目] = ?"), {n});
}
bool allNull(const QVariantList& row) {
    for (int c = 1; c < row.size(); ++c)
        if (!jet::isNull(row[c]))
            return false;
    return true;
}

struct Snapshot {
    Rows items, lines, bonus;
    bool hasSikyu25;
    static Snapshot take() {
        return {table(QStringLiteral("給与登録テーブル"), QStringLiteral("給与登録項目番号")),
                table(QStringLiteral("給与明細テーブル"), QStringLiteral("明細項目")),
                table(QStringLiteral("賞与明細テーブル"), QStringLiteral("明細項目")),
                ExistColumn(dbs().DbKyuyo, QStringLiteral("給与（月次）"), QStringLiteral("支給25"))};
    }
    bool operator==(const Snapshot&) const = default;
};

class ModuleMeisai : public ItemsDb {};

TEST_F(ModuleMeisai, SwitchTo30RenumbersItemsLinesAndBonusReferences) {
    dbs().DbKyuyo.execute(QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [計算月], [支給20], [控除1]) VALUES (1, 4, 1234, 567)"));
    QString why;
    ASSERT_TRUE(BackupMeisai24(&why)) << why.toStdString();
    ASSERT_TRUE(ExpandMeisai30(&why)) << why.toStdString();

    EXPECT_EQ(CountRows(dbs().DbKyuyo, QStringLiteral("給与登録テーブル")), 52);
    EXPECT_EQ(itemValue(27, "給与登録項目名").toString(), QStringLiteral("項目21"));
    EXPECT_EQ(itemValue(46, "給与登録項目名").toString(), QStringLiteral("項目40"));
    EXPECT_EQ(itemValue(30, "計算式").toString(), QStringLiteral("K1*24"));
    EXPECT_EQ(itemValue(20, "給与登録項目名").toString(), QStringLiteral("項目20"));
    for (int n : {21, 26, 47, 52}) {
        EXPECT_TRUE(itemValue(n, "給与登録項目名").isNull()) << n;
        EXPECT_TRUE(itemValue(n, "入力区分").isNull()) << n;
    }

    EXPECT_EQ(CountRows(dbs().DbKyuyo, QStringLiteral("給与明細テーブル")), 60);
    EXPECT_EQ(lineValue(23, "計算区分").toInt(), 90);  // lines 1-23 stay
    EXPECT_EQ(lineValue(30, "印刷明細項目名").toString(), QStringLiteral("明細24"));
    EXPECT_EQ(lineValue(30, "計算区分").toInt(), 15);  // a pay item keeps its number
    EXPECT_EQ(lineValue(31, "印刷明細項目名").toString(), QStringLiteral("明細25"));
    EXPECT_EQ(lineValue(31, "計算区分").toInt(), 27);
    EXPECT_TRUE(lineValue(36, "表示明細項目名").isNull());  // line 30 had a blank caption
    EXPECT_EQ(lineValue(60, "印刷明細項目名").toString(), QStringLiteral("明細48"));
    EXPECT_EQ(lineValue(60, "計算区分").toInt(), 93);
    for (int n = 24; n <= 29; ++n)
        EXPECT_TRUE(allNull(line(n))) << n;
    for (int n = 54; n <= 59; ++n) {
        EXPECT_TRUE(lineValue(n, "印刷明細項目名").isNull()) << n;
        EXPECT_EQ(lineValue(n, "計算区分").toInt(), 0) << n;
    }

    EXPECT_EQ(bonusKeisan(40).toInt(), 46);
    EXPECT_EQ(bonusKeisan(21).toInt(), 27);
    EXPECT_EQ(bonusKeisan(20).toInt(), 20);

    for (const char* c : {"支給25", "支給30", "控除30"})
        EXPECT_TRUE(ExistColumn(dbs().DbKyuyo, QStringLiteral("給与（月次）"), QString::fromUtf8(c))) << c;
    for (const char* c : {"単価金額21", "単価金額26", "控除金額26"})
        EXPECT_TRUE(ExistColumn(dbs().DbKyuyo, QStringLiteral("給与マスター"), QString::fromUtf8(c))) << c;
    // No amount moves.
    EXPECT_EQ(dbs().DbKyuyo.scalar(QStringLiteral("SELECT [支給20] FROM [給与（月次）]")).toInt(), 1234);
    EXPECT_TRUE(dbs().DbKyuyo.scalar(QStringLiteral("SELECT [支給30] FROM [給与（月次）]")).isNull());
}

TEST_F(ModuleMeisai, SwitchBackRestoresTheFirstBackup) {
    const Snapshot before = Snapshot::take();
    ASSERT_TRUE(BackupMeisai24());
    ASSERT_TRUE(ExpandMeisai30());
    QString why;
    ASSERT_TRUE(RevertMeisai24(&why)) << why.toStdString();
    Snapshot after = Snapshot::take();
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_EQ(after.bonus, before.bonus);
    EXPECT_TRUE(after.hasSikyu25);  // added columns stay

    // A changed 24-item layout is not backed up again: the first one comes back.
    dbs().DbKyuyo.execute(QStringLiteral("UPDATE [給与明細テーブル] SET [印刷明細項目名] = '変更' WHERE [明細項目] = 1"));
    ASSERT_TRUE(BackupMeisai24());
    ASSERT_TRUE(ExpandMeisai30());
    ASSERT_TRUE(RevertMeisai24());
    EXPECT_EQ(lineValue(1, "印刷明細項目名").toString(), QStringLiteral("明細1"));
}

TEST_F(ModuleMeisai, NothingToDoChangesNothing) {
    // 30 items already: only the count columns decide.
    dbs().DbKyuyo.appendField(QStringLiteral("事業所データ"), field(QStringLiteral("明細24"), jet::FieldType::Boolean));
    dbs().DbKyuyo.appendField(QStringLiteral("事業所データ"), field(QStringLiteral("明細数"), jet::FieldType::Integer));
    dbs().DbKyuyo.execute(QStringLiteral("UPDATE [事業所データ] SET [明細24] = False, [明細数] = 30"));
    const Snapshot before = Snapshot::take();
    QString why = QStringLiteral("x");
    EXPECT_FALSE(ExpandMeisai30(&why));
    EXPECT_TRUE(why.isEmpty());
    EXPECT_EQ(Snapshot::take(), before);
}

TEST_F(ModuleMeisai, NoSettingsRowAddsOnlyTheCountColumn) {
    dbs().DbKyuyo.execute(QStringLiteral("DELETE FROM [事業所データ]"));
    const Snapshot before = Snapshot::take();
    EXPECT_FALSE(ExpandMeisai30());
    EXPECT_EQ(Snapshot::take(), before);
    EXPECT_TRUE(ExistColumn(dbs().DbKyuyo, QStringLiteral("事業所データ"), QStringLiteral("明細数")));
}

TEST_F(ModuleMeisai, FailureHalfWayLeavesEverythingAsBefore) {
    ASSERT_TRUE(BackupMeisai24());
    const Snapshot before = Snapshot::take();
    // Items and lines are moved by then; the bonus step fails.
    failOn("CREATE TRIGGER fail_bonus BEFORE UPDATE ON \"賞与明細テーブル\" BEGIN SELECT RAISE(ABORT, 'ディスクがいっぱいです'); END;");
    QString why;
    EXPECT_FALSE(ExpandMeisai30(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Snapshot::take(), before);
    EXPECT_FALSE(dbs().DbKyuyo.inTransaction());
}

TEST_F(ModuleMeisai, FailedRevertLeavesThirtyItems) {
    ASSERT_TRUE(BackupMeisai24());
    ASSERT_TRUE(ExpandMeisai30());
    const Snapshot before = Snapshot::take();
    failOn("CREATE TRIGGER fail_items BEFORE INSERT ON \"給与登録テーブル\" BEGIN SELECT RAISE(ABORT, 'x'); END;");
    QString why;
    EXPECT_FALSE(RevertMeisai24(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Snapshot::take(), before);
}

TEST_F(ModuleMeisai, RevertRefusesAnIncompleteBackup) {
    EXPECT_FALSE(RevertMeisai24());  // no backup at all
    ASSERT_TRUE(BackupMeisai24());
    ASSERT_TRUE(ExpandMeisai30());
    dbs().DbKyuyo.execute(QStringLiteral("DELETE FROM [24給与明細テーブル] WHERE [明細項目] = 48"));
    const Snapshot before = Snapshot::take();
    EXPECT_FALSE(RevertMeisai24());
    EXPECT_EQ(Snapshot::take(), before);
}

TEST_F(ModuleMeisai, SwitchWritesTheCountOnlyWithTheLayout) {
    QString why;
    ASSERT_TRUE(SwitchMeisaiCount(30, &why)) << why.toStdString();
    EXPECT_EQ(GetMeisaiCount(), 30);
    ASSERT_TRUE(SwitchMeisaiCount(24, &why)) << why.toStdString();
    EXPECT_EQ(GetMeisaiCount(), 24);
    EXPECT_EQ(CountRows(dbs().DbKyuyo, QStringLiteral("給与明細テーブル")), 48);

    failOn("CREATE TRIGGER fail_count BEFORE UPDATE ON \"事業所データ\" BEGIN SELECT RAISE(ABORT, 'x'); END;");
    const Snapshot before = Snapshot::take();
    EXPECT_FALSE(SwitchMeisaiCount(30, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Snapshot::take(), before);
    EXPECT_EQ(GetMeisaiCount(), 24);
}

TEST(ExpandMeisai24Condition, OnlyTwentyItemsOfASpec200Installation) {
    struct Case { int siyou; bool flag; int count; bool moves; };
    for (const Case& c : {Case{200, false, 20, true}, Case{199, false, 20, false}, Case{200, true, 20, false},
                          Case{200, false, 24, false}, Case{300, false, 30, false}})
        EXPECT_EQ(NeedsExpandMeisai24(c.siyou, c.flag, c.count), c.moves) << c.siyou << c.flag << c.count;
}

class ExpandMeisai24Test : public ItemsDb, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ItemsDb::SetUp();
        // A 20-item layout in 40 rows; with_count: both count columns, 明細数 holding 20.
        dbs().DbKyuyo.execute(QStringLiteral("DELETE FROM [給与明細テーブル] WHERE [明細項目] > 40"));
        if (GetParam()) {
            dbs().DbKyuyo.appendField(QStringLiteral("事業所データ"), field(QStringLiteral("明細24"), jet::FieldType::Boolean));
            dbs().DbKyuyo.appendField(QStringLiteral("事業所データ"), field(QStringLiteral("明細数"), jet::FieldType::Integer));
            dbs().DbKyuyo.execute(QStringLiteral("UPDATE [事業所データ] SET [明細24] = False, [明細数] = 20"));
        }
    }
    // What the layout editor's load does.
    void openEditor() {
        if (NeedsExpandMeisai24(200, sharedSettings().Meisai24Flag, GetMeisaiCount())) {
            QString why;
            EXPECT_TRUE(ExpandMeisai24(&why)) << why.toStdString();
        }
    }
};

TEST_P(ExpandMeisai24Test, MovesDeductionLinesOnceAndLosesNone) {
    ASSERT_EQ(GetMeisaiCount(), 20);
    const Rows before = table(QStringLiteral("給与明細テーブル"), QStringLiteral("明細項目"));
    const Rows bonus = table(QStringLiteral("賞与明細テーブル"), QStringLiteral("明細項目"));
    openEditor();
    openEditor();  // the second opening moves nothing
    const Rows after = table(QStringLiteral("給与明細テーブル"), QStringLiteral("明細項目"));
    ASSERT_EQ(after.size(), 48);
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(after[n - 1], before[n - 1]) << n;
    for (int n = 21; n <= 24; ++n)
        EXPECT_TRUE(allNull(after[n - 1])) << n;
    for (int n = 25; n <= 44; ++n) {
        QVariantList expected = before[n - 5];
        expected[0] = n;
        EXPECT_EQ(after[n - 1], expected) << n;
    }
    for (int n = 45; n <= 48; ++n)
        EXPECT_TRUE(allNull(after[n - 1])) << n;
    EXPECT_EQ(table(QStringLiteral("賞与明細テーブル"), QStringLiteral("明細項目")), bonus);
    EXPECT_TRUE(sharedSettings().Meisai24Flag);
    EXPECT_NE(dbs().DbKyuyo.scalar(QStringLiteral("SELECT [明細24] FROM [事業所データ]")).toInt(), 0);
}

TEST_P(ExpandMeisai24Test, FailureMovesNothingAndDoesNotMark) {
    const Rows before = table(QStringLiteral("給与明細テーブル"), QStringLiteral("明細項目"));
    failOn("CREATE TRIGGER fail_30 BEFORE UPDATE ON \"給与明細テーブル\" WHEN NEW.\"明細項目\" = 30 "
           "BEGIN SELECT RAISE(ABORT, 'x'); END;");
    QString why;
    EXPECT_FALSE(ExpandMeisai24(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(table(QStringLiteral("給与明細テーブル"), QStringLiteral("明細項目")), before);
    EXPECT_FALSE(sharedSettings().Meisai24Flag);
    EXPECT_EQ(GetMeisaiCount(), 20);
}

INSTANTIATE_TEST_SUITE_P(CountColumns, ExpandMeisai24Test, ::testing::Bool());

}  // namespace
