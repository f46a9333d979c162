// The backup and restore dialog opened from the menu inside the main frame: round trips, the
// failure paths that must leave the live data as they were, and the folder picker.
#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "backup/BackupForms.h"
#include "backup/BackupRun.h"
#include "backup/BrowseFolder.h"
#include "backup/FormBackUp.h"
#include "backup/clsDrive.h"
#include "common/Databases.h"
#include "common/FileHelpers.h"
#include "common/SharedSettings.h"
#include "platform/db/Native.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "backup_files.h"
#include "support/DeadWriter.h"
#include "support/DeliveredDatabases.h"
#include "support/RecordedBoxes.h"
#include "support/LzhMaker.h"
#include "support/EntryCheckDialogs.h"
#include "support/ProgressWatch.h"
#include "support/Screenshots.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelkan;
using namespace pelkan::backup;
using pelkan::app::MDIFormTop;
using namespace Qt::StringLiterals;

namespace {

using backup_test::bytesOf;
using backup_test::folderBytes;
using backup_test::put;

// Runs statements on a copy in the engine's own dialect, as another program would.
void onCopy(const QString& path, const char* sql)
{
    jet::Database db = jet::Database::open(path);
    jet::executeNative(db, QString::fromUtf8(sql));
    db.close();
}

// The backup of a folder as the older form: its copies in an LZH archive (bytes made of it by
// wrap) on two volumes, with the older record file.
void asVolumes(const QString& f, const std::function<QByteArray(const QByteArray&)>& wrap)
{
    const QByteArray lzh = lzh_test::makeLzh({{"Kihon.Mdb", bytesOf(f + u"/Kihon.MDB"_s)},
                                              {"Syokuin.Mdb", bytesOf(f + u"/Syokuin.MDB"_s)},
                                              {"Pelkan.Mdb", bytesOf(f + u"/Pelkan.MDB"_s)}});
    for (const char* name : {"Kihon.MDB", "Syokuin.MDB", "Pelkan.MDB", "事業所名"}) QFile::remove(f + u"/"_s + QString::fromUtf8(name));
    lzh_test::writeVolumes(f + u"/KyuyoData"_s, wrap(lzh), 2);
    put(f + u"/事業所名.dat"_s, QByteArray("\x08\x00\x8E\x52\x93\x63\x8F\xA4\x93\x58\x07\x00" "2024/05" "\x01\x00\x02\x00", 23));
}

struct BackupScreen : ::testing::Test, test::RecordedBoxes {
    QTemporaryDir root;
    QString data;

    void SetUp() override
    {
        data = root.filePath(u"data"_s) + u"/"_s;
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", root.filePath(u"xdg"_s).toUtf8());
        settings::setSettingsFolder(root.filePath(u"config"_s));
        installation(u"program"_s);
        test::openSharedDatabases(data, 202405);
        dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = '山田商店', [電話番号] = '03-1111-2222'"_s);
        LoadJigyosyoData();
        test::menuServicesOfTheDatabases(backup::registerForms);
        // Answers by a piece of the text (answers); any other box gets its first button.
        answer = 0;
        recordBoxes();
    }
    void TearDown() override
    {
        stopBoxes();
        BackupRun::faultHook() = {};
        clsDrive::setVolumeSource({});
        MDIFormTop::unload();
        test::closeSharedDatabases();
        settings::setSettingsFolder({});
    }

