// The start-up road: opening the databases with its one failure message, the settings load and
// upgrade on delivered databases, the password window, the main frame and the progress windows.
#include "app/AppForms.h"
#include "app/IniFile.h"
#include "app/RestoreSwap.h"
#include "app/MDIFormTop.h"
#include "app/FrmMessage.h"
#include "app/formAbout.h"
#include "app/Startup.h"
#include "app/frmStart.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Native.h"
#include "platform/shell/Files.h"
#include "platform/shell/HeldFile.h"
#include "platform/text/Cp932.h"
#include "platform/ui/MessageBox.h"
#include "startup_fixture.h"
#include "support/DeadWriter.h"
#include "support/EntryCheck.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelkan;
using namespace pelkan::app;
using namespace startup_test;

namespace {

// A box that no case expects fails the test instead of waiting for a hand.
int unexpectedBox(const ui::MsgBoxRequest& r) {
    ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
    return ui::buttonAnswers(r.buttons).first();
}

// Collects the boxes that would have been shown, answering each with its first button.
struct Boxes {
    QList<ui::MsgBoxRequest> shown;
    Boxes() {
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            shown << r;
            return ui::buttonAnswers(r.buttons).first();
        });
    }
    ~Boxes() { ui::setMsgBoxHook(unexpectedBox); }
};

void writeIni(const QString& folder, const QStringList& lines) {
    text::writeCp932Lines(folder + "/pelkan.ini", lines);
}

// The three folder lines, all naming one folder.
QStringList folderLines(const QString& folder) {
    return {"[PELKAN] = " + folder, "[SYOKUIN] = " + folder, "[KIHON] = " + folder};
}

void touchDatabase(const QString& path) { jet::Database::create(path).close(); }

// Runs body as a clerk who may not read path, giving it the reason the file system gives: as
// root, the file is root's own 0600 and body runs as nobody; otherwise the file is made 0000.
void asOneWhoCannotRead(const QString& path, const std::function<void(const QString&)>& body) {
    const QByteArray file = QFile::encodeName(path), folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folderStat {};
    ::stat(folder.constData(), &folderStat);
    const bool root = ::geteuid() == 0;
    ::chmod(file.constData(), root ? 0600 : 0000);
    if (root) {
        ::chmod(folder.constData(), 0711);
        ASSERT_EQ(::seteuid(65534), 0);
    }
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    EXPECT_FALSE(opened) << "the file could be read all the same";
    body(f.errorString());
    if (root) { ASSERT_EQ(::seteuid(0), 0); }
    ::chmod(folder.constData(), folderStat.st_mode & 07777);
    ::chmod(file.constData(), 0600);
}

class StartupRoad : public ::testing::Test {
protected:
    void SetUp() override {
        sharedSettings() = SharedSettings{};
        dbs().workspace.close();
        ui::setMsgBoxHook(unexpectedBox);
    }
    void TearDown() override {
        ui::setMsgBoxHook({});
        MDIFormTop::unload();
        dbs().RsWork.close();
        dbs().workspace.close();
        QDir::setCurrent(cwd_);
    }
    // Delivered databases of a processing month, opened as the start-up opens them.
    void openDelivered(int yyyymm) {
        makeDeliveredDatabases(dir.path(), yyyymm);
        writeIni(dir.path(), folderLines(dir.path() + "/"));
        ASSERT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
    }
    // A menu that only shows, and one code (1234, level 10) of a registered business, so the
    // password window asks nothing else.
    static void codeOf1234AtLevel10() {
        FormRegistry::add("frmMenu", [](QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setObjectName("frmMenu");
            return w;
        });
        sharedSettings().PassSlotUsable[0] = true;
        sharedSettings().PassCodeTable[0] = 1234;
        sharedSettings().PassLevelTable[0] = 10;
        sharedSettings().JigyosyoMei = "山田商店";
    }
    QTemporaryDir dir;
    QString cwd_ = QDir::currentPath();
};

}  // namespace

TEST(StartupMessage, NamesTheDatabaseKind) {
    const struct {
        int counter;
        const char* text;
    } cases[] = {{0, "給与"}, {1, "職員"}, {2, "基本"}};
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseFailureMessage(c.counter, "engine text"),
                  QString::fromUtf8(c.text) + "データベースファイルが見つかりませんでした。\r\nengine text");
}

