/*
 * Checks the helpers that load one employee's joined rows, count rows and find tables or list
 * entries. The open helpers answer true or false and leave their row in a recordset shared through
 * dbs(): RsSyokuin for staff, RsWork for pay and bonus. The tests then read or edit that
 * recordset, so a helper that works on the open record, as CountFuyo does, needs a successful open
 * before it. Each test starts from newly opened databases with the same seed rows.
 */
#include "common/Databases.h"
#include "common/NameList.h"
#include "common/RecordHelpers.h"
#include "support/DeliveredDatabases.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {

// The delivered databases with a few rows in the tables the helpers read; employee 1 is complete,
// employee 2 lacks his 本人区分 row, employee 3 has an empty 老人扶養.
class CommonRecordHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test::openSharedDatabases(dir.path(), 202104);
        Databases& d = dbs();
        run(d.DbSyokuin, {
            "INSERT INTO 基本情報 (職員ID, 名字, 名前, 所属名, 配属名, 生年月日, 勤務種別) "
            "VALUES (1, '山田', '太郎', '総務部', '本社', '1980/4/1', 2)",
            "INSERT INTO 基本情報 (職員ID, 名字, 名前, 所属名, 配属名, 生年月日, 勤務種別) "
            "VALUES (2, '鈴木', '花子', '営業部', '支店', '1990/10/10', 2)",
            "INSERT INTO 基本情報 (職員ID, 名字, 名前, 所属名, 配属名, 生年月日, 勤務種別) "
            "VALUES (3, '田中', '一郎', '営業部', '支店', '1975/1/31', 1)",
            "INSERT INTO 家族区分 (職員ID, 老人扶養, その他扶養者) VALUES (1, 2, 1)",
            "INSERT INTO 家族区分 (職員ID, 老人扶養, その他扶養者) VALUES (2, 0, 0)",
            "INSERT INTO 家族区分 (職員ID, その他扶養者) VALUES (3, 1)",
            "INSERT INTO 計算区分 (職員ID, 税金欄) VALUES (1, 1)",
            "INSERT INTO 計算区分 (職員ID, 税金欄) VALUES (2, 1)",
            "INSERT INTO 計算区分 (職員ID, 税金欄) VALUES (3, 2)",
            "INSERT INTO 本人区分 (職員ID, 障害者) VALUES (1, 1)",
            "INSERT INTO 本人区分 (職員ID, 障害者) VALUES (3, 0)",
        });
        // Only employee 1 has a 年調 row, so resetting the year-end state of employee 2 finds
        // nothing to change.
        run(d.DbKyuyo, {
            "INSERT INTO [給与（月次）] (職員ID, 計算月, 支給1) VALUES (1, 4, 250000)",
            "INSERT INTO [給与（月次）] (職員ID, 計算月, 支給1) VALUES (2, 4, 180000)",  // no pay master row
            "INSERT INTO 給与マスター (職員ID, 有給残日数) VALUES (1, 12.5)",
            "INSERT INTO 賞与 (職員ID, 計算月, 支給1) VALUES (1, 6, 400000)",
            "INSERT INTO 年調 (職員ID, 年調) VALUES (1, '調整済')",
        });
    }

    // Runs before the member dir is destroyed, so the databases are closed before their folder is
    // removed.
    void TearDown() override { test::closeSharedDatabases(); }

    // The statements are narrow literals, decoded as UTF-8 to keep the Japanese table and column
    // names intact.
    static void run(jet::Database& db, std::initializer_list<const char*> statements) {
        for (const char* s : statements)
            db.execute(QString::fromUtf8(s));
    }

    QTemporaryDir dir;
};