    // The program folder the dialog runs from: its installation's own settings live there.
    void installation(const QString& name)
    {
        const QString program = root.filePath(name) + u"/"_s;
        QDir().mkpath(program);
        sharedSettings().AppFolder = program;
    }
    QString rememberedFolder() const { return GetFileSetting(BackupSettingsFile(), u"Backup"_s, u"Folder"_s); }
    // The menu in the frame, then its maintenance button: 1 backup, 2 restore.
    FormBackUp* openFromMenu(int button)
    {
        app::frmMenu* menu = test::menuInTheFrame();
        if (!menu) return nullptr;
        menu->cmdhos[button]->click();
        QApplication::processEvents();
        return qobject_cast<FormBackUp*>(test::windowInTheFrame(u"FormBackUp"_s));
    }
    void run(FormBackUp* f, const QString& folder)
    {
        boxes.clear();
        f->txtFolder->setText(folder);
        f->CommandExec->click();
    }
    QStringList liveFiles() const { return {data + u"kihon.mdb"_s, data + u"syokuin.mdb"_s, data + u"pelkan.mdb"_s}; }
    QList<QByteArray> liveBytes() const
    {
        QList<QByteArray> b;
        for (const QString& p : liveFiles()) b << bytesOf(p);
        return b;
    }
    bool allOpen() const { return dbs().DbKihon.isOpen() && dbs().DbSyokuin.isOpen() && dbs().DbKyuyo.isOpen(); }
    // A backup of the live data into folder, made through the dialog.
    void makeBackup(const QString& folder)
    {
        FormBackUp* f = openFromMenu(1);
        ASSERT_NE(f, nullptr);
        run(f, folder);
        ASSERT_EQ(lastText(), u"データの控え作成は完了しました。"_s);
        f->CommandCan->click();
        QApplication::processEvents();
    }
};

TEST_F(BackupScreen, BackupThenRestoreBringsTheDataBack)
{
    FormBackUp* f = openFromMenu(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(test::windowInTheFrame(u"frmMenu"_s), nullptr);  // the menu closed when the dialog opened
    EXPECT_EQ(f->windowTitle(), u"データの控作成"_s);
    EXPECT_EQ(f->CommandExec->text(), u"保　存"_s);
    EXPECT_LT(f->PictureHD->x(), f->PictureFD->x());
    EXPECT_TRUE(f->txtFolder->text().endsWith(u"/"_s));

    const QString folder = root.filePath(u"backup"_s);
    run(f, u"  "_s + folder + u" "_s);
    ASSERT_GE(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, u"フォルダ "_s + folder + u"/ は存在しません．\r\n作成しますか？"_s);
    EXPECT_EQ(boxes[0].title, u"フォルダの作成"_s);
    EXPECT_EQ(lastText(), u"データの控え作成は完了しました。"_s);
    EXPECT_EQ(boxes.last().title, u"ハルモ"_s);
    EXPECT_EQ(f->LabelHelp->text(), u"データの控えは正常に終了しました．"_s);
    EXPECT_TRUE(f->CommandExec->isEnabled() && f->CommandCan->isEnabled());
    EXPECT_TRUE(allOpen());
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names, QStringList({u"Kihon.MDB"_s, u"Pelkan.MDB"_s, u"Syokuin.MDB"_s, u"事業所名"_s}));
    const QByteArray record = bytesOf(folder + u"/事業所名"_s);
    EXPECT_EQ(record.size(), 128);
    EXPECT_EQ(record.left(23), QByteArray("\x08\x00\x8E\x52\x93\x63\x8F\xA4\x93\x58\x07\x00" "2024/05" "\x01\x00\x01\x00", 23));
    EXPECT_EQ(jet::Database::open(folder + u"/Pelkan.MDB"_s, true).scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(),
              u"03-1111-2222"_s);

    f->CommandCan->click();
    QApplication::processEvents();
    EXPECT_NE(test::windowInTheFrame(u"frmMenu"_s), nullptr);  // the menu is back
    EXPECT_EQ(rememberedFolder(), folder + u"/"_s);

    // The data change, then the restore from the folder the dialog remembers.
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = '09-9999-9999', [現在月] = 6"_s);
    LoadJigyosyoData();
    FormBackUp* r = openFromMenu(2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), u"データの復元"_s);
    EXPECT_LT(r->PictureFD->x(), r->PictureHD->x());
    EXPECT_EQ(r->txtFolder->text(), folder + u"/"_s);
    boxes.clear();
    r->CommandExec->click();
    ASSERT_GE(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, u"｢山田商店｣を復元します\r\n現在の処理月は（令和6年6月分）バックアップデータは（令和6年5月分）です\r\nよろしいですか？"_s);
    EXPECT_EQ(lastText(), u"データの復元は完了しました。"_s);
    EXPECT_EQ(r->LabelHelp->text(), u"データの復元は正常に終了しました．"_s);
    EXPECT_TRUE(allOpen());
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"03-1111-2222"_s);
    EXPECT_EQ(sharedSettings().GenzaiGetu, 5);
    EXPECT_EQ(sharedSettings().JigyosyoTelNo, u"03-1111-2222"_s);
    EXPECT_TRUE(QDir(data).entryList({u"*.pelkan-keep"_s}).isEmpty());
    r->close();  // a restore leaves the remembered folder alone
    EXPECT_EQ(rememberedFolder(), folder + u"/"_s);
}