TEST_F(StartupRoad, OpensTheThreeDatabasesFromTheConfiguredFolders) {
    QDir(dir.path()).mkpath("k");
    QDir(dir.path()).mkpath("s");
    touchDatabase(dir.filePath("k/pelkan.mdb"));
    touchDatabase(dir.filePath("s/syokuin.mdb"));
    touchDatabase(dir.filePath("kapkihon.mdb"));  // a folder text without final separator
    writeIni(dir.path(), {"[PELKAN] = " + dir.filePath("k/"), "[SYOKUIN] = " + dir.filePath("s/"),
                          "[KIHON] = " + dir.filePath("kap")});
    EXPECT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
    EXPECT_TRUE(dbs().DbKihon.isOpen());
    EXPECT_EQ(QFileInfo(sharedSettings().KyuyoDbPath), QFileInfo(dir.filePath("k/pelkan.mdb")));
    EXPECT_EQ(QFileInfo(sharedSettings().SyokuinDbPath), QFileInfo(dir.filePath("s/syokuin.mdb")));
    EXPECT_EQ(QFileInfo(sharedSettings().KihonDbPath), QFileInfo(dir.filePath("kapkihon.mdb")));
}

TEST_F(StartupRoad, FailureNamesTheDatabaseAndClosesTheOpenedOnes) {
    struct Case {
        const char* name;
        QStringList present;
        QString garbage;  // a file that is not a database
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"payroll missing", {"syokuin.mdb", "kihon.mdb"}, {}, "給与"},
        {"staff missing", {"pelkan.mdb", "kihon.mdb"}, {}, "職員"},
        {"master missing", {"pelkan.mdb", "syokuin.mdb"}, {}, "基本"},
        {"payroll file is not a database", {"syokuin.mdb", "kihon.mdb"}, "pelkan.mdb", "給与"},
        {"master file is not a database", {"pelkan.mdb", "syokuin.mdb"}, "kihon.mdb", "基本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir d;
        for (const QString& f : c.present) touchDatabase(d.filePath(f));
        if (!c.garbage.isEmpty()) {
            QFile g(d.filePath(c.garbage));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(QByteArray(4096, '\x5a'));
        }
        writeIni(d.path(), folderLines(d.path() + "/"));
        const auto message = OpenStartupDatabases(d.path());
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->startsWith(QString::fromUtf8(c.kind) + "データベースファイルが見つかりませんでした。\r\n"))
            << message->toStdString();
        EXPECT_GT(message->size(), QString("給与データベースファイルが見つかりませんでした。\r\n").size());
        EXPECT_FALSE(dbs().DbKyuyo.isOpen());
        EXPECT_FALSE(dbs().DbSyokuin.isOpen());
        EXPECT_FALSE(dbs().DbKihon.isOpen());
    }
}

// A database that another clerk's writing holds is there and whole: the start-up says it is in
// use, naming its folder, and never that it is missing or damaged.
TEST_F(StartupRoad, ADatabaseHeldByAnotherClerkIsInUseNotMissing) {
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(dir.filePath(f));
    writeIni(dir.path(), folderLines(dir.path() + "/"));
    jet::Database writer = jet::Database::open(dir.filePath("syokuin.mdb"));
    jet::executeNative(writer, "BEGIN EXCLUSIVE");
    const auto message = OpenStartupDatabases(dir.path());
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith("職員データベースはほかの端末が使用中のため開けません。しばらくしてから起動し直してください。\r\n"))
        << message->toStdString();
    EXPECT_FALSE(message->contains("見つかりませんでした")) << message->toStdString();
    EXPECT_TRUE(message->contains("（フォルダ '" + dir.path() + "/'）")) << message->toStdString();
    EXPECT_FALSE(dbs().DbKyuyo.isOpen());
    jet::executeNative(writer, "ROLLBACK");
    EXPECT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
}

