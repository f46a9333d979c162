#include "app/Startup.h"
#include "app/ForeignData.h"

#include "app/IniFile.h"
#include "app/MDIFormTop.h"
#include "app/RestoreSwap.h"
#include "app/SchemaUpgrade.h"
#include "app/frmStart.h"
#include "common/ClassDatetime.h"
#include "common/Databases.h"
#include "common/MsgBox.h"
#include "platform/ui/MessageBoxOnTop.h"
#include "common/SharedSettings.h"
#include "platform/db/Database.h"
#include "platform/db/UseLock.h"
#include "platform/settings/Settings.h"  // SettingsError
#include "platform/shell/Files.h"
#include "platform/text/Cp932.h"
#include "platform/ui/SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::app {

namespace {

// The text of an error as the engine or the platform reported it.
QString errorText(const std::exception& e) {
    if (const auto* j = dynamic_cast<const jet::JetError*>(&e))
        return j->text();
    if (const auto* t = dynamic_cast<const text::TextFileError*>(&e))
        return t->message();
    if (const auto* c = dynamic_cast<const text::Cp932Error*>(&e))
        return c->message();
    if (const auto* s = dynamic_cast<const SettingsError*>(&e))
        return s->message();
    return QString::fromLocal8Bit(e.what());
}

// Why this user cannot write the database or its folder (the journal of every save is made
// beside the file); empty when both take writes.
QString writeRefusal(const QString& path) {
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath() + u'/';
    auto why = [](const QString& what, int error, uid_t owner) {
        if (error == EROFS) return what + QStringLiteral("ディスクが読み取り専用です。");
        if (owner != ::geteuid())
            return what + QStringLiteral("所有者はほかのユーザー（%1）です。").arg(shell::userName(owner));
        return what + QStringLiteral("読み取り専用になっています。");
    };
    struct stat st {};
    if (::access(QFile::encodeName(fi.absoluteFilePath()).constData(), W_OK) != 0) {
        const int error = errno;
        ::stat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st);
        return why(QStringLiteral("ファイル '%1'（フォルダ '%2'）に書き込めません。").arg(fi.fileName(), folder), error, st.st_uid);
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        ::stat(QFile::encodeName(folder).constData(), &st);
        return why(QStringLiteral("ファイル '%1' のフォルダ '%2' に書き込めません。").arg(fi.fileName(), folder), error, st.st_uid);
    }
    return {};
}

}  // namespace

QString DatabaseKindWord(int counter) {
    switch (counter) {
    case 1: return QStringLiteral("職員");
    case 2: return QStringLiteral("基本");
    default: return QStringLiteral("給与");
    }
}

QString DatabaseFailureMessage(int counter, const QString& errorText) {
    return DatabaseKindWord(counter) + QStringLiteral("データベースファイルが見つかりませんでした。\r\n") + errorText;
}

QString DatabaseInUseMessage(int counter, const QString& errorText) {
    return DatabaseKindWord(counter) + QStringLiteral("データベースはほかの端末が使用中のため開けません。"
                                                      "しばらくしてから起動し直してください。\r\n") + errorText;
}

QString IniLinesMissingMessage(const QString& iniPath, const QStringList& keys) {
    const QFileInfo fi(iniPath);
    return QStringLiteral("設定ファイル '%1'（フォルダ '%2'）に %3 の行がないか、フォルダが書かれていません。\r\n"
                          "データベースのあるフォルダを「%4 = フォルダ」の形で書き加えてから、起動し直してください。")
        .arg(fi.fileName(), fi.absolutePath() + u'/', keys.join(QStringLiteral("、")), keys.value(0));
}

QString IniUnreadableMessage(const QString& iniPath, const QString& reason) {
    const QFileInfo fi(iniPath);
    struct stat st {};
    QString owner;
    if (::stat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st) == 0 && st.st_uid != ::geteuid())
        owner = QStringLiteral("所有者はほかのユーザー（%1）です。").arg(shell::userName(st.st_uid));
    // The system's reason ("許可されていません") is a sentence of the message.
    QString why = reason.trimmed();
    if (!why.isEmpty() && !why.endsWith(u'。') && !why.endsWith(u'．') && !why.endsWith(u'.')) why += u'。';
    return QStringLiteral("設定ファイル '%1'（フォルダ '%2'）を読み取れません。%3\r\n%4\r\n"
                          "このファイルを読み取れるようにしてから、起動し直してください。")
        .arg(fi.fileName(), fi.absolutePath() + u'/', owner, why);
}