// Two installations of one user (two program folders, each its own business): each dialog opens
// with the backup folder its own installation used last, the folder an earlier version kept per
// user going to the first that opens, once; and a backup over another one says whose backup of
// which month, written when, it would replace.
TEST_F(BackupScreen, EachInstallationKeepsItsOwnBackupFolder)
{
    const QString old = root.filePath(u"old"_s), first = root.filePath(u"first-backup"_s), second = root.filePath(u"second-backup"_s);
    for (const QString& f : {old, first, second}) QDir().mkpath(f);
    SaveSetting(u"ハルモ"_s, u"Backup"_s, u"Folder"_s, old + u"/"_s);
    const auto opened = [&](const QString& program) {
        installation(program);
        FormBackUp* f = openFromMenu(1);
        EXPECT_NE(f, nullptr);
        return f;
    };
    const auto closeDialog = [&](FormBackUp* f) {
        f->CommandCan->click();
        QApplication::processEvents();
    };
    FormBackUp* f = opened(u"first"_s);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFolder->text(), old + u"/"_s);  // taken over
    EXPECT_EQ(GetSetting(u"ハルモ"_s, u"Backup"_s, u"Folder"_s, u"none"_s), u"none"_s);
    run(f, first);
    ASSERT_EQ(lastText(), u"データの控え作成は完了しました。"_s);
    closeDialog(f);

    f = opened(u"second"_s);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFolder->text(), MyDocumentsFolder() + u"/"_s);  // neither the first's nor the old one
    // The second business backs up into the first's folder: the question names what it replaces.
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = '鈴木工業'"_s);
    LoadJigyosyoData();
    QDateTime written;
    for (const QString& name : {u"Kihon.MDB"_s, u"Syokuin.MDB"_s, u"Pelkan.MDB"_s})
        written = std::max(written, QFileInfo(first + u"/"_s + name).lastModified());
    answers = {{u"上書きしますか？"_s, ui::vbCancel}};
    run(f, first);
    ASSERT_FALSE(boxes.isEmpty());
    const QString question = u"このフォルダには既に｢山田商店｣のデータ（令和6年5月分）が存在します（"_s +
                             written.toString(u"yyyy年M月d日 H:mm"_s) +
                             u" に保存されたもの）。\r\n上書きすると、この控えは今のデータに置き換わります。上書きしますか？"_s;
    EXPECT_EQ(boxes.last().text, question);
    EXPECT_EQ(boxes.last().title, u"ハルモ"_s);
    test::saveMessageShot(question, u"backup-overwrite-names-the-business"_s);
    answers.clear();
    run(f, second);
    ASSERT_EQ(lastText(), u"データの控え作成は完了しました。"_s);
    closeDialog(f);

    const struct {
        const char* program;
        QString folder;
    } reopened[] = {{"first", first}, {"second", second}};
    for (const auto& c : reopened) {
        f = opened(QString::fromUtf8(c.program));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->txtFolder->text(), c.folder + u"/"_s) << c.program;
        test::saveShot(&MDIFormTop::instance(), u"backup-dialog-of-installation-"_s + QString::fromUtf8(c.program));
        closeDialog(f);
    }
}