// A database, or its folder, that this clerk cannot write (read-only, or another user's): the
// start-up names the file, its folder and the owner, before any save or upgrade tries.
TEST_F(StartupRoad, AnUnwritableDatabaseOrFolderIsNamedWithItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "the files of another user need root to be made";
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        uid_t owner;  // of the payroll file
        QString told;
    };
    const QString folder = dir.path() + "/";
    const Case cases[] = {
        {"another user's file", 0777, 0644, 0,
         "給与データベースに書き込めないため、起動できません。\r\nファイル 'pelkan.mdb'（フォルダ '" + folder +
             "'）に書き込めません。所有者はほかのユーザー（root）です。"},
        {"a read-only file of one's own", 0777, 0444, test::kOtherUser,
         "給与データベースに書き込めないため、起動できません。\r\nファイル 'pelkan.mdb'（フォルダ '" + folder +
             "'）に書き込めません。読み取り専用になっています。"},
        {"another user's folder", 0755, 0666, test::kOtherUser,
         "給与データベースに書き込めないため、起動できません。\r\nファイル 'pelkan.mdb' のフォルダ '" + folder +
             "' に書き込めません。所有者はほかのユーザー（root）です。"},
    };
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(dir.filePath(f));
    writeIni(dir.path(), folderLines(folder));
    test::shareWithEveryone(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb", "pelkan.ini"}) {
            const QByteArray p = QFile::encodeName(dir.filePath(f));
            ASSERT_EQ(::chown(p.constData(), test::kOtherUser, test::kOtherUser), 0);
            ASSERT_EQ(::chmod(p.constData(), 0666), 0);
        }
        const QByteArray payroll = QFile::encodeName(dir.filePath("pelkan.mdb"));
        ASSERT_EQ(::chown(payroll.constData(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(payroll.constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.folderMode), 0);
        const QString expected = c.told;
        const int got = test::asAnotherClerk([&] {
            const auto message = OpenStartupDatabases(dir.path());
            if (message == std::optional<QString>(expected) && !dbs().DbKyuyo.isOpen()) return 0;
            std::fprintf(stderr, "told: %s\n", message.value_or("<nothing>").toUtf8().constData());
            return 1;
        });
        EXPECT_EQ(got, 0);
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

// A data folder set up for a group of clerks that this user is not in is said to be so, by
// folder, owner and group, and never missing (which would invite a restore over good data); as
// root a user outside the group is tried for real, else the file layer is told to refuse.
TEST_F(StartupRoad, ADataFolderOfAGroupThisUserIsNotInIsSaidSo) {
    const QString data = dir.filePath("data");
    ASSERT_TRUE(QDir().mkdir(data));
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(data + "/" + f);
    writeIni(dir.path(), folderLines(data + "/"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
    const QString told = "給与データベースのフォルダに入れないため、起動できません。\r\nフォルダ '" + data +
                         "/' を開く権限がありません（所有者 " + shell::userName(st.st_uid) + "、グループ " +
                         shell::groupName(st.st_gid) + "）。このフォルダを使うには、管理者にグループ " +
                         shell::groupName(st.st_gid) + " へ加えてもらってから、ログインし直してください。";
    shell::fileFaultHook() = [&](shell::FileStep step, const QString& p) {
        return step == shell::FileStep::Enter && p == data ? EACCES : 0;
    };
    EXPECT_EQ(OpenStartupDatabases(dir.path()), std::optional<QString>(told));
    shell::fileFaultHook() = {};
    EXPECT_FALSE(dbs().DbKyuyo.isOpen());
    if (::geteuid() != 0) return;
    test::shareWithEveryone(dir.filePath("pelkan.ini"));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 02770), 0);
    const int got = test::asAnotherClerk([&] {
        const auto message = OpenStartupDatabases(dir.path());
        if (message == std::optional<QString>(told)) return 0;
        std::fprintf(stderr, "told: %s\n", message.value_or("<nothing>").toUtf8().constData());
        return 1;
    });
    EXPECT_EQ(got, 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

// The note of a restore one clerk's start cut off is read by the other clerks of the folder;
// one they still cannot read says whose it is and what to do.
TEST_F(StartupRoad, TheNoteOfACutOffRestoreIsTheFolderClerks) {
    const mode_t before = ::umask(022);
    writeSwapNote(dir.path(), {swapItemFor(dir.filePath("pelkan.mdb"))});
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(swapNotePath(dir.path())).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    if (::geteuid() != 0) return;
    const QByteArray note = QFile::encodeName(swapNotePath(dir.path()));
    ASSERT_EQ(::chown(note.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(note.constData(), 0600), 0);  // as an earlier version left it
    test::shareWithEveryone(dir.path());
    const QString told = swapNotePath(dir.path()) + " を読めません。このファイルはユーザー root が中断した復元の記録です。"
                         "root がもう一度起動すると片付きます。または管理者がこのファイルをフォルダの係のグループで読めるようにしてください。";
    const int got = test::asAnotherClerk([&] {
        try {
            settleInterruptedRestore({dir.path()});
        } catch (const std::exception& e) {
            if (QString::fromUtf8(e.what()) == told) return 0;
            std::fprintf(stderr, "told: %s\n", e.what());
        }
        return 1;
    });
    EXPECT_EQ(got, 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

// Copies of payroll data that a run which could not end left behind go at the next start: the
// work folder's, and the half-written copies of the closes; other files stay.
TEST_F(StartupRoad, CopiesLeftByARunThatCouldNotEndGoAtTheStart) {
    qputenv("XDG_DATA_HOME", dir.filePath("xdg").toUtf8());
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(dir.filePath(f));
    writeIni(dir.path(), folderLines(dir.path() + "/"));
    const QStringList gone = {workFolder() + "/Pelkan.MDB", workFolder() + "/KyuyoData.Lzh", dir.filePath("BackUp/PELKAN.MDB.part"),
                              dir.filePath(" 2023/kihon.mdb.part"), dir.filePath(".pelkan-restore.part")};
    // Another clerk's close that is writing its copy right now keeps it.
    const QStringList stay = {dir.filePath("BackUp/PELKAN.MDB"), dir.filePath("other/KIHON.MDB.part"), dir.filePath("notes.part"),
                              dir.filePath("BackUp/SYOKUIN.MDB.part")};
    for (const QString& p : gone + stay) {
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
        if (!p.endsWith("SYOKUIN.MDB.part"))
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    QString notice;
    EXPECT_EQ(OpenStartupDatabases(dir.path(), &notice), std::nullopt);
    EXPECT_EQ(notice, QString());
    for (const QString& p : gone) EXPECT_FALSE(QFile::exists(p)) << p.toStdString();
    for (const QString& p : stay) EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
    qunsetenv("XDG_DATA_HOME");
}

// A close's copy that another program is writing is held by it: however old its time reads on
// this clerk's clock, the start leaves it; once its writer is gone it is a leftover.
TEST_F(StartupRoad, ACopyItsWriterHoldsStaysWhateverItsTime) {
    qputenv("XDG_DATA_HOME", dir.filePath("xdg").toUtf8());
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(dir.filePath(f));
    writeIni(dir.path(), folderLines(dir.path() + "/"));
    const QString part = dir.filePath("BackUp/PELKAN.MDB.part");
    QDir().mkpath(dir.filePath("BackUp"));
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // The other clerk's close: holds its copy until told to end.
        pelkan::shell::HeldFile hold(part);
        char c = hold.held() ? 'h' : 'x';
        (void)!::write(fromChild[1], &c, 1);
        (void)!::read(toChild[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(fromChild[0], &c, 1), 1);
    ASSERT_EQ(c, 'h');
    {
        QFile f(part);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
    EXPECT_TRUE(QFile::exists(part));
    (void)!::write(toChild[1], &c, 1);
    ::waitpid(writer, nullptr, 0);
    dbs().RsWork.close();
    dbs().workspace.close();
    EXPECT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
    EXPECT_FALSE(QFile::exists(part));
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(StartupRoad, WithoutConfigurationTheDefaultIsWrittenAndBareNamesAreTried) {
    QDir::setCurrent(dir.path());
    const auto message = OpenStartupDatabases(dir.path());
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith("給与データベースファイルが見つかりませんでした。\r\n"));
    EXPECT_TRUE(QFile::exists(dir.filePath("pelkan.ini")));

    // With the three files in the current folder, the same empty folders open them.
    sharedSettings() = SharedSettings{};
    QFile::remove(dir.filePath("pelkan.ini"));
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(dir.filePath(f));
    EXPECT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
}

// A pelkan.ini that lacks a folder line (or leaves it empty) is told as such, naming the file and
// the line, even after a start that read a whole file; the databases are not looked for in the
// folder the program was started from.
TEST_F(StartupRoad, AConfigurationWithoutAFolderLineNamesTheLine) {
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(dir.filePath(f));
    QDir::setCurrent(dir.path());  // bare names would open here
    const QString folder = dir.path() + "/";
    const struct {
        QStringList lines;
        const char* missing;
    } cases[] = {
        {{"[PELKAN] = " + folder, "[KIHON] = " + folder}, "[SYOKUIN]"},
        {{"[PELKAN] = " + folder, "[SYOKUIN] = ", "[KIHON] = " + folder}, "[SYOKUIN]"},
        {{"[SYOKUIN] = " + folder}, "[PELKAN]、[KIHON]"},
        {{"' [PELKAN] = " + folder, "[SYOKUIN] = " + folder, "[KIHON] = " + folder}, "[PELKAN]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        writeIni(dir.path(), folderLines(folder));
        ASSERT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
        dbs().workspace.close();
        writeIni(dir.path(), c.lines);
        const auto message = OpenStartupDatabases(dir.path());
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, IniLinesMissingMessage(dir.filePath("pelkan.ini"), QString::fromUtf8(c.missing).split("、")));
        EXPECT_TRUE(message->startsWith("設定ファイル 'pelkan.ini'（フォルダ '" + folder + "'）に " + QString::fromUtf8(c.missing) + " の行がない"))
            << message->toStdString();
        EXPECT_FALSE(message->contains("見つかりませんでした")) << message->toStdString();
        EXPECT_FALSE(dbs().DbKyuyo.isOpen() || dbs().DbSyokuin.isOpen() || dbs().DbKihon.isOpen());
    }
}

// Each pelkan.ini that keeps the program from its data is told as what it is, naming the file or
// the folder: never as a database missing, which invites a restore over good data.
TEST_F(StartupRoad, EachConfigurationFaultIsToldAsWhatItIs) {
    const QString folder = dir.path() + "/データ/";
    QDir().mkpath(folder);
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) touchDatabase(folder + f);
    // A data folder of 180 Japanese characters: whole and there, but past what the engine opens.
    QString deep = dir.path() + u'/';
    for (int i = 0; i < 3; ++i) deep += QString(60, QChar(u'給')) + u'/';
    QDir().mkpath(deep);
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) ASSERT_TRUE(QFile::copy(folder + f, deep + f));
    const QString ini = dir.filePath("pelkan.ini");
    const auto writeUtf8 = [&](const QStringList& lines) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("'設定\r\n" + lines.join("\r\n") + "\r\n").toUtf8());
    };
    const auto noIni = [&] { QFile::remove(ini); };
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<QString()> message;
        const char* says;
    };
    const Case cases[] = {
        {"missing: the default is written and the databases are looked for where it says", noIni,
         [] { return QString(); }, "給与データベースファイルが見つかりませんでした。"},
        {"unreadable: named, with its owner where it is another user's",
         [&] { writeIni(dir.path(), folderLines(folder)); }, {}, "を読み取れません。"},
        {"saved in UTF-8: told as such, though its three folder lines are there",
         [&] { writeUtf8(folderLines(folder)); }, [&] { return IniUtf8Message(ini); }, "UTF-8 で保存されている"},
        {"a UTF-8 file with a byte-order mark and ASCII folders",
         [&] {
             QFile f(ini);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("\xEF\xBB\xBF[PELKAN] = /srv/\r\n[SYOKUIN] = /srv/\r\n[KIHON] = /srv/\r\n");
         },
         [&] { return IniUtf8Message(ini); }, "UTF-8 で保存されている"},
        {"an empty folder line",
         [&] { writeIni(dir.path(), {"[PELKAN] = " + folder, "[SYOKUIN] = ", "[KIHON] = " + folder}); },
         [&] { return IniLinesMissingMessage(ini, {"[SYOKUIN]"}); }, "[SYOKUIN] の行がない"},
        {"a folder past the engine's limit",
         [&] { writeIni(dir.path(), {"[PELKAN] = " + folder, "[SYOKUIN] = " + deep, "[KIHON] = " + folder}); },
         [&] { return DatabasePathTooLongMessage(1, deep, deep + "syokuin.mdb"); }, "長すぎるため、開けません。"},
    };
    ASSERT_GT(QFile::encodeName(deep + "syokuin.mdb").size(), DatabasePathLimit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sharedSettings() = SharedSettings{};
        QDir::setCurrent(dir.path());
        c.make();
        std::optional<QString> message;
        QString expected;
        if (!c.message) {
            // Read by a clerk who may not read it; the message is the one that clerk is given.
            asOneWhoCannotRead(ini, [&](const QString& reason) {
                message = OpenStartupDatabases(dir.path());
                expected = IniUnreadableMessage(ini, reason);
            });
            EXPECT_FALSE(expected.isEmpty());
        } else {
            message = OpenStartupDatabases(dir.path());
            expected = c.message();
        }
        ASSERT_TRUE(message.has_value());
        if (!expected.isEmpty()) { EXPECT_EQ(*message, expected); }
        EXPECT_TRUE(message->contains(QString::fromUtf8(c.says))) << message->toStdString();
        if (!QString(c.name).startsWith("missing")) {
            EXPECT_FALSE(message->contains("見つかりませんでした")) << message->toStdString();
            EXPECT_TRUE(message->contains("pelkan.ini")) << message->toStdString();
        }
        EXPECT_FALSE(dbs().DbKyuyo.isOpen() || dbs().DbSyokuin.isOpen() || dbs().DbKihon.isOpen());
    }
    // The same data folder written in code page 932 opens.
    sharedSettings() = SharedSettings{};
    writeIni(dir.path(), folderLines(folder));
    EXPECT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
}

// The longest path the engine takes is the limit told: one byte over it is refused by the engine.
TEST_F(StartupRoad, TheToldPathLimitIsTheEngines) {
    const int limit = DatabasePathLimit();
    const QString base = dir.path() + u'/';
    const auto pathOf = [&](int bytes) {
        QString p = base;
        while (QFile::encodeName(p).size() + 10 + 200 < bytes) p += QString(199, u'a') + u'/';
        p += QString(bytes - QFile::encodeName(p).size() - 10, u'b');
        return p + "pelkan.mdb";
    };
    const QString atLimit = pathOf(limit), past = pathOf(limit + 1);
    ASSERT_EQ(QFile::encodeName(atLimit).size(), limit);
    QDir().mkpath(QFileInfo(atLimit).path());
    QDir().mkpath(QFileInfo(past).path());
    const QString small = dir.filePath("small.mdb");
    touchDatabase(small);
    ASSERT_TRUE(QFile::copy(small, atLimit));
    ASSERT_TRUE(QFile::copy(small, past));
    EXPECT_NO_THROW(jet::Database::open(atLimit).close());
    EXPECT_ANY_THROW(jet::Database::open(past).close());
}

TEST_F(StartupRoad, UnwritableProgramFolderIsThePayrollFailure) {
    const auto message = OpenStartupDatabases(dir.filePath("no/such/folder"));
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith("給与データベースファイルが見つかりませんでした。\r\n"));
}

TEST_F(StartupRoad, SettingsAndUpgradeOnDeliveredDatabases) {
    openDelivered(202503);
    dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = 'テスト商会'");
    LoadSettingsAndUpgrade();
    EXPECT_EQ(sharedSettings().GenzaiNengetu, 202503);
    EXPECT_EQ(sharedSettings().DataNengetu, 202503);
    EXPECT_EQ(sharedSettings().MeisaiSu, 24);
    EXPECT_EQ(sharedSettings().Title1, "［令和０７年０３月処理分］");
    EXPECT_EQ(sharedSettings().Title, "テスト商会\u3000\u3000ハルモ");
}

TEST_F(StartupRoad, SettingsTableWithoutRowDoesNotStopTheStart) {
    openDelivered(202503);
    dbs().DbKyuyo.execute("DELETE FROM [事業所データ]");
    EXPECT_NO_THROW(LoadSettingsAndUpgrade());
    // The screens are still chosen by a month: the current one.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(sharedSettings().GenzaiNengetu, today.year() * 100 + today.month());
    EXPECT_EQ(sharedSettings().MeisaiSu, 20);
}

TEST_F(StartupRoad, PasswordWindowRefusesAWrongCodeAndOpensTheMenuOnARightOne) {
    codeOf1234AtLevel10();
    Boxes boxes;
    frmStart* w = frmStart::showInFrame();
    QPointer<frmStart> alive(w);
    EXPECT_TRUE(MDIFormTop::instance().isVisible());
    EXPECT_EQ(ui::TypedMaxLength(w->PassWord), 4);
    EXPECT_EQ(w->PassWord->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(w->PassWord->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(w->cmdOK->text(), "実行");
    EXPECT_EQ(w->Cancel->text(), "ｷｬﾝｾﾙ");
    EXPECT_EQ(w->Label4->text(), "４桁のパスワードを入力してください。");

    QTest::keyClicks(w->PassWord, "98765");
    EXPECT_EQ(w->PassWord->text(), "9876");  // four characters at most
    EXPECT_EQ(w->PassWord->displayText(), "****");  // one "*" per digit
    QTest::keyClick(w->PassWord, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "パスワードが違います。");
    EXPECT_EQ(boxes.shown[0].title, "ハルモ");
    EXPECT_EQ(boxes.shown[0].icon, ui::MsgIcon::None);
    EXPECT_EQ(w->PassWord->selectedText(), "9876");
    QTest::keyClicks(w->PassWord, "1234");  // typing replaces the selection
    EXPECT_EQ(w->PassWord->text(), "1234");

    QSignalSpy accepted(w, &frmStart::accepted);
    w->cmdOK->click();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(sharedSettings().PassLevel, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    bool menuShown = false;
    for (QMdiSubWindow* sub : MDIFormTop::instance().mdiArea()->subWindowList())
        menuShown |= sub->widget() && sub->widget()->objectName() == "frmMenu";
    EXPECT_TRUE(menuShown);
}

TEST_F(StartupRoad, CancelOrClosingThePasswordWindowEndsTheRun) {
    for (const bool byButton : {true, false}) {
        frmStart* w = frmStart::showInFrame();
        QSignalSpy cancelled(w, &frmStart::cancelled);
        if (byButton)
            w->Cancel->click();
        else
            w->close();
        EXPECT_EQ(cancelled.count(), 1);
        MDIFormTop::unload();
    }
}

TEST_F(StartupRoad, FrameAddsTheKeisanTukiColumnOnceAndWarnsWithoutTheTable) {
    PayrollFixture fx;
    makeTable(fx.db(), "印刷用源泉徴収簿", {col("職員ID", jet::FieldType::Long)}, {});
    EXPECT_EQ(EnsureKeisanTukiColumn(fx.db()), std::nullopt);
    EXPECT_TRUE(fx.db().hasField("印刷用源泉徴収簿", "計算月"));
    EXPECT_EQ(fx.db().tableDef("印刷用源泉徴収簿").field("計算月")->type, jet::FieldType::Integer);
    EXPECT_EQ(EnsureKeisanTukiColumn(fx.db()), std::nullopt);

    fx.db().dropTable("印刷用源泉徴収簿");
    const auto warning = EnsureKeisanTukiColumn(fx.db());
    ASSERT_TRUE(warning.has_value());
    EXPECT_TRUE(warning->startsWith("データベースの更新に失敗しました。\r\n"));

    // Loading the frame shows that warning with the exclamation icon and the program's title.
    Boxes boxes;
    MDIFormTop::instance();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(boxes.shown[0].title, ui::ApplicationTitle);
}

TEST_F(StartupRoad, FrameShowsTheHeadingsAcrossTheScreen) {
    PayrollFixture fx;
    fx.settings({jigyosyoRow()});
    makeTable(fx.db(), "印刷用源泉徴収簿", {col("計算月", jet::FieldType::Integer)}, {});
    MDIFormTop& f = MDIFormTop::instance();
    EXPECT_EQ(f.windowTitle(), "ハルモ");
    EXPECT_TRUE(f.Title->text().isEmpty());
    LoadJigyosyoData();
    EXPECT_EQ(f.Title->text(), "山田商店\u3000\u3000ハルモ");
    EXPECT_EQ(f.Title1->text(), "［令和０２年１２月処理分］");
    EXPECT_EQ(f.Title1->width(), f.screen()->geometry().width());
    EXPECT_EQ(f.Title->alignment(), Qt::AlignCenter);
}

TEST_F(StartupRoad, RegistrationNamesTheWindowsAndCentringReadsTheBand) {
    RegisterAppForms();
    for (const char* name : {"frmStart", "FrmMessage", "formAbout"}) EXPECT_TRUE(FormRegistry::has(name)) << name;
    EXPECT_FALSE(MDIFormTop::isLoaded());
    EXPECT_NEAR(TitleBandHeight(), 588, 15);  // the band, one pixel of rounding
    EXPECT_TRUE(MDIFormTop::isLoaded());      // reading it brought the frame up
    SetTitleBandHeightSource({});
}

TEST_F(StartupRoad, ProgressWindowsOpenWhenALabelIsWritten) {
    ASSERT_FALSE(FrmMessage::isLoaded());
    FrmMessage::instance().LblMsg->setText("月次更新中です。");
    ASSERT_TRUE(FrmMessage::isLoaded());
    FrmMessage& m = FrmMessage::instance();
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.LblMsg1->isVisible());
    EXPECT_EQ(m.windowTitle(), "メッセージダイアログ");

    // Another child window of the frame cannot take the activation from it.
    QMdiArea* area = MDIFormTop::instance().mdiArea();
    QMdiSubWindow* other = MDIFormTop::instance().showChild(new QWidget);
    area->setActiveSubWindow(other);
    EXPECT_EQ(area->activeSubWindow()->widget(), &m);

    FrmMessage::unload();
    EXPECT_FALSE(FrmMessage::isLoaded());
    EXPECT_FALSE(m.isVisible());
    // Once unloaded it no longer holds the activation.
    area->setActiveSubWindow(other);
    EXPECT_EQ(area->activeSubWindow(), other);
    FrmMessage::instance().LblMsg1->setVisible(true);
    FrmMessage::instance().LblMsg1->setText("1/3");
    FrmMessage::unload();
    FrmMessage& again = FrmMessage::instance();  // a reload starts afresh
    EXPECT_FALSE(again.LblMsg1->isVisible());
    EXPECT_TRUE(again.LblMsg->text().isEmpty());
    EXPECT_TRUE(again.LblMsg1->text().isEmpty());
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(area->activeSubWindow()->widget(), &again);
    FrmMessage::unload();

    ASSERT_FALSE(formAbout::isLoaded());
    formAbout::instance().LabelMsg->setText("部門別集計表");
    EXPECT_TRUE(formAbout::instance().isVisible());
    EXPECT_EQ(formAbout::instance().windowTitle(), "メッセージ");
    formAbout::unload();
}

// The entry check of the password window: each text typed as a user types into the code box,
// then 実行; the level the run took is what it used. A window that takes the code closes, so
// each text meets a window of its own.
TEST_F(StartupRoad, ThePasswordBoxTakesWhatIsTypedOrRefusesIt) {
    codeOf1234AtLevel10();
    struct Try {
        QString typed, shown;
        bool taken;
        QString told = {};  // said as it was typed
    };
    const QString tooLong = QStringLiteral("パスワードは４文字までです．");
    const Try tries[] = {
        {"12345", "1234", true, tooLong},  // the fifth character is refused at typing
        {"12345678901", "1234", true, tooLong},
        {"１２３４", "１２３４", true},  // full-width digits are the digits they show
        {"abc", "abc", false},
        {"-500", "-500", false},
        {"1235", "1235", false},
    };
    QStringList listing;
    for (const Try& t : tries) {
        SCOPED_TRACE(t.typed.toStdString());
        Boxes boxes;
        sharedSettings().PassLevel = -1;
        frmStart* w = frmStart::showInFrame();
        QPointer<frmStart> alive(w);
        test::entry::typeKeys(w->PassWord, t.typed);
        EXPECT_EQ(w->PassWord->text(), t.shown);
        QApplication::processEvents();
        QStringList told;
        for (const ui::MsgBoxRequest& r : boxes.shown) told << r.text;
        EXPECT_EQ(told, t.told.isEmpty() ? QStringList() : QStringList{t.told});
        boxes.shown.clear();
        w->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (t.taken) {
            EXPECT_TRUE(boxes.shown.isEmpty());
            EXPECT_EQ(sharedSettings().PassLevel, 10);
            EXPECT_TRUE(alive.isNull());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.shown[0].text, "パスワードが違います。");
            EXPECT_EQ(sharedSettings().PassLevel, -1);
            ASSERT_FALSE(alive.isNull());
            EXPECT_EQ(w->PassWord->text(), t.shown);
        }
        listing << t.typed + (t.taken ? " → level 10" : " refused");
        MDIFormTop::unload();
    }
    std::printf("password window: PassWord\n  %s\n", listing.join("; ").toUtf8().constData());
}