TEST_F(CommonRecordHelpers, OpenSyokuinRecordJoinsTheFourStaffTables) {
    Databases& d = dbs();
    ASSERT_TRUE(OpenSyokuinRecord(1));
    EXPECT_EQ(d.RsSyokuin.recordCount(), 1);
    EXPECT_EQ(d.RsSyokuin.value(QStringLiteral("名字")).toString(), QStringLiteral("山田"));
    EXPECT_EQ(d.RsSyokuin.value(QStringLiteral("税金欄")).toInt(), 1);
    EXPECT_EQ(d.RsSyokuin.value(QStringLiteral("障害者")).toInt(), 1);
    EXPECT_EQ(d.RsSyokuin.value(QStringLiteral("勤務種別")).toInt(), 2);
    // Takes no argument and reads the open staff record: 老人扶養 2 and その他扶養者 1 make 3.
    EXPECT_EQ(CountFuyo(), 3);

    // The screens edit the joined row in place; each base table gets its part.
    d.RsSyokuin.edit();
    // The three edited columns belong to 基本情報, 家族区分 and 計算区分, so one update has to reach three
    // tables.
    d.RsSyokuin.setValue(QStringLiteral("名字"), QStringLiteral("佐藤"));
    d.RsSyokuin.setValue(QStringLiteral("老人扶養"), 1);
    d.RsSyokuin.setValue(QStringLiteral("税金欄"), 2);
    d.RsSyokuin.update();
    EXPECT_EQ(d.DbSyokuin.scalar(QStringLiteral("SELECT 名字 FROM 基本情報 WHERE 職員ID = 1")).toString(),
              QStringLiteral("佐藤"));
    EXPECT_EQ(d.DbSyokuin.scalar(QStringLiteral("SELECT 老人扶養 FROM 家族区分 WHERE 職員ID = 1")).toInt(), 1);
    EXPECT_EQ(d.DbSyokuin.scalar(QStringLiteral("SELECT 税金欄 FROM 計算区分 WHERE 職員ID = 1")).toInt(), 2);
    // Another employee's row is read as well, to show that the update stayed within employee 1.
    EXPECT_EQ(d.DbSyokuin.scalar(QStringLiteral("SELECT 名字 FROM 基本情報 WHERE 職員ID = 3")).toString(),
              QStringLiteral("田中"));

    // A missing row in any one of the four tables, or no such employee: no record.
    EXPECT_FALSE(OpenSyokuinRecord(2));
    // The recordset has moved on to the empty result and no longer shows employee 1.
    EXPECT_TRUE(d.RsSyokuin.eof());
    EXPECT_FALSE(OpenSyokuinRecord(99));
}

// Employee 3 has a row in each of the four tables, so the open succeeds and the error can only
// come from the count.
TEST_F(CommonRecordHelpers, CountFuyoRefusesAnEmptyColumn) {
    ASSERT_TRUE(OpenSyokuinRecord(3));
    try {
        CountFuyo();
        FAIL() << "an empty 老人扶養 must not count as 0";
    } catch (const jet::JetError& e) {
        // The number is checked too, so a JetError with another cause does not pass.
        EXPECT_EQ(e.number(), 94);
    }
}

TEST_F(CommonRecordHelpers, OpenKyuyoRecord) {
    Databases& d = dbs();
    ASSERT_TRUE(OpenKyuyoRecord(1, 4));
    EXPECT_EQ(d.RsWork.value(QStringLiteral("支給1")).toInt(), 250000);
    // The month row has a 有給残日数 of its own; the pay master's is the last field.
    EXPECT_DOUBLE_EQ(d.RsWork.value(d.RsWork.fieldCount() - 1).toDouble(), 12.5);
    // The pay record is a join as well, yet an edit of 所属名 is written back to the month's row.
    d.RsWork.edit();
    d.RsWork.setValue(QStringLiteral("所属名"), QStringLiteral("営業部"));
    d.RsWork.update();
    EXPECT_EQ(d.DbKyuyo.scalar(QStringLiteral("SELECT 所属名 FROM [給与（月次）] WHERE 職員ID = 1")).toString(),
              QStringLiteral("営業部"));

    // No matching row answers false but leaves RsWork open at its end, unlike the engine failure
    // tested below.
    EXPECT_FALSE(OpenKyuyoRecord(1, 5));  // no row in that month
    EXPECT_TRUE(d.RsWork.isOpen());
    EXPECT_TRUE(d.RsWork.eof());
    EXPECT_FALSE(OpenKyuyoRecord(2, 4));  // no pay master row: inner join

    // A failure of the engine answers false and leaves no earlier row behind.
    ASSERT_TRUE(OpenKyuyoRecord(1, 4));
    // Without the pay master the join itself cannot run. The answer is false as for a missing row,
    // but RsWork is closed, so isOpen tells the two cases apart.
    d.DbKyuyo.execute(QStringLiteral("DROP TABLE 給与マスター"));
    EXPECT_FALSE(OpenKyuyoRecord(1, 4));
    EXPECT_FALSE(d.RsWork.isOpen());
}

TEST_F(CommonRecordHelpers, OpenSyoyoRecordAndSetNenchoMityosei) {
    Databases& d = dbs();
    ASSERT_TRUE(OpenSyoyoRecord(1, 6));
    EXPECT_EQ(d.RsWork.value(QStringLiteral("支給1")).toInt(), 400000);
    EXPECT_FALSE(OpenSyoyoRecord(1, 12));
    EXPECT_TRUE(d.RsWork.eof());

    SetNenchoMityosei(1);
    EXPECT_EQ(d.DbKyuyo.scalar(QStringLiteral("SELECT 年調 FROM 年調 WHERE 職員ID = 1")).toString(),
              QStringLiteral("未調整"));
    SetNenchoMityosei(2);  // no year-end row: nothing written
    // The count stays at 1: the helper changes an existing row and does not insert one for
    // employee 2.
    EXPECT_EQ(CountRows(d.DbKyuyo, QStringLiteral("年調")), 1);
}