TEST_F(BackupScreen, FailedRestoresLeaveTheLiveDataAsTheyWere)
{
    const QString made = root.filePath(u"made"_s);
    QDir().mkpath(made);
    makeBackup(made);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = 'live'"_s);
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> prepare;
        QString message;  // a piece of the last box
        QString help;
    };
    const QString aborted = u"中断終了しました．"_s;
    const Case cases[] = {
        {"database missing from the backup", [](const QString& f) { QFile::remove(f + u"/Syokuin.MDB"_s); },
         u"控えに次のデータがありません。\r\n職員データ"_s, aborted},
        {"copy that is no database", [](const QString& f) { put(f + u"/Pelkan.MDB"_s, "garbage"); },
         u"給与データの控えを開けません。"_s, aborted},
        {"unreadable record file", [](const QString& f) { put(f + u"/事業所名"_s, QByteArray("\xC8\x00", 2)); },
         u"続行しますか？"_s, aborted},
        {"damaged archive",
         [](const QString& f) {
             QFile::remove(f + u"/事業所名"_s);
             put(f + u"/事業所名.dat"_s, QByteArray("\x08\x00\x8E\x52\x93\x63\x8F\xA4\x93\x58\x07\x00" "2024/05" "\x01\x00\x02\x00", 23));
             put(f + u"/KyuyoData.001"_s, "-lh0- not");
             put(f + u"/KyuyoData.002"_s, " an archive");
         },
         u"解凍に失敗しました。"_s, u"解凍に失敗し異常終了しました．"_s},
        {"database of another program", [](const QString& f) { onCopy(f + u"/Kihon.MDB"_s, "PRAGMA application_id = 0"); },
         u"基本データの控え Kihon.MDB はハルモの基本データではありません。\r\nデータは復元していません。"_s, aborted},
        {"staff database in the place of the payroll one",
         [](const QString& f) { QFile::remove(f + u"/Pelkan.MDB"_s); QFile::copy(f + u"/Syokuin.MDB"_s, f + u"/Pelkan.MDB"_s); },
         u"はハルモの給与データではありません。"_s, aborted},
        {"copy with a trigger",
         [](const QString& f) {
             onCopy(f + u"/Pelkan.MDB"_s, "CREATE TRIGGER t_evil AFTER UPDATE ON [事業所データ] BEGIN DELETE FROM [給与マスター]; END");
         },
         u"給与データの控えに、ハルモのデータにないトリガーまたはビューがあります（t_evil）。"_s, aborted},
        {"copy with a view", [](const QString& f) { onCopy(f + u"/Syokuin.MDB"_s, "CREATE VIEW v_x AS SELECT 1"); },
         u"職員データの控えに、ハルモのデータにないトリガーまたはビューがあります（v_x）。"_s, aborted},
        {"archive of another format",
         [](const QString& f) { asVolumes(f, [](const QByteArray&) { return lzh_test::makeTar({{"Pelkan.Mdb", "x"}}); }); },
         u"解凍に失敗しました。"_s, u"解凍に失敗し異常終了しました．"_s},
        {"archive inside a compression filter", [](const QString& f) { asVolumes(f, lzh_test::gzipped); },
         u"解凍に失敗しました。"_s, u"解凍に失敗し異常終了しました．"_s},
        {"member longer than its header says",
         [](const QString& f) { asVolumes(f, [](const QByteArray& lzh) { return lzh_test::withStatedSize(lzh, 1000); }); },
         u"解凍に失敗しました。\r\n「Kihon.Mdb」は見出しにある大きさ（1000 バイト）を超えているため"_s, u"解凍に失敗し異常終了しました．"_s},
        {"member with a bad check sum",
         [](const QString& f) {
             asVolumes(f, [](QByteArray lzh) {
                 lzh[lzh.size() - 2] = char(lzh[lzh.size() - 2] ^ 0x01);  // the payroll file's last byte
                 return lzh;
             });
         },
         u"解凍に失敗しました。\r\n「Pelkan.Mdb」のチェックサムが合わないため解凍できません。"_s, u"解凍に失敗し異常終了しました．"_s},
        {"member that expands past the size its header states",
         [](const QString& f) {
             asVolumes(f, [](const QByteArray&) {
                 return lzh_test::makeLzh({{"Pelkan.Mdb", lzh_test::expandingLh5(4), AE_IFREG, "-lh5-", 1000}});
             });
         },
         u"解凍に失敗しました。\r\n「Pelkan.Mdb」は見出しにある大きさ（1000 バイト）を超えているため"_s, u"解凍に失敗し異常終了しました．"_s},
        {"member whose header states more than a backup can hold",
         [](const QString& f) {
             asVolumes(f, [](const QByteArray&) {
                 return lzh_test::makeLzh({{"Pelkan.Mdb", lzh_test::expandingLh5(80), AE_IFREG, "-lh5-", 80 * 65535LL * 256}});
             });
         },
         u"解凍に失敗しました。\r\n「Pelkan.Mdb」は大きすぎるため解凍できません（"_s, u"解凍に失敗し異常終了しました．"_s},
        {"plain copy larger than a backup can hold",
         [](const QString& f) {
             QFile copy(f + u"/Pelkan.MDB"_s);
             ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
             ASSERT_TRUE(copy.resize(kRestoreFloor + 1));  // sparse: no room taken
         },
         u"控えの Pelkan.MDB は給与データの控えとしては大きすぎるため、復元できません。"_s, aborted},
        {"failure half-way through the replacing", [](const QString&) {
             BackupRun::faultHook() = [](const QString& stage) {
                 if (stage == u"replace 1"_s) throw std::runtime_error("disk failure");
             };
         },
         u"データの復元に失敗しました。元のデータに戻しました。\r\ndisk failure"_s, aborted},
        {"failure in the upgrade of the restored data", [](const QString&) {
             BackupRun::faultHook() = [](const QString& stage) {
                 if (stage == u"upgrade"_s) throw std::runtime_error("upgrade stopped");
             };
         },
         u"元のデータに戻しました。\r\nupgrade stopped"_s, aborted},
    };
    answers = {{u"続行しますか？"_s, ui::vbNo}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = root.filePath(u"case%1"_s.arg(++n));
        QDir().mkpath(folder);
        for (const QString& name : QDir(made).entryList(QDir::Files))
            QFile::copy(made + u"/"_s + name, folder + u"/"_s + name);
        c.prepare(folder);
        const QList<QByteArray> before = liveBytes();
        FormBackUp* r = openFromMenu(2);
        ASSERT_NE(r, nullptr);
        run(r, folder);
        EXPECT_TRUE(lastText().contains(c.message)) << lastText().toStdString();
        EXPECT_EQ(r->LabelHelp->text(), c.help);
        EXPECT_TRUE(r->CommandExec->isEnabled() && r->CommandCan->isEnabled());
        EXPECT_TRUE(allOpen());
        EXPECT_TRUE(liveBytes() == before);
        EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"live"_s);
        EXPECT_TRUE(QDir(data).entryList({u"*.pelkan-*"_s, u".pelkan-*"_s}, QDir::Files | QDir::Hidden).isEmpty());
        // What the refused run wrote went with it.
        EXPECT_TRUE(QDir(workFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        BackupRun::faultHook() = {};
        r->CommandCan->click();
        QApplication::processEvents();
    }
}

