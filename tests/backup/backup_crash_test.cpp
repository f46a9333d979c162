// A backup whose process is killed at each step of its copying and replacing: the folder then
// holds the whole old backup or the whole new one, never a mixture, and it restores.
#include "app/Startup.h"
#include "support/ChildWait.h"
#include "backup/BackupRun.h"
#include "backup_files.h"
#include "backup/clsDrive.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/db/Database.h"
#include "platform/db/FileCopy.h"
#include "platform/settings/Settings.h"
#include "platform/text/Cp932.h"
#include "platform/ui/MessageBox.h"
#include "support/DeadWriter.h"
#include "support/DeliveredDatabases.h"
#include "support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cstdio>
#include <sys/mount.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelkan;
using namespace pelkan::backup;
using namespace Qt::StringLiterals;
using backup_test::put;

namespace {

struct PlainView : RunView {
    QString folder;
    QString folderText() const override { return folder; }
    void setFolderText(const QString& t) override { folder = t; }
    bool isChecked(int) const override { return true; }
    void setHelp(const QString&) override {}
    void setButtons(bool, bool) override {}
};

struct BackupCrash : ::testing::Test {
    QTemporaryDir root;
    QString data;
    PlainView view;
    clsDrive drive;
    BackupRecord record;

    void SetUp() override
    {
        data = root.filePath(u"data"_s) + u"/"_s;
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", root.filePath(u"xdg"_s).toUtf8());
        settings::setSettingsFolder(root.filePath(u"config"_s));
        test::openSharedDatabases(data, 202405);
        dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = '山田商店'"_s);
        dbs().DbKihon.execute(u"INSERT INTO [所属マスター] ([所属ID], [所属名]) VALUES (1, 'x')"_s);
        dbs().DbSyokuin.execute(u"INSERT INTO [基本情報] ([職員ID], [名字]) VALUES (1, 'x')"_s);
        LoadJigyosyoData();
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) { return ui::buttonAnswers(r.buttons).first(); });
    }
    void TearDown() override
    {
        ui::setMsgBoxHook({});
        BackupRun::faultHook() = {};
        test::closeSharedDatabases();
        settings::setSettingsFolder({});
    }
    // The generation the three databases carry in one mark each.
    void mark(const QString& generation)
    {
        dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = ?"_s, {generation});
        dbs().DbKihon.execute(u"UPDATE [所属マスター] SET [所属名] = ?"_s, {generation});
        dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [名字] = ?"_s, {generation});
    }
    QStringList marks()
    {
        return {dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(),
                dbs().DbKihon.scalar(u"SELECT [所属名] FROM [所属マスター]"_s).toString(),
                dbs().DbSyokuin.scalar(u"SELECT [名字] FROM [基本情報]"_s).toString()};
    }
    void runInto(const QString& folder, int mode)
    {
        view.folder = folder;
        BackupRun(view, drive, record).run(mode);
    }
    void reopen()
    {
        Databases& d = dbs();
        d.DbKyuyo = d.workspace.openDatabase(data + u"pelkan.mdb"_s);
        d.DbSyokuin = d.workspace.openDatabase(data + u"syokuin.mdb"_s);
        d.DbKihon = d.workspace.openDatabase(data + u"kihon.mdb"_s);
    }
    // The backup (mode 0) or restore (1) into folder run by another process, with databases of
    // its own, that dies at stage: whether it got there.
    bool killedAt(const QString& stage, const QString& folder, int mode)
    {
        test::closeSharedDatabases();
        jet::closeParkedConnections();  // a connection is never used across a fork
        // A child forked while the pool holds threads has a pool whose threads it lacks: the
        // raster engine's work handed to them would never end. The pool lets them go first.
        QThreadPool::globalInstance()->waitForDone();
        const pid_t child = ::fork();
        if (child == 0) {
            reopen();
            BackupRun::faultHook() = [&](const QString& s) {
                if (s == stage) ::_exit(0);
            };
            runInto(folder, mode);
            ::_exit(1);
        }
        const int status = test::waitForChild(child, "the killed backup's process");
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(BackupCrash, KilledAtEachStepLeavesAWholeOldOrNewBackup)
{
    // The steps of a whole backup, as it reports them.
    QStringList stages;
    BackupRun::faultHook() = [&](const QString& stage) { stages << stage; };
    runInto(root.filePath(u"dry"_s), 0);
    BackupRun::faultHook() = {};
    ASSERT_TRUE(stages.contains(u"committed"_s)) << stages.join(u" | "_s).toStdString();
    ASSERT_GE(stages.size(), 10);

    for (int k = 0; k < stages.size(); ++k) {
        const QString stage = stages[k];
        SCOPED_TRACE(stage.toStdString());
        const QString folder = root.filePath(u"b%1"_s.arg(k));
        QDir().mkpath(folder);
        mark(u"old"_s);
        runInto(folder, 0);
        mark(u"new"_s);

        // Another process, with databases of its own, makes the new backup and dies at the step.
        ASSERT_TRUE(killedAt(stage, folder, 0)) << "the step was not reached";
        reopen();

        mark(u"live"_s);
        runInto(folder, 1);
        const QStringList got = marks();
        const bool committed = k >= stages.indexOf(u"committed"_s);
        const QString expected = committed ? u"new"_s : u"old"_s;
        EXPECT_EQ(got, QStringList({expected, expected, expected}));
        // Nothing half-done stays beside the backup.
        EXPECT_TRUE(QDir(folder).entryList({u".pelkan-*"_s}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A backup killed while a file copy of it was half made left the copy's temporary file in the
// backup folder: the next backup takes it away.
TEST_F(BackupCrash, TheNextBackupRemovesTheCopyAKilledOneLeft)
{
    const QString folder = root.filePath(u"left"_s);
    QDir().mkpath(folder);
    runInto(folder, 0);
    const QString left = QDir(folder).filePath(u".pelkan-copy-Ab12Cd"_s);
    {
        QFile f(left);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a record");
    }
    runInto(folder, 1);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QDir(folder).entryList({u".pelkan-*"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace

namespace {

struct RestoreCrash : BackupCrash {
    QString program;  // the program folder, whose pelkan.ini names the data folder
    QString folder;   // a backup of the generation "restored"

    void SetUp() override
    {
        BackupCrash::SetUp();
        program = root.filePath(u"program"_s);
        QDir().mkpath(program);
        text::writeCp932Lines(program + u"/pelkan.ini"_s,
                              {u"[PELKAN] = "_s + data, u"[SYOKUIN] = "_s + data, u"[KIHON] = "_s + data});
        folder = root.filePath(u"backup"_s);
        QDir().mkpath(folder);
        mark(u"restored"_s);
        runInto(folder, 0);
        mark(u"old"_s);
    }
    // The program started again: what it opens and what it tells.
    QString start()
    {
        test::closeSharedDatabases();
        QString notice;
        const auto failure = app::OpenStartupDatabases(program, &notice);
        EXPECT_EQ(failure, std::nullopt) << failure.value_or(QString()).toStdString();
        return notice;
    }
    QStringList leftovers() const
    {
        return QDir(data).entryList({u"*.pelkan-*"_s, u".pelkan-*"_s, u"*.復元前*"_s}, QDir::Files | QDir::Hidden);
    }
};

// The restore is killed (in a process of its own) at each step between its writes and renames;
// the program started again opens one whole set, all as before or all restored, says once what
// it did, and no copy of the data is lost.
TEST_F(RestoreCrash, KilledAtEachStepOpensOneWholeSetAtTheNextStart)
{
    QStringList stages;
    BackupRun::faultHook() = [&](const QString& stage) { stages << stage; };
    runInto(folder, 1);
    BackupRun::faultHook() = {};
    ASSERT_EQ(marks(), QStringList({u"restored"_s, u"restored"_s, u"restored"_s}));
    for (const char* expected : {"staged 0", "staged 2", "noted", "replace 1", "kept 1", "placed 2", "upgrade", "done", "finished"})
        ASSERT_TRUE(stages.contains(QString::fromUtf8(expected))) << expected << ": " << stages.join(u" | "_s).toStdString();
    const QMap<QString, QByteArray> backupFiles = backup_test::folderBytes(folder);

    for (const QString& stage : stages) {
        SCOPED_TRACE(stage.toStdString());
        mark(u"old"_s);
        ASSERT_TRUE(killedAt(stage, folder, 1)) << "the step was not reached";

        const QString told = start();
        const bool restored = stages.indexOf(stage) >= stages.indexOf(u"done"_s);
        const QString generation = restored ? u"restored"_s : u"old"_s;
        EXPECT_EQ(marks(), QStringList({generation, generation, generation}));
        if (stage == u"finished"_s)
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();  // the restore had ended; only its message was lost
        else if (restored) {
            EXPECT_TRUE(told.startsWith(u"前回のデータの復元は、復元したデータがそろったところで中断されていました。"_s)) << told.toStdString();
            // Each restored file is named, and no blank stands where a name is missing.
            for (const char* name : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"})
                EXPECT_TRUE(told.contains(data + QString::fromUtf8(name))) << name << ": " << told.toStdString();
            EXPECT_FALSE(told.contains(u"データ  は"_s) || told.contains(u"データ は"_s)) << told.toStdString();
        }
        else
            EXPECT_TRUE(told.startsWith(u"前回のデータの復元は"_s) && told.contains(u"復元前"_s)) << told.toStdString();
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u" "_s).toStdString();
        for (const char* name : {"pelkan.mdb-journal", "syokuin.mdb-journal", "kihon.mdb-journal"})
            EXPECT_FALSE(QFile::exists(data + QString::fromUtf8(name))) << name;
        // Told once: the next start finds nothing, and the backup itself is untouched.
        EXPECT_EQ(start(), QString());
        EXPECT_TRUE(backup_test::folderBytes(folder) == backupFiles);
        // And a restore runs again from here.
        mark(u"old"_s);
        runInto(folder, 1);
        EXPECT_EQ(marks(), QStringList({u"restored"_s, u"restored"_s, u"restored"_s}));
    }
}

// A restore cut off where every live name still holds a whole file (before its first rename,
// or once the restored set is complete) is settled by the next backup as by the next start:
// the backup tells what was done and then copies one whole set.
TEST_F(RestoreCrash, TheNextBackupSettlesACutOffRestoreFirst)
{
    const struct {
        const char* stage;
        const char* generation;
        const char* told;
    } cases[] = {{"noted", "old", "前回のデータの復元は途中で中断されていました。"},
                 {"done", "restored", "前回のデータの復元は、復元したデータがそろったところで中断されていました。"}};
    QStringList texts;  // outlives the loop: the boxes' hook keeps it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        mark(u"old"_s);
        ASSERT_TRUE(killedAt(QString::fromUtf8(c.stage), folder, 1)) << "the step was not reached";
        reopen();
        texts.clear();
        ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
            texts << r.text;
            return ui::buttonAnswers(r.buttons).first();
        });
        const QString again = root.filePath(u"again-%1"_s.arg(QString::fromUtf8(c.stage)));
        QDir().mkpath(again);
        runInto(again, 0);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.first().startsWith(QString::fromUtf8(c.told))) << texts.first().toStdString();
        EXPECT_EQ(texts.last(), u"データの控え作成は完了しました。"_s);
        const QString g = QString::fromUtf8(c.generation);
        EXPECT_EQ(marks(), QStringList({g, g, g}));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u" "_s).toStdString();
        jet::Database copy = jet::Database::open(again + u"/Kihon.MDB"_s, true);
        EXPECT_EQ(copy.scalar(u"SELECT [所属名] FROM [所属マスター]"_s).toString(), g);
    }
}

// The restored file that a restore cut off before its note left beside a live one waits while
// another clerk has the data open (the start goes on, on the data as they are), and goes with
// the first start that has them to itself.
TEST_F(RestoreCrash, PiecesOfACutOffRestoreWaitWhileAnotherClerkWorks)
{
    const QString piece = data + u"kihon.mdb.pelkan-new"_s;
    put(piece, "restored bytes");
    {
        jet::Database other = jet::Database::open(data + u"kihon.mdb"_s);
        EXPECT_EQ(start(), QString());
        EXPECT_TRUE(QFile::exists(piece));
        EXPECT_EQ(marks(), QStringList({u"old"_s, u"old"_s, u"old"_s}));
    }
    const QString told = start();
    EXPECT_TRUE(told.contains(u"kihon.mdb.pelkan-new"_s)) << told.toStdString();
    EXPECT_FALSE(QFile::exists(piece));
    EXPECT_EQ(marks(), QStringList({u"old"_s, u"old"_s, u"old"_s}));
}

// A use-lock file that another user made (mode 0644, as that user's umask left it): the
// restore of a clerk who is another user replaces it once nobody holds it, and where the
// folder does not let it (a sticky folder), the message names the file and its owner.
TEST_F(RestoreCrash, ALockFileOfAnotherUserIsReplacedOrNamed)
{
    const QString work = root.filePath(u"other-xdg"_s);
    QDir().mkpath(work);
    for (const QString& p : {data, folder, work, root.filePath(u"config"_s)}) test::shareWithEveryone(p);
    for (const QString& dir : {data, folder})
        for (const QString& name : QDir(dir).entryList(QDir::Files)) {
            test::shareWithEveryone(dir + u"/"_s + name);
            if (::geteuid() == 0 && ::chown(QFile::encodeName(dir + u"/"_s + name).constData(), test::kOtherUser, test::kOtherUser) != 0)
                FAIL() << "chown";
        }
    test::closeSharedDatabases();
    jet::closeParkedConnections();
    const QString lock = data + u"pelkan.mdb-lock"_s;
    put(lock, QByteArray());
    ::chmod(QFile::encodeName(lock).constData(), ::geteuid() == 0 ? 0644 : 0444);

    // What the other clerk's restore shows last, and whether the data are the restored ones.
    auto restoreAsOther = [&](const QString& expectedPiece) {
        return test::asAnotherClerk([&] {
            qputenv("XDG_DATA_HOME", work.toUtf8());
            QString last;
            ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
                last = r.text;
                return ui::buttonAnswers(r.buttons).first();
            });
            reopen();
            runInto(folder, 1);
            const bool restored = marks() == QStringList({u"restored"_s, u"restored"_s, u"restored"_s});
            if (!last.contains(expectedPiece)) {
                std::fprintf(stderr, "last message: %s\n", last.toUtf8().constData());
                return 2;
            }
            return restored ? 0 : 1;
        });
    };
    if (::geteuid() == 0) {
        // A folder that keeps each user's files to that user (sticky): the file stays.
        ::chmod(QFile::encodeName(data).constData(), 01777);
        EXPECT_EQ(restoreAsOther(u"ロックファイル 'pelkan.mdb-lock' はほかのユーザー（root）のファイルで、書き込みできません。"_s), 1);
        EXPECT_TRUE(QFile::exists(lock));
    }
    // A folder that every clerk may write: the abandoned lock file gives way.
    ::chmod(QFile::encodeName(data).constData(), 0777);
    EXPECT_EQ(restoreAsOther(u"データの復元は完了しました。"_s), 0);
    reopen();
    EXPECT_EQ(marks(), QStringList({u"restored"_s, u"restored"_s, u"restored"_s}));
    // The lock files made from now on let every clerk of the folder write them.
    EXPECT_EQ(QFile::permissions(data + u"kihon.mdb-lock"_s) & (QFile::WriteGroup | QFile::WriteOther),
              QFile::WriteGroup | QFile::WriteOther);
}

}  // namespace

namespace {

using test::FileFaults;

// What the boxes of a run said; the failure question is answered No (the run ends there), every
// other box with its first button.
struct Told {
    QStringList texts;
    Told()
    {
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            texts << r.text;
            return r.text.contains(u"続行しますか？"_s) ? ui::vbNo : ui::buttonAnswers(r.buttons).first();
        });
    }
    ~Told() { ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) { return ui::buttonAnswers(r.buttons).first(); }); }
};