// Entries are found by the id kept under Qt::UserRole, not by their text. Id 5 occurs at 0 and 2,
// and 0 is returned; an unknown id or a null list gives -1.
TEST_F(CommonRecordHelpers, FindNameListIndexTakesTheFirstEntry) {
    QListWidget nameList;
    for (const auto& [name, id] : {std::pair{"山田", 5}, {"鈴木", 7}, {"山田(重複)", 5}}) {
        // Constructed with the list as parent, the item is appended to it and owned by it, so
        // nothing here deletes it.
        auto* item = new QListWidgetItem(QString::fromUtf8(name), &nameList);
        item->setData(Qt::UserRole, id);
    }
    EXPECT_EQ(FindNameListIndex(5, &nameList), 0);
    EXPECT_EQ(FindNameListIndex(7, &nameList), 1);
    EXPECT_EQ(FindNameListIndex(9, &nameList), -1);
    EXPECT_EQ(FindNameListIndex(5, nullptr), -1);
}

TEST_F(CommonRecordHelpers, CountsAndTableTests) {
    Databases& d = dbs();
    // CountRecords takes only a table name and finds this one in DbKyuyo, while CountRows is told
    // which database to use.
    EXPECT_EQ(CountRecords(QStringLiteral("給与（月次）")), 2);
    EXPECT_EQ(CountRows(d.DbSyokuin, QStringLiteral("基本情報")), 3);
    EXPECT_EQ(CountRows(d.DbSyokuin, QStringLiteral("基本情報"), QStringLiteral("職員ID"), 2), 1);
    EXPECT_EQ(CountRows(d.DbSyokuin, QStringLiteral("基本情報"), QStringLiteral("職員ID"), 42), 0);
    // The value is compared as plain text. Were it read as part of the statement, its OR would
    // match rows; no department bears this name, so the count is 0.
    EXPECT_EQ(CountRows(d.DbSyokuin, QStringLiteral("基本情報"), QStringLiteral("所属名"),
                        QStringLiteral("営業部' OR '1'='1")),
              0);
    // 給与マスター is in the pay database, not in this one. A missing table throws instead of counting
    // as 0.
    EXPECT_THROW(CountRows(d.DbSyokuin, QStringLiteral("給与マスター")), jet::JetError);
    // A closing bracket within the name does not end the name early; the call throws and counts
    // nothing.
    EXPECT_THROW(CountRows(d.DbSyokuin, QStringLiteral("基本情報] WHERE 1=1 --")), jet::JetError);

    // Table names must match exactly: half-width kana or a lower-case t is another name. SQLite's
    // own catalogue table is not reported either.
    EXPECT_TRUE(ExistDaoTable(QStringLiteral("給与マスター")));
    EXPECT_FALSE(ExistDaoTable(QStringLiteral("給与ﾏｽﾀｰ")));
    EXPECT_TRUE(ExistDaoTable(QStringLiteral("T_賞与計算")));
    EXPECT_FALSE(ExistDaoTable(QStringLiteral("t_賞与計算")));
    EXPECT_FALSE(ExistDaoTable(QStringLiteral("sqlite_master")));
}

TEST_F(CommonRecordHelpers, CountRecordsOverflowsBeyond32767) {
    // Tables of the test's own: no delivered table holds that many rows.
    jet::Database& db = dbs().DbKyuyo;
    // Ten digits joined with themselves five times give the numbers 0 to 99999. The condition
    // keeps 0 to 32766, which is 32,767 rows, the largest count that still fits.
    db.execute(QStringLiteral("CREATE TABLE 数字 (d LONG)"));
    for (int i = 0; i < 10; ++i)
        db.execute(QStringLiteral("INSERT INTO 数字 VALUES (?)"), {i});
    db.execute(QStringLiteral("CREATE TABLE 多数 (n LONG)"));
    db.execute(QStringLiteral(
        "INSERT INTO 多数 (n) SELECT a.d * 10000 + b.d * 1000 + c.d * 100 + e.d * 10 + f.d "
        "FROM 数字 AS a, 数字 AS b, 数字 AS c, 数字 AS e, 数字 AS f "
        "WHERE a.d * 10000 + b.d * 1000 + c.d * 100 + e.d * 10 + f.d < 32767"));
    EXPECT_EQ(CountRecords(QStringLiteral("多数")), 32767);
    // One more row makes 32,768, and the count must raise an overflow, not wrap to a negative
    // number.
    db.execute(QStringLiteral("INSERT INTO 多数 VALUES (32767)"));
    try {
        CountRecords(QStringLiteral("多数"));
        FAIL() << "32,768 rows do not fit the count";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.number(), jet::ErrOverflow);
    }
}

}  // namespace