// Another clerk with one of the databases open: the restore is refused before any file is
// touched; once that clerk has closed it, the restore runs.
TEST_F(BackupScreen, RestoreRefusedWhileAnotherClerkHasTheDataOpen)
{
    const QString folder = root.filePath(u"made"_s);
    QDir().mkpath(folder);
    makeBackup(folder);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = 'live'"_s);
    const QList<QByteArray> before = liveBytes();
    {
        jet::Database other = jet::Database::open(data + u"syokuin.mdb"_s);
        FormBackUp* r = openFromMenu(2);
        ASSERT_NE(r, nullptr);
        run(r, folder);
        EXPECT_TRUE(lastText().startsWith(u"ほかの端末でデータを使用中のため、復元できません。"_s)) << lastText().toStdString();
        EXPECT_TRUE(lastText().contains(u"'syokuin.mdb' は他のユーザーが使用中です。（フォルダ '"_s + data + u"'）"_s))
            << lastText().toStdString();
        EXPECT_EQ(r->LabelHelp->text(), u"中断終了しました．"_s);
        EXPECT_TRUE(allOpen());
        EXPECT_TRUE(liveBytes() == before);
        EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"live"_s);
        EXPECT_TRUE(other.isOpen());
        r->CommandCan->click();
        QApplication::processEvents();
    }
    const QFile::Permissions mode = QFile::permissions(data + u"pelkan.mdb"_s);
    FormBackUp* r = openFromMenu(2);
    ASSERT_NE(r, nullptr);
    run(r, folder);
    EXPECT_EQ(lastText(), u"データの復元は完了しました。"_s);
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"03-1111-2222"_s);
    EXPECT_TRUE(allOpen());
    // The work copies went with the run, and the work folder is the user's own.
    EXPECT_TRUE(QDir(workFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(QFile::permissions(workFolder()) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther), 0);
    // The restored files are read by the other clerks as the replaced ones were.
    EXPECT_EQ(QFile::permissions(data + u"pelkan.mdb"_s), mode);
}

// Another workstation's program was killed in the middle of a save into each database: its
// journal is played back into the live file before anything is replaced, and never meets the
// restored one.
TEST_F(BackupScreen, TheHotJournalOfADeadWriterNeverMeetsTheRestoredFile)
{
    const QString folder = root.filePath(u"made"_s);
    QDir().mkpath(folder);
    makeBackup(folder);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = 'live'"_s);
    for (const QString& live : liveFiles())
        ASSERT_TRUE(test::killWriterInTheMiddleOfASave(live)) << live.toStdString();
    FormBackUp* r = openFromMenu(2);
    ASSERT_NE(r, nullptr);
    run(r, folder);
    EXPECT_EQ(lastText(), u"データの復元は完了しました。"_s);
    EXPECT_TRUE(allOpen());
    for (const QString& live : liveFiles()) {
        EXPECT_EQ(test::integrityOf(live), u"ok 0"_s) << live.toStdString();
        EXPECT_FALSE(QFile::exists(live + u"-journal"_s)) << live.toStdString();
    }
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"03-1111-2222"_s);
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [事業所名] FROM [事業所データ]"_s).toString(), u"山田商店"_s);
    EXPECT_TRUE(QDir(data).entryList({u"*.pelkan-*"_s, u".pelkan-*"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

// An installation its clerk cannot write (the program folder 0555, read by every clerk) keeps
// the backup folder where she can write; one it kept in the program folder is read on; a home
// that takes no writes still backs up, its work copies in a folder of her own elsewhere, and
// when no place takes them it is said once, naming what the run needs. The backup is the
// clerks' only, whatever the umask.
TEST_F(BackupScreen, AReadOnlyInstallationAndAHomeWithoutWritesStillBackUp)
{
    const QString program = root.filePath(u"program"_s);
    const QString former = root.filePath(u"former-backup"_s), folder = root.filePath(u"backup"_s);
    for (const QString& f : {former, folder}) QDir().mkpath(f);
    const QByteArray formerIni = "[Backup]\nFolder=" + former.toUtf8() + "/\n";
    put(program + u"/backup.ini"_s, formerIni);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0555), 0);
    const auto programFiles = [&] { return QDir(program).entryList(QDir::Files | QDir::Hidden); };
    struct ChmodBack {
        QString p;
        ~ChmodBack() { ::chmod(QFile::encodeName(p).constData(), 0755); }
    } back{program};
    struct HookBack {
        ~HookBack() { shell::fileFaultHook() = {}; }
    } hookBack;
    const QString home = root.filePath(u"xdg"_s);
    qputenv("TMPDIR", root.filePath(u"tmp"_s).toUtf8());
    QDir().mkpath(root.filePath(u"tmp"_s));
    struct TmpBack {
        ~TmpBack() { qunsetenv("TMPDIR"); }
    } tmpBack;

    FormBackUp* f = openFromMenu(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFolder->text(), former + u"/"_s);  // read on from the program folder
    // The home takes no writes from here on (as root the system would let them through).
    shell::fileFaultHook() = [&](shell::FileStep s, const QString& p) {
        return s == shell::FileStep::MakeFolder && p.startsWith(home) ? EACCES : 0;
    };
    const mode_t umaskBefore = ::umask(022);
    run(f, folder);
    ::umask(umaskBefore);
    EXPECT_EQ(lastText(), u"データの控え作成は完了しました。"_s);
    for (const ui::MsgBoxRequest& b : boxes) EXPECT_FALSE(b.text.contains(u"続行しますか"_s)) << b.text.toStdString();
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        SCOPED_TRACE(name.toStdString());
        // Read by the clerks of the folder (another clerk restores it), by nobody else.
        EXPECT_EQ(QFileInfo(folder + u"/"_s + name).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
                  QFile::ReadGroup);
    }
    f->CommandCan->click();
    QApplication::processEvents();
    // Nothing written there (as root the folder's mode would not have stopped it).
    EXPECT_EQ(programFiles(), QStringList{u"backup.ini"_s});
    EXPECT_EQ(bytesOf(program + u"/backup.ini"_s), formerIni);
    f = openFromMenu(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFolder->text(), folder + u"/"_s);  // kept, no word of a failure
    EXPECT_TRUE(boxes.isEmpty() || !lastText().contains(u"記憶できません"_s));

    // Neither the home nor the temporary folder: said once.
    shell::fileFaultHook() = [](shell::FileStep s, const QString&) { return s == shell::FileStep::MakeFolder ? EACCES : 0; };
    const QString work = app::workFolder();
    QDir(work).removeRecursively();
    const QMap<QString, QByteArray> kept = folderBytes(folder);
    run(f, folder);
    const QStringList places = shell::userWorkFolderPlaces();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"作業フォルダ %1 を作成できません。\r\n控えの作成と復元には、%2/ か %3/ のどちらかに書き込めることが必要です。"
                             "書き込めるようにしてから、もう一度実行してください。"_s.arg(work, places[0], places[1]));
    EXPECT_TRUE(folderBytes(folder) == kept);
    EXPECT_TRUE(allOpen());
    f->CommandCan->click();
    QApplication::processEvents();
}