QString IniFaultsMessage(const QString& iniPath, const QStringList& faults) {
    const QFileInfo fi(iniPath);
    return QStringLiteral("設定ファイル '%1'（フォルダ '%2'）に、書かれたとおりに読めない行があります。\r\n%3\r\n"
                          "この行を直してから、起動し直してください。")
        .arg(fi.fileName(), fi.absolutePath() + u'/', faults.join(QStringLiteral("\r\n")));
}

QString IniUtf8Message(const QString& iniPath) {
    const QFileInfo fi(iniPath);
    return QStringLiteral("設定ファイル '%1'（フォルダ '%2'）は UTF-8 で保存されているため、読み取れません。\r\n"
                          "シフトJIS（Shift_JIS）で保存し直してから、起動し直してください。")
        .arg(fi.fileName(), fi.absolutePath() + u'/');
}

int DatabasePathLimit() {
    // The engine takes paths of up to 512 bytes, the name of the file's journal ("-journal")
    // included.
    return 512 - 8;
}

QString DatabasePathTooLongMessage(int counter, const QString& folder, const QString& filePath) {
    static const char* const keys[] = {"[PELKAN]", "[SYOKUIN]", "[KIHON]"};
    return DatabaseKindWord(counter) +
           QStringLiteral("データベースのフォルダ '%1' は長すぎるため、開けません。\r\n"
                          "ファイル '%2' のパスは %3 バイトで、データベース エンジンが開けるのは %4 バイトまでです。"
                          "pelkan.ini の %5 に短いフォルダを書いてから、起動し直してください。")
               .arg(folder, QFileInfo(filePath).fileName())
               .arg(QFile::encodeName(QFileInfo(filePath).absoluteFilePath()).size())
               .arg(DatabasePathLimit())
               .arg(QLatin1String(keys[std::clamp(counter, 0, 2)]));
}

