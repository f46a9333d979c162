// The monthly close on a data folder that a group of clerks shares, each clerk her own user of
// the machine: what the close makes is read by the clerks of the folder and by nobody else.
#include "app/Close.h"
#include "close_fixture.h"
#include "support/FileModes.h"

#include <QDir>
#include <QFileInfo>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelkan;
using namespace pelkan::app;
using close_test::insert;

namespace {

using test::modeOf;
using test::statOf;
using test::Umask;

// The process works as that user of the machine, in that one group, with a home of her own,
// until the end of the scope (root only).
struct AsClerk {
    QByteArray data = qgetenv("XDG_DATA_HOME"), config = qgetenv("XDG_CONFIG_HOME");
    AsClerk(uid_t uid, gid_t group, const QString& home) {
        QDir().mkpath(home);
        EXPECT_EQ(::chown(QFile::encodeName(home).constData(), uid, group), 0);
        qputenv("XDG_DATA_HOME", (home + "/share").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
        EXPECT_EQ(::setgroups(1, &group), 0);
        EXPECT_EQ(::setegid(group), 0);
        EXPECT_EQ(::seteuid(uid), 0);
    }
    ~AsClerk() {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        EXPECT_EQ(::setgroups(0, nullptr), 0);
        qputenv("XDG_DATA_HOME", data);
        qputenv("XDG_CONFIG_HOME", config);
    }
};

struct SharedFolderClose : close_test::CloseFixture {
    void SetUp() override {
        CloseFixture::SetUp();
        kyuyo().execute("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 5");
        insert(kyuyo(), "給与マスター", {{"職員ID", 1}, {"有給残日数", 20}});
        for (int month : {10, 11})
            insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", month}, {"計算区分", 0}, {"勤怠5", 1}, {"有給残日数", 19}});
    }
    int month() { return value("SELECT [現在月] FROM [事業所データ]").toInt(); }
};

// Under the umask most sessions have (022), the close's BackUp folder and copies are the
// clerks' only.
TEST_F(SharedFolderClose, TheCloseCopiesAreNotForOtherUsers) {
    const Umask u(022);
    for (const QString& name : QDir(folder).entryList({"*.mdb"}, QDir::Files))
        ASSERT_EQ(::chmod(QFile::encodeName(folder + name).constData(), 0660), 0);  // as the program makes them
    at(2023, 10);
    GetujiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    EXPECT_EQ(modeOf(folder + "BackUp"), 0770u);
    for (const QString& name : QDir(folder + "BackUp").entryList(QDir::Files | QDir::Hidden)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(modeOf(folder + "BackUp/" + name), 0660u);
    }
}

// The folder set up as the README says (2770 and the clerks' group, the databases 0660): the
// first clerk's close makes BackUp, the second's replaces the copies in it.
TEST_F(SharedFolderClose, TwoClerksOfOneGroupEachCloseAMonth) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as two users of the machine needs root; the modes themselves are tested as this user";
    const Umask u(022);
    const gid_t clerks = 4242;
    const uid_t first = 4301, second = 4302;
    const QString shared = QDir::cleanPath(folder);
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, clerks), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    for (const QString& name : QDir(shared).entryList(QDir::Files | QDir::Hidden)) {
        const QByteArray f = QFile::encodeName(folder + name);
        ASSERT_EQ(::chown(f.constData(), 0, clerks), 0);
        ASSERT_EQ(::chmod(f.constData(), 0660), 0);
    }
    at(2023, 10);
    {
        AsClerk a(first, clerks, dir.filePath("home-a"));
        GetujiKousin(*menu);
    }
    ASSERT_EQ(shown, QStringList());
    ASSERT_EQ(month(), 11);
    const struct stat backUp = statOf(folder + "BackUp");
    EXPECT_EQ(backUp.st_mode & 07777, 02770u);
    EXPECT_EQ(backUp.st_gid, clerks);
    EXPECT_EQ(backUp.st_uid, first);
    const QStringList copies = QDir(folder + "BackUp").entryList(QDir::Files);
    EXPECT_EQ(copies.size(), 3);
    for (const QString& name : copies) EXPECT_EQ(statOf(folder + "BackUp/" + name).st_uid, first) << name.toStdString();

    menu = std::make_unique<frmMenu>();
    {
        AsClerk b(second, clerks, dir.filePath("home-b"));
        GetujiKousin(*menu);
    }
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(month(), 12);
    const struct stat payroll = statOf(folder + "BackUp/PELKAN.MDB");
    EXPECT_EQ(payroll.st_uid, second);
    EXPECT_EQ(payroll.st_gid, clerks);
    EXPECT_EQ(payroll.st_mode & 07777, 0660u);
    jet::Database copy = jet::Database::open(folder + "BackUp/PELKAN.MDB", true);
    EXPECT_EQ(copy.scalar("SELECT [現在月] FROM [事業所データ]").toInt(), 12);
}

}  // namespace