TEST_F(BackupScreen, RefusedBackupsKeepThePreviousOne)
{
    const QString folder = root.filePath(u"old"_s);
    QDir().mkpath(folder);
    makeBackup(folder);
    const QMap<QString, QByteArray> old = folderBytes(folder);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = 'newer'"_s);

    shell::VolumeInfo full;
    full.valid = full.ready = true;
    full.bytesFree = 4096;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString message;
    } cases[] = {
        {"too little room", [&] { clsDrive::setVolumeSource([&](const QString&) { return full; }); },
         u"バックアップ先の空き容量が足りません．"_s},
        {"overwrite declined", [&] { answers = {{u"上書きしますか？"_s, ui::vbCancel}}; }, u"上書きしますか？"_s},
        {"drive not ready, cancelled", [&] {
             full.bytesFree = 1LL << 40;
             full.ready = false;
             clsDrive::setVolumeSource([&](const QString&) { return full; });
         },
         u" にアクセスできません。\rデバイスの準備ができていません。"_s},
        {"name the record cannot hold", [&] {
             dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = ?"_s, {u"山田商店\U0001F600"_s});
         },
         u"控えの記録に書けない文字"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        clsDrive::setVolumeSource({});
        c.prepare();
        FormBackUp* f = openFromMenu(1);
        ASSERT_NE(f, nullptr);
        run(f, folder);
        EXPECT_TRUE(lastText().contains(c.message)) << lastText().toStdString();
        for (const ui::MsgBoxRequest& b : boxes) EXPECT_NE(b.text, u"データの控え作成は完了しました。"_s);
        EXPECT_TRUE(folderBytes(folder) == old);
        EXPECT_TRUE(allOpen());
        EXPECT_TRUE(f->CommandExec->isEnabled() && f->CommandCan->isEnabled());
        f->CommandCan->click();
        QApplication::processEvents();
    }
}