// The generation marks of the copies of a backup folder.
QStringList marksIn(const QString& folder)
{
    auto one = [&](const QString& name, const QString& sql) {
        const QString path = folder + u"/"_s + name;
        if (test::integrityOf(path) != u"ok 0"_s)
            return test::integrityOf(path);
        jet::Database db = jet::Database::open(path, true);
        const QString g = db.scalar(sql).toString();
        jet::closeForGood(db);
        return g;
    };
    return {one(u"Pelkan.MDB"_s, u"SELECT [電話番号] FROM [事業所データ]"_s), one(u"Kihon.MDB"_s, u"SELECT [所属名] FROM [所属マスター]"_s),
            one(u"Syokuin.MDB"_s, u"SELECT [名字] FROM [基本情報]"_s)};
}

// The files under folder that this process holds open.
QStringList openUnder(const QString& folder)
{
    QStringList open;
    const QString prefix = QFileInfo(folder).canonicalFilePath() + u"/"_s;
    for (const QString& fd : QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(u"/proc/self/fd/"_s + fd);
        if (target.startsWith(prefix))
            open << target;
    }
    return open;
}

// Each write, sync and rename of a backup fails in turn: the run says so, naming the file, and the
// folder holds one whole backup, the old one or (once the new one was committed) the new one.
TEST_F(BackupCrash, EachFailedWriteSyncOrRenameLeavesOneWholeBackupAndSaysSo)
{
    QList<FileFaults::Step> steps;
    int committedAt = -1;
    {
        // Over an old backup, as every run below.
        const QString folder = root.filePath(u"dry"_s);
        QDir().mkpath(folder);
        mark(u"old"_s);
        runInto(folder, 0);
        mark(u"new"_s);
        FileFaults dry;
        runInto(folder, 0);
        steps = dry.seen;
        for (int i = 0; i < steps.size(); ++i)
            if (steps[i].kind == shell::FileStep::Rename && steps[i].path.endsWith(u".pelkan-commit"_s))
                committedAt = i + 1;  // once the folder holds the note for good
        ASSERT_GE(dry.count(shell::FileStep::Sync), 5);
        ASSERT_GE(dry.count(shell::FileStep::Rename), 5);
        ASSERT_GE(committedAt, 0);
    }
    for (int k = 0; k < steps.size(); ++k) {
        const QString folder = root.filePath(u"f%1"_s.arg(k));
        QDir().mkpath(folder);
        mark(u"old"_s);
        runInto(folder, 0);
        mark(u"new"_s);
        Told told;
        {
            FileFaults faults(k);
            runInto(folder, 0);
        }
        SCOPED_TRACE(FileFaults::describe(steps[k]));
        ASSERT_FALSE(told.texts.isEmpty());
        // The old record's filler that could not be copied is only filler: the backup goes on.
        const bool done = told.texts.last() == u"データの控え作成は完了しました。"_s;
        if (!done) {
            const QStringList questions = told.texts.filter(u"続行しますか？"_s);
            ASSERT_FALSE(questions.isEmpty()) << told.texts.join(u"\n"_s).toStdString();
            EXPECT_TRUE(questions.first().contains(QFileInfo(steps[k].path).fileName())) << questions.first().toStdString();
        }
        EXPECT_TRUE(dbs().DbKyuyo.isOpen() && dbs().DbSyokuin.isOpen() && dbs().DbKihon.isOpen());
        EXPECT_EQ(marks(), QStringList({u"new"_s, u"new"_s, u"new"_s}));
        // The next run of the folder finishes a committed backup or drops its pieces.
        finishPendingBackup(folder);
        const QString g = done || k > committedAt ? u"new"_s : u"old"_s;
        EXPECT_EQ(marksIn(folder), QStringList({g, g, g}));
        EXPECT_TRUE(QDir(folder).entryList({u".pelkan-*"_s}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A memory stick can be taken out after a backup, and a restore's sources are let go: the run
// holds none of their files open.
TEST_F(BackupCrash, NoFileOfTheBackupFolderOrTheWorkFolderStaysOpen)
{
    const QString folder = root.filePath(u"stick"_s);
    QDir().mkpath(folder);
    mark(u"x"_s);
    runInto(folder, 0);
    EXPECT_EQ(openUnder(folder), QStringList());
    runInto(folder, 1);
    EXPECT_EQ(marks(), QStringList({u"x"_s, u"x"_s, u"x"_s}));
    EXPECT_EQ(openUnder(folder), QStringList());
    EXPECT_EQ(openUnder(workFolder()), QStringList());
}

// Each write, sync and rename of a restore fails in turn: the run ends with the data all as
// before or all restored, and says which; the next start finds one whole set as well.
TEST_F(RestoreCrash, EachFailedWriteSyncOrRenameLeavesOneWholeSetAndSaysSo)
{
    QList<FileFaults::Step> steps;
    {
        FileFaults dry;
        runInto(folder, 1);
        steps = dry.seen;
        ASSERT_EQ(marks(), QStringList({u"restored"_s, u"restored"_s, u"restored"_s}));
        ASSERT_GE(dry.count(shell::FileStep::Rename), 7);  // the note, each file twice, the note again
    }
    const QStringList old{u"old"_s, u"old"_s, u"old"_s}, restored{u"restored"_s, u"restored"_s, u"restored"_s};
    for (int k = 0; k < steps.size(); ++k) {
        mark(u"old"_s);
        Told told;
        {
            FileFaults faults(k);
            runInto(folder, 1);
        }
        SCOPED_TRACE(FileFaults::describe(steps[k]));
        ASSERT_FALSE(told.texts.isEmpty());
        const QString last = told.texts.last();
        const QStringList now = marks();
        EXPECT_TRUE(now == old || now == restored) << now.join(u" "_s).toStdString();
        if (last != u"データの復元は完了しました。"_s) {
            // Told with the file's name; nothing restored, or restored with a notice.
            const QString all = told.texts.join(u"\n"_s);
            EXPECT_TRUE(all.contains(QFileInfo(steps[k].path).fileName())) << all.toStdString();
            EXPECT_EQ(now == restored, last.startsWith(u"データは復元しましたが"_s)) << last.toStdString();
        }
        EXPECT_TRUE(dbs().DbKyuyo.isOpen() && dbs().DbSyokuin.isOpen() && dbs().DbKihon.isOpen());
        start();
        EXPECT_EQ(marks(), now);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u" "_s).toStdString();
    }
}

// The restored files keep the group and mode of the files they replace: the other clerks of a
// group-shared folder go on writing them.
TEST_F(RestoreCrash, RestoredFilesKeepTheGroupAndModeOfTheLiveOnes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another group needs root";
    const gid_t group = 100;
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) {
        const QByteArray p = QFile::encodeName(data + QString::fromUtf8(f));
        ASSERT_EQ(::chown(p.constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(p.constData(), 0660), 0);
    }
    runInto(folder, 1);
    ASSERT_EQ(marks(), QStringList({u"restored"_s, u"restored"_s, u"restored"_s}));
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(data + QString::fromUtf8(f)).constData(), &st), 0);
        EXPECT_EQ(st.st_gid, group) << f;
        EXPECT_EQ(st.st_mode & 07777, 0660u) << f;
    }
}

