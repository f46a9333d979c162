/*
 * Runs the database copying behind the closes against real files in a temporary folder. Most tests
 * hand a list of copy items and a subfolder to CopyDatabases, then judge the result from outside:
 * by opening the copy, by its bytes, by its inode or by what the folder lists. The source
 * databases are the fixture's shared ones and stay open while they are copied. A full monthly
 * close over a large file then checks peak memory, and the last test checks small rules on plain
 * values.
 */
#include "app/Close.h"
#include "app/DataSwitch.h"
#include "close_fixture.h"
#include "platform/db/FileCopy.h"
#include "platform/db/Native.h"
#include "platform/shell/Paths.h"
#include "support/DeadWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

// Makes the parent folder first and empties a file that exists. A failed ASSERT leaves only this
// helper, so the calling test goes on.
void write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The copies of the three open databases of the data folder.
struct CopyFixture : close_test::CloseFixture {
    QString data;
    QList<CopyItem> items;
    void SetUp() override {
        CloseFixture::SetUp();
        data = folder;
        // The order matters: the failure test spoils the KIHON.MDB item by its index, 2.
        items = {{&dbs().DbKyuyo, data, "PELKAN.MDB"}, {&dbs().DbSyokuin, data, "SYOKUIN.MDB"}, {&dbs().DbKihon, data, "KIHON.MDB"}};
    }
    void copy(const QString& sub) { CopyDatabases(items, sub); }
    // The copy opens and holds the database's rows.
    QString phoneIn(const QString& copy) {
        jet::Database db = jet::Database::open(copy, true);
        const QString phone = db.scalar("SELECT [電話番号] FROM [事業所データ]").toString();
        jet::closeForGood(db);
        return phone;
    }
};