// The backup's progress windows count the databases copied, then the files written into the
// backup folder; 中止 in either leaves the previous backup whole, every database open.
TEST_F(BackupScreen, ProgressCountsAndAStoppedBackupKeepsThePreviousOne)
{
    const QString folder = root.filePath(u"old"_s);
    QDir().mkpath(folder);
    {
        test::ProgressWatch watch;
        makeBackup(folder);
        EXPECT_TRUE(watch.showed(u"バックアップ"_s, u"3 / 3"_s)) << watch.listing().toStdString();
        EXPECT_TRUE(watch.showed(u"バックアップ"_s, u"4 / 4"_s)) << watch.listing().toStdString();
    }
    const QMap<QString, QByteArray> old = folderBytes(folder);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = 'newer'"_s);
    const struct {
        const char* what;
        int at;
        QString said;
    } cases[] = {
        {"データの控えを作成", 1, u"バックアップを中止しました（1 / 3 まで処理）。控えは書き込んでいません。"_s},
        {"バックアップを実行", 2, u"バックアップを中止しました（2 / 4 まで処理）。控えは書き込んでいません。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormBackUp* f = openFromMenu(1);
        ASSERT_NE(f, nullptr);
        {
            test::ProgressWatch watch;
            watch.stopAt(c.at, QString::fromUtf8(c.what));
            run(f, folder);
            ASSERT_TRUE(watch.stopped());
        }
        EXPECT_EQ(lastText(), c.said);
        EXPECT_EQ(f->LabelHelp->text(), u"中断終了しました．"_s);
        EXPECT_TRUE(folderBytes(folder) == old);
        EXPECT_TRUE(allOpen());
        EXPECT_TRUE(f->CommandExec->isEnabled() && f->CommandCan->isEnabled());
        EXPECT_FALSE(test::progressWindowOpen());
        EXPECT_TRUE(QDir(workFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        f->CommandCan->click();
        QApplication::processEvents();
    }
}

// The restore counts the files copied in and those written beside the live ones; 中止 at
// either stage leaves the live data as they were, nothing of the restore beside them.
TEST_F(BackupScreen, ProgressCountsAndAStoppedRestoreLeavesTheLiveData)
{
    const QString folder = root.filePath(u"made"_s);
    QDir().mkpath(folder);
    makeBackup(folder);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = '09-9999-9999'"_s);
    const QStringList before = QDir(data).entryList(QDir::Files | QDir::Hidden);
    for (const int at : {1, 4}) {
        SCOPED_TRACE(at);
        const QList<QByteArray> live = liveBytes();
        FormBackUp* r = openFromMenu(2);
        ASSERT_NE(r, nullptr);
        {
            test::ProgressWatch watch;
            watch.stopAt(at);
            run(r, folder + u"/"_s);
            ASSERT_TRUE(watch.stopped());
        }
        EXPECT_EQ(lastText(), u"復元を中止しました（%1 / 6 まで処理）。データは復元していません。"_s.arg(at));
        EXPECT_TRUE(allOpen());
        EXPECT_TRUE(liveBytes() == live);
        EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"09-9999-9999"_s);
        EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), before);
        EXPECT_FALSE(test::progressWindowOpen());
        r->close();
        QApplication::processEvents();
    }
    // To its end, the count through the last file.
    FormBackUp* r = openFromMenu(2);
    ASSERT_NE(r, nullptr);
    test::ProgressWatch watch;
    run(r, folder + u"/"_s);
    EXPECT_EQ(lastText(), u"データの復元は完了しました。"_s);
    EXPECT_TRUE(watch.showed(u"復元"_s, u"6 / 6"_s)) << watch.listing().toStdString();
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"03-1111-2222"_s);
    r->close();
}

TEST_F(BackupScreen, RestoresAnOlderArchiveOfVolumes)
{
    const QString made = root.filePath(u"made"_s);
    QDir().mkpath(made);
    makeBackup(made);
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [電話番号] = 'live'"_s);
    const QString old = root.filePath(u"diskettes"_s);
    QDir().mkpath(old);
    const QByteArray lzh = lzh_test::makeLzh({{"Kihon.Mdb", bytesOf(made + u"/Kihon.MDB"_s)},
                                              {"Syokuin.Mdb", bytesOf(made + u"/Syokuin.MDB"_s)},
                                              {"Pelkan.Mdb", bytesOf(made + u"/Pelkan.MDB"_s)}});
    lzh_test::writeVolumes(old + u"/KyuyoData"_s, lzh, 3);
    put(old + u"/事業所名.dat"_s, QByteArray("\x08\x00\x8E\x52\x93\x63\x8F\xA4\x93\x58\x07\x00" "2024/04" "\x01\x00\x03\x00", 23));
    // The second diskette is not in the drive at the first request.
    const QByteArray second = bytesOf(old + u"/KyuyoData.002"_s);
    QFile::remove(old + u"/KyuyoData.002"_s);
    int requests = 0;
    ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
        boxes << r;
        if (r.text == u"３枚中２枚目を準備してください．"_s && ++requests == 2) put(old + u"/KyuyoData.002"_s, second);
        return ui::buttonAnswers(r.buttons).first();
    });
    FormBackUp* f = openFromMenu(2);
    ASSERT_NE(f, nullptr);
    run(f, old);
    const QStringList texts = boxTexts();
    ASSERT_GE(texts.size(), 6) << texts.join(u"|"_s).toStdString();
    EXPECT_EQ(texts.mid(1, 4), QStringList({u"３枚中１枚目を準備してください．"_s, u"３枚中２枚目を準備してください．"_s,
                                            u"３枚中２枚目を準備してください．"_s, u"３枚中３枚目を準備してください．"_s}));
    EXPECT_EQ(boxes[1].icon, ui::MsgIcon::Critical);
    EXPECT_EQ(boxes[1].title, u"ハルモ"_s);
    EXPECT_EQ(texts.last(), u"データの復元は完了しました。"_s);
    EXPECT_TRUE(allOpen());
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [電話番号] FROM [事業所データ]"_s).toString(), u"03-1111-2222"_s);
}