std::optional<QString> OpenStartupDatabases(const QString& programFolder, QString* notice) {
    SharedSettings& s = sharedSettings();
    Databases& d = dbs();
    int counter = 0;  // an error before the first open counts as the payroll database
    try {
        // A file without a folder line would have the database looked for in the folder the
        // program was started from, and told missing there.
        if (const IniFileReading ini = ReadIniFile(programFolder); !ini.fine()) {
            d.workspace.close();
            const QString iniPath = s.AppFolder + QStringLiteral("pelkan.ini");
            if (!ini.unreadable.isEmpty()) return IniUnreadableMessage(iniPath, ini.unreadable);
            if (ini.utf8) return IniUtf8Message(iniPath);
            if (!ini.faults.isEmpty()) return IniFaultsMessage(iniPath, ini.faults);
            return IniLinesMissingMessage(iniPath, ini.missing);
        }
        // A path the engine cannot take would be told as a missing file, which invites a restore
        // over good data.
        const QString files[3] = {s.KyuyoIniFolder + QStringLiteral("pelkan.mdb"), s.SyokuinDbFolder + QStringLiteral("syokuin.mdb"),
                                  s.KihonDbFolder + QStringLiteral("kihon.mdb")};
        const QString folderOf[3] = {s.KyuyoIniFolder, s.SyokuinDbFolder, s.KihonDbFolder};
        for (int i = 0; i < 3; ++i) {
            if (QFile::encodeName(QFileInfo(files[i]).absoluteFilePath()).size() > DatabasePathLimit()) {
                d.workspace.close();
                return DatabasePathTooLongMessage(i, folderOf[i], files[i]);
            }
        }
        // The program opens one whole set of data: all as before a restore, or all restored.
        const QStringList folders{s.KyuyoIniFolder, s.SyokuinDbFolder, s.KihonDbFolder};
        // A folder of a group this user is not in is there, not missing: said so, before anything reads it.
        for (counter = 0; counter < 3; ++counter)
            if (const QString refusal = shell::accessRefusal(folders[counter]); !refusal.isEmpty()) {
                d.workspace.close();
                return DatabaseKindWord(counter) + QStringLiteral("データベースのフォルダに入れないため、起動できません。\r\n") + refusal;
            }
        counter = 0;
        removeLeftoverCopies(folders);
        QString told;
        try {
            told = settleInterruptedRestore(folders);
        } catch (const std::exception& e) {
            // A restore of another workstation that still runs: the data are in use.
            const auto* j = dynamic_cast<const jet::JetError*>(&e);
            if (j && j->number() == jet::ErrFileInUse) throw;
            d.workspace.close();
            return QStringLiteral("中断されたデータの復元を片付けられませんでした。\r\n") + errorText(e);
        }
        if (notice) *notice = told;
        // A link in the place of a journal would stop every save without a word: said now.
        for (counter = 0; counter < 3; ++counter)
            if (const QString refusal = shell::foreignFileText(jet::journalPath(files[counter])); !refusal.isEmpty()) {
                d.workspace.close();
                return DatabaseKindWord(counter) + QStringLiteral("データベースの書きかけの記録の場所に、ほかのものがあるため、起動できません。\r\n") + refusal;
            }
        counter = 0;
        d.DbKyuyo = d.workspace.openDatabase(files[0]);
        counter = 1;
        d.DbSyokuin = d.workspace.openDatabase(files[1]);
        counter = 2;
        d.DbKihon = d.workspace.openDatabase(files[2]);
        // Every save writes the file and a journal beside it: a file or folder that takes no
        // writes is told now, by name and owner, not at the first save or upgrade.
        const jet::Database* opened[3] = {&d.DbKyuyo, &d.DbSyokuin, &d.DbKihon};
        for (counter = 0; counter < 3; ++counter) {
            const QString refusal = writeRefusal(opened[counter]->name());
            if (!refusal.isEmpty()) {
                d.workspace.close();
                d.DbKyuyo = d.DbSyokuin = d.DbKihon = jet::Database();
                return DatabaseKindWord(counter) + QStringLiteral("データベースに書き込めないため、起動できません。\r\n") + refusal;
            }
        }
        // Code another put into a database would run with the clerk's saves: refused by name.
        for (counter = 0; counter < 3; ++counter) {
            const QString refusal = foreignSchemaText(*opened[counter], DatabaseKindWord(counter) + QStringLiteral("データベース"));
            if (!refusal.isEmpty()) {
                d.workspace.close();
                d.DbKyuyo = d.DbSyokuin = d.DbKihon = jet::Database();
                return refusal + QStringLiteral("\r\n起動できません。");
            }
        }
    } catch (const std::exception& e) {
        // A file held by another clerk is there and whole: saying it is missing would invite a
        // restore over good data.
        const auto* j = dynamic_cast<const jet::JetError*>(&e);
        const QString message = j && j->number() == jet::ErrFileInUse ? DatabaseInUseMessage(counter, errorText(e))
                                                                       : DatabaseFailureMessage(counter, errorText(e));
        d.workspace.close();
        d.DbKyuyo = d.DbSyokuin = d.DbKihon = jet::Database();
        return message;
    }
    s.KyuyoDbPath = d.DbKyuyo.name();
    s.SyokuinDbPath = d.DbSyokuin.name();
    s.KihonDbPath = d.DbKihon.name();
    return std::nullopt;
}

void SetProcessingMonthNumbers() { MarkCurrentProcessingMonth(); }

void LoadSettingsAndUpgrade() {
    LoadJigyosyoData();
    SetProcessingMonthNumbers();
    upgradeSchema();
    sharedSettings().MeisaiSu = GetMeisaiCount();
}

StartOutcome Main(const QString& programFolder) {
    // One instance only: the lock lives as long as the process.
    static ui::SingleInstanceLock lock;
    if (!lock.tryLock()) {
        // Above the running copy's frame, which may come up after this box (two started at once).
        ui::MsgBoxOnTop(lock.refusal(), ProductTitle);
        return StartOutcome::AlreadyRunning;
    }

    DatetimeObj();
    QString notice;
    if (const auto failure = OpenStartupDatabases(programFolder, &notice)) {
        ShowMsg(*failure);
        return StartOutcome::Failed;
    }
    if (!notice.isEmpty()) ShowMsg(notice);

    // Shown now and drawn, but answered only once the start-up has returned to the event loop:
    // clicks and keys wait until the settings are loaded and the databases upgraded.
    frmStart* start = frmStart::showInFrame();
    QObject::connect(start, &frmStart::cancelled, [] { EndProgram(0); });
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    try {
        LoadSettingsAndUpgrade();
    } catch (const std::exception& e) {
        const auto* j = dynamic_cast<const jet::JetError*>(&e);
        ShowMsg(QStringLiteral("データベースの更新に失敗しました。\r\n")
                + (j ? QString::number(j->number()) + u' ' : QString()) + errorText(e));
        dbs().workspace.close();
        return StartOutcome::Failed;
    }
    return StartOutcome::Running;
}

void EndProgram(int exitCode) {
    dbs().workspace.close();
    QCoreApplication::exit(exitCode);
}

}  // namespace pelkan::app
