// Every write, sync and rename of the closes' copies fails in turn (the disk is full, a sync
// reports an error): the close then says so, naming the file and its folder, and no row is
// locked or deleted before its copies are whole on the disk; or the close is done with every
// copy whole. A clerk in the middle of a save meanwhile is neither torn into a copy nor taken
// for a dead writer.
#include "app/Close.h"
#include "app/DataSwitch.h"
#include "close_fixture.h"
#include "platform/db/FileCopy.h"
#include "platform/db/Native.h"
#include "platform/shell/Paths.h"
#include "support/DeadWriter.h"
#include "support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

using namespace pelkan;
using namespace pelkan::app;
using close_test::insert;
using test::FileFaults;

namespace {

const QStringList kCopies = {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The generation mark a copy carries in each of its databases' one row, or what is wrong with it.
QString generationOf(const QString& path, const QString& table, const QString& column) {
    if (!QFileInfo::exists(path)) return "<missing>";
    const QString whole = test::integrityOf(path);
    if (whole != "ok 0") return whole;
    jet::Database db = jet::Database::open(path, true);
    const QString g = db.scalar("SELECT [" + column + "] FROM [" + table + "]").toString();
    jet::closeForGood(db);
    return g;
}

struct CloseFaults : close_test::CloseFixture {
    void SetUp() override {
        CloseFixture::SetUp();
        insert(dbs().DbKihon, "所属マスター", {{"所属ID", 1}, {"所属名", "x"}});
        insert(syokuin(), "基本情報", {{"職員ID", 1}, {"名字", "x"}});
    }
    // The generation the three databases carry, one mark each.
    void mark(const QString& generation) {
        kyuyo().execute("UPDATE [事業所データ] SET [電話番号] = ?", {generation});
        dbs().DbKihon.execute("UPDATE [所属マスター] SET [所属名] = ?", {generation});
        syokuin().execute("UPDATE [基本情報] SET [名字] = ?", {generation});
    }
    QStringList generations(const QString& sub, const QStringList& names = kCopies) {
        return {generationOf(folder + sub + names[0], "事業所データ", "電話番号"),
                generationOf(folder + sub + names[1], "基本情報", "名字"),
                generationOf(folder + sub + names[2], "所属マスター", "所属名")};
    }
    QStringList leftParts(const QString& sub) { return QDir(folder + sub).entryList({"*.part", "*-lock"}, QDir::Files | QDir::Hidden); }
};

struct MonthlyCloseFaults : CloseFaults {
    void SetUp() override {
        CloseFaults::SetUp();
        kyuyo().execute("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 5");
        for (int id : {1, 2}) {
            insert(kyuyo(), "給与マスター", {{"職員ID", id}, {"有給残日数", 20}});
            insert(kyuyo(), "給与（月次）", {{"職員ID", id}, {"計算月", 10}, {"計算区分", 0}, {"勤怠5", 1}, {"有給残日数", 19}});
        }
    }
    // October open again, marked with the generation.
    void october(const QString& generation) {
        at(2023, 10);
        kyuyo().execute("UPDATE [給与（月次）] SET [計算区分] = 0");
        mark(generation);
        shown.clear();
    }
    int lockedRows() { return value("SELECT Count(*) FROM [給与（月次）] WHERE [計算区分] = True").toInt(); }
};

TEST_F(MonthlyCloseFaults, EachFailedStepOfTheCopiesIsToldAndNothingIsLockedBeforeTheCopiesAreWhole) {
    october("old");
    GetujiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    ASSERT_EQ(generations("BackUp/"), QStringList({"old", "old", "old"}));
    QMap<QString, QByteArray> old;
    for (const QString& n : kCopies) old[n] = bytesOf(folder + "BackUp/" + n);

    QList<FileFaults::Step> steps;
    {
        FileFaults dry;
        october("new");
        GetujiKousin(*menu);
        ASSERT_EQ(shown, QStringList());
        steps = dry.seen;
        EXPECT_GE(dry.count(shell::FileStep::Write), 3);
        EXPECT_GE(dry.count(shell::FileStep::Sync), 4);  // each copy and the folder
        EXPECT_EQ(dry.count(shell::FileStep::Rename), 3);
    }
    EXPECT_EQ(generations("BackUp/"), QStringList({"new", "new", "new"}));
    int firstRename = -1, lastRename = -1;
    for (int i = 0; i < steps.size(); ++i)
        if (steps[i].kind == shell::FileStep::Rename) {
            if (firstRename < 0) firstRename = i;
            lastRename = i;
        }
    ASSERT_EQ(steps.size(), lastRename + 2);  // the folder's sync comes last

    for (int k = 0; k < steps.size(); ++k) {
        for (const QString& n : kCopies) {
            QFile::remove(folder + "BackUp/" + n);
            QFile f(folder + "BackUp/" + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old[n]);
        }
        october("new");
        FileFaults faults(k);
        SCOPED_TRACE(FileFaults::describe(steps[k]));
        GetujiKousin(*menu);
        ASSERT_EQ(shown.size(), 1);
        const QString& told = shown[0];
        EXPECT_TRUE(told.contains(QFileInfo(steps[k].path).fileName())) << told.toStdString();
        EXPECT_TRUE(told.contains(folder + "BackUp")) << told.toStdString();
        if (k < firstRename) {
            // Nothing of the close is committed, and the last month's copies stand.
            EXPECT_TRUE(told.startsWith("月次更新に失敗しました。データは更新前の状態のままです。")) << told.toStdString();
            EXPECT_EQ(lockedRows(), 0);
            EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 10);
            EXPECT_EQ(sharedSettings().GenzaiGetu, 10);
            for (const QString& n : kCopies) EXPECT_EQ(bytesOf(folder + "BackUp/" + n), old[n]) << n.toStdString();
        } else if (k > lastRename) {
            // Only the folder's entry may be missing from the disk: the close says the copies
            // are in place, and they are.
            EXPECT_TRUE(told.startsWith(kMsgMonthlyCopiesUnsynced.arg(folder + "BackUp/"))) << told.toStdString();
            EXPECT_EQ(lockedRows(), 2);
            EXPECT_EQ(generations("BackUp/"), QStringList({"new", "new", "new"}));
        } else {
            // The close is done; each copy is whole, the new one or the last month's.
            EXPECT_TRUE(told.startsWith("月次更新は終了しましたが")) << told.toStdString();
            EXPECT_EQ(lockedRows(), 2);
            EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 11);
            for (const QString& g : generations("BackUp/")) EXPECT_TRUE(g == "old" || g == "new") << g.toStdString();
        }
        EXPECT_EQ(leftParts("BackUp/"), QStringList());
        EXPECT_FALSE(kyuyo().inTransaction());
        EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
    }
}