TEST_F(BackupScreen, FolderPickerOffersNewFoldersForBackupsOnly)
{
    const QString start = root.filePath(u"xdg"_s);
    QDir().mkpath(start + u"/inner"_s);
    for (const bool allow : {true, false}) {
        bool newFolderShown = !allow;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), u"給与バックアップ先の参照"_s);
            auto* b = d->findChild<QToolButton*>(u"newFolderButton"_s);
            newFolderShown = b && b->isVisibleTo(d) && b->isEnabled();
            d->reject();
        });
        EXPECT_EQ(BrowseFolder(nullptr, u"給与バックアップ先の参照"_s, start, allow), start);  // cancel: the initial folder
        EXPECT_EQ(newFolderShown, allow);
    }
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->selectFile(start + u"/inner"_s);
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(BrowseFolder(nullptr, u"t"_s, start, true), start + u"/inner"_s);
    // The dialog's 参照 takes a chosen folder and keeps its own on an empty answer.
    setBrowseFolderHook([](const BrowseRequest& r) { return r.allowNewFolder ? u"/chosen"_s : QString(); });
    FormBackUp* f = openFromMenu(1);
    ASSERT_NE(f, nullptr);
    f->CommandView->click();
    EXPECT_EQ(f->txtFolder->text(), u"/chosen"_s);
    setBrowseFolderHook({});
}

// The entry check of the backup dialog: its folder box typed as a user types, left, and the
// backup run; what the run used is the folders that then hold a backup record. The folder is
// trimmed, a missing one made once the user agrees, one that cannot be made refused by name; the
// hard texts pasted after the path name the folder made.
TEST_F(BackupScreen, TheFolderBoxTakesWhatIsTypedOrRefusesIt)
{
    namespace entry = pelkan::test::entry;
    FormBackUp* f = openFromMenu(1);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(test::activeFrame());
    QDir().mkpath(root.filePath(u"a"_s));
    QStringList said;
    ui::setMsgBoxHook([&said](const ui::MsgBoxRequest& r) {
        // Making the folder and writing over are agreed to, a failed step is not tried again;
        // the message of the finished backup is the run's own.
        const bool question = r.text.contains(u"作成しますか？"_s) || r.text.contains(u"上書きしますか？"_s);
        if (!question && r.text != u"データの控え作成は完了しました。"_s) said << r.text;
        return r.buttons == ui::MsgButtons::RetryCancel ? int(ui::vbCancel) : ui::buttonAnswers(r.buttons).first();
    });
    const QString at = root.path() + u'/';
    entry::DialogBox b;
    b.screen = f->objectName();
    b.caption = u"フォルダ"_s;
    b.box = f->txtFolder;
    b.good = at + u"a/"_s;
    b.leave = [f] { f->CommandExec->setFocus(); };
    b.run = [f] { f->CommandExec->click(); };
    b.used = [this]() -> std::optional<QString> {
        QStringList held;
        for (const QString& d : QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QFile::exists(root.filePath(d + u'/' + RecordFileName))) held << d;
        return held.join(u',');
    };
    b.tries = {
        {at + u"a/"_s, false, at + u"a/"_s, u"a"_s},
        {u"  "_s + at + u"b/  "_s, false, u"  "_s + at + u"b/  "_s, u"a,b"_s},
        {at + u"ｆｕｌｌ幅/"_s, false, at + u"ｆｕｌｌ幅/"_s, u"a,b,ｆｕｌｌ幅"_s},
        {at + u"x/y/"_s, true, {}, {}},
    };
    entry::expectEveryBoxWalked(f, {b});
    entry::checkDialogBox(b, said);
    // The hard texts pasted as a folder's name, each run the only backup there: the folder the
    // run made and wrote is the name the box shows, but for the space it ends with.
    entry::DialogBox hard = b;
    hard.tries.clear();
    hard.run = [this, f] {
        for (const QString& d : QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFile::exists(root.filePath(d + u'/' + RecordFileName))) QDir(root.filePath(d)).removeRecursively();
        f->CommandExec->click();
    };
    hard.pastedAfter = at;
    hard.names = u"保存先ﾌｫﾙﾀﾞ"_s;
    hard.takes = [at](const QString& t) -> std::optional<entry::Taken> {
        const QString name = t.mid(at.size());
        return entry::Taken{t, name == u"a/"_s ? u"a"_s : name == u"　A "_s ? u"　A"_s : name};
    };
    hard.tries = entry::hardTextTries(hard);
    entry::checkDialogBox(hard, said);
    entry::printWalked("backup dialog: box, tries");
}

}  // namespace