// A work folder whose disk is nearly full: the restore says that disk has too little room,
// naming the folder and the room needed, not that the backup is too large.
TEST_F(RestoreCrash, ANearlyFullWorkDiskIsToldAsSuch)
{
    const QString xdg = root.filePath(u"xdg"_s);
    QDir().mkpath(xdg);
    // A small disk of its own under the work folder: less room than the margin.
    if (::mount("tmpfs", QFile::encodeName(xdg).constData(), "tmpfs", 0, "size=48m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(xdg)};
    Told told;
    runInto(folder, 1);
    ASSERT_FALSE(told.texts.isEmpty());
    const QString last = told.texts.last();
    EXPECT_TRUE(last.startsWith(u"作業フォルダ "_s + workFolder() + u" のあるディスクの空き容量が足りないため、復元できません。"_s))
        << last.toStdString();
    EXPECT_TRUE(last.contains(u"MB の空きが必要ですが"_s)) << last.toStdString();
    EXPECT_FALSE(last.contains(u"大きすぎる"_s));
    EXPECT_EQ(marks(), QStringList({u"old"_s, u"old"_s, u"old"_s}));
}

}  // namespace

// ---- What another clerk of the group, or a folder received from elsewhere, puts into a backup
// folder: acted on only as the program writes it, never followed out of the folder.

#include "support/PlantedFiles.h"

namespace {

struct PlantedBackup : RestoreCrash {
    QString outside;  // the clerk's home: a private letter and shell settings
    QStringList texts;
    void SetUp() override
    {
        RestoreCrash::SetUp();
        outside = root.filePath(u"home-a/"_s);
        test::plantFile(outside + u".profile"_s, "A's profile", 0600);
        test::plantFile(outside + u"letter.txt"_s, "A's own letter", 0600);
        answerAll();
    }
    // Every box is kept; a question is answered by its first button, or by yes when given.
    void answerAll(std::optional<bool> yes = std::nullopt)
    {
        ui::setMsgBoxHook([this, yes](const ui::MsgBoxRequest& r) {
            texts << r.text;
            const QList<int> answers = ui::buttonAnswers(r.buttons);
            if (yes && answers.contains(ui::vbYes) && r.text.contains(u"が違います"_s))
                return *yes ? int(ui::vbYes) : int(ui::vbNo);
            return answers.first();
        });
    }
    QString told() const { return texts.join(u"\n"_s); }
};

// A commit note naming anything but the backup's own files is refused whole by the backup and
// by the restore, before anything is asked or moved.
TEST_F(PlantedBackup, ACommitNoteNamingOtherFilesIsRefusedAndMovesNothing)
{
    const QString commit = folder + u"/.pelkan-commit"_s;
    const char* names[] = {"../../home-a/.profile", "../data/pelkan.mdb", "Pelkan.MDB/x", "notes.txt", "..\\Pelkan.MDB"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QDir(folder).mkpath(u".pelkan-part-.."_s);  // so that the joined path is there
        test::plantFile(folder + u"/.pelkan-part-"_s + QString::fromUtf8(name), "B's database");
        test::plantFile(commit, QByteArray(name) + "\n");
        for (int mode : {0, 1}) {
            SCOPED_TRACE(mode);
            mark(u"live"_s);
            const auto home = test::treeOf(outside);
            const auto backup = test::treeOf(folder);
            const auto live = test::treeOf(data);
            texts.clear();
            runInto(folder, mode);
            EXPECT_TRUE(told().contains(commit) && told().contains(u"使いません"_s)) << told().toStdString();
            EXPECT_EQ(test::treeOf(outside), home);
            EXPECT_EQ(test::treeOf(folder), backup);
            EXPECT_EQ(marks(), QStringList({u"live"_s, u"live"_s, u"live"_s}));
            (void)live;
        }
        QDir(folder + u"/.pelkan-part-.."_s).removeRecursively();
        QFile::remove(commit);
        QFile::remove(folder + u"/.pelkan-part-"_s + QString::fromUtf8(name));
    }
}

// A link where the backup's record or a copy belongs: the backup does not copy the file it
// points at into the shared folder, the restore does not read it, and the clerk is told its name.
TEST_F(PlantedBackup, ALinkWhereTheRecordOrACopyBelongsIsRefusedNamed)
{
    const struct {
        const char* name;
        int mode;
    } cases[] = {{"事業所名", 0}, {"Kihon.MDB", 1}, {"事業所名", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.mode);
        const QString at = folder + u'/' + QString::fromUtf8(c.name);
        const QByteArray kept = backup_test::bytesOf(at);
        QFile::rename(at, at + u".kept"_s);
        test::plantLink(outside + u"letter.txt"_s, at);
        mark(u"live"_s);
        const auto home = test::treeOf(outside);
        const auto backup = test::treeOf(folder);
        texts.clear();
        runInto(folder, c.mode);
        EXPECT_TRUE(told().contains(QString::fromUtf8(c.name)) && told().contains(u"シンボリックリンク"_s)) << told().toStdString();
        EXPECT_EQ(test::treeOf(outside), home);
        EXPECT_EQ(test::treeOf(folder), backup);
        EXPECT_FALSE(told().contains(u"A's own letter"_s));
        EXPECT_EQ(marks(), QStringList({u"live"_s, u"live"_s, u"live"_s}));
        QFile::remove(at);
        QFile::rename(at + u".kept"_s, at);
        EXPECT_EQ(backup_test::bytesOf(at), kept);
    }
}

// Copies of another business beside a record that names this one: the copies' own business is
// read and asked about as the forced restore asks; No restores nothing.
TEST_F(PlantedBackup, CopiesOfAnotherBusinessAreAskedAboutAsTheForcedRestoreAsks)
{
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = '丙運輸'"_s);
    mark(u"other"_s);
    const QString other = root.filePath(u"other"_s);
    QDir().mkpath(other);
    runInto(other, 0);
    // The record is made to name this business.
    BackupRecord rec = readRecordFile(other + u"/事業所名"_s);
    rec.OfficeName = u"山田商店"_s;
    QFile::remove(other + u"/事業所名"_s);
    writeRecordFile(other + u"/事業所名"_s, rec);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = '山田商店'"_s);
    LoadJigyosyoData();
    const QString asked = u"控えのデータ:｢丙運輸｣と｢山田商店｣が違います\r\n強制に復元しますがよろしいですか？"_s;
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        mark(u"live"_s);
        texts.clear();
        answerAll(yes);
        runInto(other, 1);
        EXPECT_TRUE(texts.contains(asked)) << told().toStdString();
        const QString g = yes ? u"other"_s : u"live"_s;
        EXPECT_EQ(marks(), QStringList({g, g, g}));
    }
    // The copies of this business ask nothing more than the usual question.
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = '山田商店'"_s);
    LoadJigyosyoData();
    texts.clear();
    answerAll(false);
    runInto(folder, 1);
    EXPECT_FALSE(told().contains(u"控えのデータ"_s)) << told().toStdString();
    EXPECT_EQ(marks(), QStringList({u"restored"_s, u"restored"_s, u"restored"_s}));
}

}  // namespace