// Another clerk is in the middle of a save into the staff data while the month is closed: the
// copy holds what that clerk had saved before, whole, and the close goes through.
TEST_F(MonthlyCloseFaults, AClerkInTheMiddleOfASaveIsNeitherCopiedHalfNorTakenForADeadWriter) {
    october("saved");
    jet::Database other = jet::Database::open(folder + "syokuin.mdb");
    jet::executeNative(other, "BEGIN IMMEDIATE");
    jet::executeNative(other, "UPDATE [基本情報] SET [名字] = 'half'");
    ASSERT_TRUE(QFileInfo::exists(folder + "syokuin.mdb-journal"));
    GetujiKousin(*menu);
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(lockedRows(), 2);
    EXPECT_EQ(generations("BackUp/"), QStringList({"saved", "saved", "saved"}));
    jet::executeNative(other, "COMMIT");
    EXPECT_EQ(syokuin().scalar("SELECT [名字] FROM [基本情報]").toString(), "half");
}

struct YearlyCloseFaults : CloseFaults {
    void SetUp() override {
        CloseFaults::SetUp();
        insert(kyuyo(), "給与マスター", {{"職員ID", 1}, {"前年末課税対象額", 123}});
        for (int m = 1; m <= 12; ++m) insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", m}, {"課税対象額", 300000}});
        insert(kyuyo(), "賞与", {{"職員ID", 1}, {"計算月", 7}, {"課税対象額", 500000}});
        // The sibling product is there: its copies are made too.
        root = dir.path() + "/root";
        QDir().mkpath(root + "/DataBase/Mirt");
        QFile mirt(root + "/DataBase/Mirt/DB_MIRT.MDB");
        EXPECT_TRUE(mirt.open(QIODevice::WriteOnly));
        shell::setDriveRoot(root);
    }
    void TearDown() override {
        shell::setDriveRoot(QString());
        CloseFaults::TearDown();
    }
    QString root;
};

TEST_F(YearlyCloseFaults, EachFailedStepOfTheArchiveIsToldAndNoRowIsDeleted) {
    at(2023, 12, true);
    mark("2023");
    const QStringList archived = {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"};
    QList<FileFaults::Step> steps;
    {
        // A whole close finds the steps.
        FileFaults dry;
        NenjiKousin(*menu);
        ASSERT_EQ(shown, QStringList());
        steps = dry.seen;
        EXPECT_GE(dry.count(shell::FileStep::Write), 6);
        EXPECT_EQ(dry.count(shell::FileStep::Rename), 6);  // the archive's and the sibling's
        ASSERT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2024);
    }
    EXPECT_EQ(generations(" 2023/", archived), QStringList({"2023", "2023", "2023"}));
    for (int k = 0; k < steps.size(); ++k) {
        // The year before the close again, the archive not yet made.
        QDir(folder + " 2023").removeRecursively();
        QDir(root + "/DataBase/Mirt/2023").removeRecursively();
        if (k == 0) {  // the dry run's close undone
            for (int m = 1; m <= 12; ++m) insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", m}, {"課税対象額", 300000}});
            insert(kyuyo(), "賞与", {{"職員ID", 1}, {"計算月", 7}, {"課税対象額", 500000}});
            kyuyo().execute("UPDATE [給与マスター] SET [前年末課税対象額] = 123");
        }
        at(2023, 12, true);
        mark("2023");
        shown.clear();
        FileFaults faults(k);
        SCOPED_TRACE(FileFaults::describe(steps[k]));
        NenjiKousin(*menu);
        ASSERT_EQ(shown.size(), 1);
        const QString& told = shown[0];
        EXPECT_TRUE(told.startsWith("年次更新に失敗しました。データは更新前の状態のままです。")) << told.toStdString();
        EXPECT_TRUE(told.contains(QFileInfo(steps[k].path).fileName())) << told.toStdString();
        EXPECT_TRUE(told.contains(QFileInfo(steps[k].path).absolutePath())) << told.toStdString();
        EXPECT_EQ(count("給与（月次）"), 12);
        EXPECT_EQ(count("賞与"), 1);
        EXPECT_EQ(value("SELECT [前年末課税対象額] FROM [給与マスター]").toInt(), 123);
        EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2023);
        // What was put in place is whole.
        for (const QString& g : generations(" 2023/", archived)) EXPECT_TRUE(g == "2023" || g == "<missing>") << g.toStdString();
        EXPECT_EQ(leftParts(" 2023/"), QStringList());
        EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
        // The data are the clerks' again.
        EXPECT_NO_THROW(jet::Database::open(folder + "pelkan.mdb").close());
    }
}

}  // namespace
