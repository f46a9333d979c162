#include "app/Close.h"
#include "app/DataSwitch.h"
#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

void write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct CopyFixture : ::testing::Test {
    QTemporaryDir dir;
    QString data;
    QList<CopyItem> items;
    int closed = 0, reopened = 0;
    void SetUp() override {
        data = dir.path() + "/data/";
        write(data + "pelkan.mdb", "payroll");
        write(data + "syokuin.mdb", "staff");
        write(data + "kihon.mdb", "master");
        items = {{data + "pelkan.mdb", data, "PELKAN.MDB"},
                 {data + "syokuin.mdb", data, "SYOKUIN.MDB"},
                 {data + "kihon.mdb", data, "KIHON.MDB"}};
    }
    void copy(const QString& sub) {
        CopyDatabases(items, sub, [&] { ++closed; }, [&] { ++reopened; });
    }
};

TEST_F(CopyFixture, CreatesTheFolderAndReplacesOldCopies) {
    write(data + "BackUp/PELKAN.MDB", "old");
    copy("BackUp/");
    EXPECT_EQ(read(data + "BackUp/PELKAN.MDB"), "payroll");
    EXPECT_EQ(read(data + "BackUp/SYOKUIN.MDB"), "staff");
    EXPECT_EQ(read(data + "BackUp/KIHON.MDB"), "master");
    EXPECT_FALSE(QFile::exists(data + "BackUp/PELKAN.MDB.part"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(reopened, 1);
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Puts the modification time of one file onto another, to the nanosecond.
void copyTime(const QString& from, const QString& to) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(from).constData(), &st), 0);
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0), 0);
}

TEST_F(CopyFixture, ACopyThatStillHoldsItsDatabaseIsKept) {
    copy("BackUp/");
    const ino_t staff = inodeOf(data + "BackUp/SYOKUIN.MDB");
    const ino_t master = inodeOf(data + "BackUp/KIHON.MDB");
    write(data + "pelkan.mdb", "payroll, next month");
    // Same size and time as before, other bytes: written again all the same.
    const QString stamp = dir.path() + "/stamp";
    write(stamp, "");
    copyTime(data + "kihon.mdb", stamp);
    write(data + "kihon.mdb", "MASTER");
    copyTime(stamp, data + "kihon.mdb");
    copy("BackUp/");
    EXPECT_EQ(read(data + "BackUp/PELKAN.MDB"), "payroll, next month");
    EXPECT_EQ(read(data + "BackUp/KIHON.MDB"), "MASTER");
    EXPECT_NE(inodeOf(data + "BackUp/KIHON.MDB"), master);
    EXPECT_EQ(read(data + "BackUp/SYOKUIN.MDB"), "staff");
    EXPECT_EQ(inodeOf(data + "BackUp/SYOKUIN.MDB"), staff);  // unchanged, not written again
    // A copy changed by someone else is replaced.
    write(data + "BackUp/SYOKUIN.MDB", "edited");
    copy("BackUp/");
    EXPECT_EQ(read(data + "BackUp/SYOKUIN.MDB"), "staff");
    EXPECT_EQ(reopened, 3);
}

TEST_F(CopyFixture, AFailedCopyKeepsTheOldCopiesAndReopens) {
    write(data + "BackUp/PELKAN.MDB", "old payroll");
    write(data + "BackUp/KIHON.MDB", "old master");
    items[2].sourcePath = data + "missing.mdb";  // the last copy cannot be made
    EXPECT_THROW(copy("BackUp/"), std::exception);
    EXPECT_EQ(read(data + "BackUp/PELKAN.MDB"), "old payroll");
    EXPECT_EQ(read(data + "BackUp/KIHON.MDB"), "old master");
    EXPECT_FALSE(QFile::exists(data + "BackUp/PELKAN.MDB.part"));
    EXPECT_EQ(reopened, 1);
}

TEST_F(CopyFixture, YearArchiveIsFoundByTheSwitch) {
    for (CopyItem& it : items) it.copyName = it.copyName.toLower();
    copy(yearArchiveSubFolder(2023));
    EXPECT_TRUE(QDir(data + " 2023").exists());
    EXPECT_EQ(FindYearFolder(data, 2023), QDir::cleanPath(data + " 2023"));
}

TEST_F(CopyFixture, SiblingCopyOnlyWhenItsDatabaseExists) {
    const QString root = dir.path() + "/root";
    QDir().mkpath(root);
    shell::setDriveRoot(root);
    ExportYearCopy(2023, items);
    EXPECT_FALSE(QDir(root + "/DataBase/Mirt/2023").exists());
    write(root + "/DataBase/Mirt/DB_MIRT.MDB", "x");
    write(root + "/DataBase/Mirt/2023/PELKAN.MDB", "old");
    ExportYearCopy(2023, items);
    EXPECT_EQ(read(root + "/DataBase/Mirt/2023/PELKAN.MDB"), "payroll");
    EXPECT_EQ(read(root + "/DataBase/Mirt/2023/KIHON.MDB"), "master");
    shell::setDriveRoot(QString());
}

TEST(CloseRules, PaidLeaveItemAndNames) {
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
