// A backup whose process is killed at each step of its copying and replacing: the folder then
// holds the whole old backup or the whole new one, never a mixture, and it restores.
#include "backup/BackupRun.h"
#include "backup/clsDrive.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelkan;
using namespace pelkan::backup;
using namespace Qt::StringLiterals;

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
        test::closeSharedDatabases();
        const pid_t child = ::fork();
        if (child == 0) {
            reopen();
            BackupRun::faultHook() = [&](const QString& s) {
                if (s == stage) ::_exit(0);
            };
            runInto(folder, 0);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the step was not reached";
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

}  // namespace
