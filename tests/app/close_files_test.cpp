#include "app/Close.h"
#include "app/DataSwitch.h"
#include "close_fixture.h"
#include "platform/db/FileCopy.h"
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

// The copies of the three open databases of the data folder.
struct CopyFixture : close_test::CloseFixture {
    QString data;
    QList<CopyItem> items;
    void SetUp() override {
        CloseFixture::SetUp();
        data = folder;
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
    write(data + "BackUp/PELKAN.MDB", "old");
    kyuyo().execute("UPDATE [事業所データ] SET [電話番号] = '03-1'");
    copy("BackUp/");
    EXPECT_EQ(phoneIn(data + "BackUp/PELKAN.MDB"), "03-1");
    for (const char* name : {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"})
        EXPECT_EQ(test::integrityOf(data + "BackUp/" + name), "ok 0") << name;
    EXPECT_EQ(QDir(data + "BackUp").entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
}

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
    items[2].db = &closed;  // the last copy cannot be made
    try {
        copy("BackUp/");
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("KIHON.MDB' を作れません（フォルダ '" + data + "BackUp/'）")) << e.what();
    }
    EXPECT_EQ(read(data + "BackUp/PELKAN.MDB"), "old payroll");
    EXPECT_EQ(read(data + "BackUp/KIHON.MDB"), "old master");
    EXPECT_EQ(QDir(data + "BackUp").entryList(QDir::Files | QDir::Hidden).size(), 2);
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
    kyuyo().execute("UPDATE [事業所データ] SET [電話番号] = '03-3'");
    ExportYearCopy(2023, items);
    EXPECT_EQ(phoneIn(root + "/DataBase/Mirt/2023/PELKAN.MDB"), "03-3");
    EXPECT_EQ(test::integrityOf(root + "/DataBase/Mirt/2023/KIHON.MDB"), "ok 0");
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