TEST_F(CopyFixture, CreatesTheFolderAndReplacesOldCopies) {
    // These bytes are no database, so the phone number can be read below only if the file was
    // replaced.
    write(data + "BackUp/PELKAN.MDB", "old");
    kyuyo().execute("UPDATE [事業所データ] SET [電話番号] = '03-1'");
    copy("BackUp/");
    EXPECT_EQ(phoneIn(data + "BackUp/PELKAN.MDB"), "03-1");
    for (const char* name : {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"})
        EXPECT_EQ(test::integrityOf(data + "BackUp/" + name), "ok 0") << name;
    // Hidden files are counted too, so anything left over beside the three copies would show.
    EXPECT_EQ(QDir(data + "BackUp").entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
}

// Tells a replaced file from one left alone, since equal content would not show the difference; 0
// means the file could not be examined.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(CopyFixture, ACopyThatStillHoldsItsDatabaseIsKept) {
    copy("BackUp/");
    const ino_t staff = inodeOf(data + "BackUp/SYOKUIN.MDB");
    const ino_t payroll = inodeOf(data + "BackUp/PELKAN.MDB");
    kyuyo().execute("UPDATE [事業所データ] SET [電話番号] = '03-2'");
    copy("BackUp/");
    EXPECT_EQ(phoneIn(data + "BackUp/PELKAN.MDB"), "03-2");
    // A different inode means that a new file took the old copy's place.
    EXPECT_NE(inodeOf(data + "BackUp/PELKAN.MDB"), payroll);
    EXPECT_EQ(inodeOf(data + "BackUp/SYOKUIN.MDB"), staff);  // unchanged, not written again
    // A copy changed by someone else is replaced.
    write(data + "BackUp/SYOKUIN.MDB", "edited");
    copy("BackUp/");
    EXPECT_EQ(test::integrityOf(data + "BackUp/SYOKUIN.MDB"), "ok 0");
}

TEST_F(CopyFixture, AFailedCopyKeepsTheOldCopies) {
    write(data + "BackUp/PELKAN.MDB", "old payroll");
    write(data + "BackUp/KIHON.MDB", "old master");
    jet::Database closed;
    // A database object that was never opened makes this item fail.
    items[2].db = &closed;  // the last copy cannot be made
    try {
        copy("BackUp/");
        // ADD_FAILURE does not leave the test, so the checks of the old copies still run.
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("KIHON.MDB' を作れません（フォルダ '" + data + "BackUp/'）")) << e.what();
    }
    EXPECT_EQ(read(data + "BackUp/PELKAN.MDB"), "old payroll");
    EXPECT_EQ(read(data + "BackUp/KIHON.MDB"), "old master");
    // SYOKUIN.MDB had no old copy, so a count of 2 shows that the failed run left neither a new
    // one nor a partial file.
    EXPECT_EQ(QDir(data + "BackUp").entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(CopyFixture, YearArchiveIsFoundByTheSwitch) {
    for (CopyItem& it : items) it.copyName = it.copyName.toLower();
    copy(yearArchiveSubFolder(2023));
    // The subfolder is " 2023/" with a leading space, so the archive is a folder inside the data
    // folder, not a sibling of it.
    EXPECT_TRUE(QDir(data + " 2023").exists());
    EXPECT_EQ(FindYearFolder(data, 2023), QDir::cleanPath(data + " 2023"));
}

TEST_F(CopyFixture, SiblingCopyOnlyWhenItsDatabaseExists) {
    const QString root = dir.path() + "/root";
    QDir().mkpath(root);
    shell::setDriveRoot(root);
    ExportYearCopy(2023, items);
    EXPECT_FALSE(QDir(root + "/DataBase/Mirt/2023").exists());
    // A single byte is enough here: the file has to exist, not to be a database.
    write(root + "/DataBase/Mirt/DB_MIRT.MDB", "x");
    write(root + "/DataBase/Mirt/2023/PELKAN.MDB", "old");
    kyuyo().execute("UPDATE [事業所データ] SET [電話番号] = '03-3'");
    ExportYearCopy(2023, items);
    EXPECT_EQ(phoneIn(root + "/DataBase/Mirt/2023/PELKAN.MDB"), "03-3");
    EXPECT_EQ(test::integrityOf(root + "/DataBase/Mirt/2023/KIHON.MDB"), "ok 0");
    // The drive root is not part of the fixture, so it is put back for later tests.
    shell::setDriveRoot(QString());
}

// What the kernel says of this process's memory ("VmRSS", "VmHWM"), in KiB; -1 when unknown.
qint64 memoryKiB(const char* key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // A line such as "VmHWM:   51200 kB" loses its key and colon, is trimmed, and gives its first
    // word, 51200.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':')) return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A monthly close over a payroll database of some hundreds of MB: the copies pass through the
// engine a page run at a time, so the close's peak memory stays a few tens of MB above what the
// program held before it, however large the file (a copy held whole would need it twice).
TEST_F(CopyFixture, AMonthlyCloseOfALargeDatabaseKeepsItsMemorySmall) {
    constexpr int kRows = 2500, kBytes = 100000;  // 250 MB
    jet::executeNative(kyuyo(), "CREATE TABLE [大量] ([b] BLOB)");
    // The recursion counts i from 1 to 2500, one row each, and the blobs are made inside the
    // engine, so the test itself never holds them.
    jet::executeNative(kyuyo(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                               "INSERT INTO [大量] SELECT randomblob(%2) FROM n").arg(kRows).arg(kBytes));
    close_test::insert(kyuyo(), "給与マスター", {{"職員ID", 1}, {"有給残日数", 20}});
    close_test::insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", 10}, {"計算区分", 0}});
    at(2023, 10);
    ASSERT_GT(QFileInfo(data + "pelkan.mdb").size(), qint64(kRows) * kBytes);
    // The peak is measured from here on.
    {
        QFile refs("/proc/self/clear_refs");
        // On Linux, writing 5 here resets VmHWM to the current resident size. QFile buffers the
        // byte, so the enclosing block must end, closing the file, before the first measurement.
        if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1) GTEST_SKIP() << "the peak memory cannot be reset here";
    }
    const qint64 before = memoryKiB("VmRSS");
    ASSERT_GT(before, 0);
    GetujiKousin(*menu);
    const qint64 peak = memoryKiB("VmHWM");
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 11);
    // The limit is 49152 KiB, while the blobs alone are about 244000 KiB, so a copy held whole
    // would clearly exceed it.
    EXPECT_LT(peak - before, 48 * 1024) << "peak " << peak << " KiB, before " << before << " KiB";
    RecordProperty("peak_growth_kib", int(peak - before));
    // And the copy is the whole database.
    jet::Database copy = jet::Database::open(data + "BackUp/PELKAN.MDB", true);
    EXPECT_EQ(copy.scalar("SELECT Count(*) FROM [大量]").toInt(), kRows);
    EXPECT_EQ(copy.scalar("SELECT Count(*) FROM [給与（月次）] WHERE [計算区分] = True").toInt(), 1);  // locked as closed
    jet::closeForGood(copy);
}

TEST(CloseRules, PaidLeaveItemAndNames) {
    // The result is the 1-based position of the first 5: here the fifth entry wins over the sixth,
    // and 0 means none was found.
    EXPECT_EQ(paidLeaveItem({1, 2, 3, 4, 5, 5}), 5);
    EXPECT_EQ(paidLeaveItem({5}), 1);
    EXPECT_EQ(paidLeaveItem({1, 2}), 0);
    QList<int> late(20, 0);
    late << 5;  // the 21st row is not looked at
    EXPECT_EQ(paidLeaveItem(late), 0);
    EXPECT_EQ(yearArchiveSubFolder(2023), QStringLiteral(" 2023/"));
    EXPECT_FALSE(isOnNetworkDrive(QDir::tempPath()));
    EXPECT_TRUE(isOnNetworkDrive("//server/share/pelkan.mdb"));
    EXPECT_TRUE(DriveShareName(DriveNameOf(QDir::tempPath())).isEmpty());
}

}  // namespace
