// The backup: the chosen databases compacted into the work folder, then moved beside the old
// copies in the backup folder, and put in their place only once every piece is whole on the disk.
#include "backup/BackupRun.h"

#include "backup/BackupRunSteps.h"
#include "common/FileHelpers.h"
#include "common/SharedSettings.h"
#include "platform/db/FileCopy.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace pelkan::backup {

using namespace detail;

namespace {

const QString kBackupCaption = QStringLiteral("バックアップ");
const QString kNoBackupWritten = QStringLiteral("控えは書き込んでいません。");

const QString kPartPrefix = QStringLiteral(".pelkan-part-");

bool sameFileSystem(const QString& file, const QString& folder)
{
    struct stat a {}, b {};
    return ::stat(QFile::encodeName(file).constData(), &a) == 0 && ::stat(QFile::encodeName(folder).constData(), &b) == 0 &&
           a.st_dev == b.st_dev;
}

// Moves `from` to `to`: one rename where both lie on one file system, else a copy (synced later
// with the other pieces) and the original removed.
void moveOver(const QString& from, const QString& to)
{
    if (sameFileSystem(from, QFileInfo(to).absolutePath())) {
        shell::renameFile(from, to);
        return;
    }
    shell::copyFileChecked(from, to, -1, false);
    QFile::remove(from);
}

// A copy counts only when the engine opens it and it holds every table of its original.
void checkCopy(const QString& path, const QStringList& tables)
{
    jet::Database copy = jet::Database::open(path, true);
    const QStringList have = copy.tableNames();
    jet::closeForGood(copy);  // the folder may be a memory stick, to be taken out after the backup
    for (const QString& t : tables)
        if (!have.contains(t))
            fail(QStringLiteral("%1 の控えに表 %2 がありません。").arg(QFileInfo(path).fileName(), t));
}

const QString kCommitNote = QStringLiteral(".pelkan-commit");

// Names the pieces of a backup that replace the old ones; written whole or not at all.
void writeCommitNote(const QString& folder, const QStringList& names)
{
    const QString part = shell::joinPath(folder, kPartPrefix + QStringLiteral("commit"));
    shell::writeFileSynced(part, names.join(u'\n').toUtf8() + '\n');
    try {
        shell::renameFile(part, shell::joinPath(folder, kCommitNote));
    } catch (const shell::FileError&) {
        QFile::remove(part);
        throw;
    }
    shell::syncFolderChecked(folder);
}

// The names a commit note may give: the backup's own files, in this folder, no separator. A
// note received with the folder that names anything else is refused whole, nothing moved.
QStringList commitNoteNames(const QString& note)
{
    QByteArray bytes;
    try {
        bytes = shell::readOwnFile(note, 4096);
    } catch (const shell::FileError& e) {
        fail(QStringLiteral("%1 を読めません。\r\n%2").arg(note, e.text()));
    }
    QStringList own{RecordFileName};
    for (const DbKind& k : kDbs)
        own << k.workName.toString();
    const QStringList names = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& name : names)
        if (name.contains(u'/') || name.contains(u'\\') || !own.contains(name, Qt::CaseInsensitive))
            fail(QStringLiteral("%1 はハルモの控えの記録ではないため、使いません（名前 %2）。控えのフォルダのファイルはどれも変えていません。"
                                "ほかから受け取ったフォルダなら、このファイルを取り除いてください。")
                     .arg(note, name));
    return names;
}

}  // namespace

// A backup whose commit note is there is finished: its pieces replace the old copies. Pieces
// without a note are of a backup cut off before it was whole, and the old copies stand.
void finishPendingBackup(const QString& folder)
{
    const QString note = shell::joinPath(folder, kCommitNote);
    // The temporary file of a file copy that a backup killed in the middle left behind.
    for (const QString& name : shell::listFiles(folder, QStringLiteral(".pelkan-copy-*")))
        QFile::remove(shell::joinPath(folder, name));
    QFile f(note);
    if (!f.exists()) {
        for (const QString& name : shell::listFiles(folder, kPartPrefix + u'*'))
            QFile::remove(shell::joinPath(folder, name));
        return;
    }
    const QStringList names = commitNoteNames(note);
    for (const QString& name : names) {
        const QString part = shell::joinPath(folder, kPartPrefix + name);
        shell::checkOwnFile(part);
        if (!QFile::exists(part))
            continue;  // replaced already
        const QString old = findFile(folder, name);
        const QString target = shell::joinPath(folder, name);
        if (!old.isEmpty() && old != target)
            QFile::remove(old);  // the same name in another case
        shell::renameFile(part, target);
        fault(QStringLiteral("replace ") + name);
    }
    for (const QString& left : shell::listFiles(folder, kPartPrefix + u'*'))
        QFile::remove(shell::joinPath(folder, left));  // a half-made copy of a cut-off move
    shell::syncFolderChecked(folder);
    if (!QFile::remove(note))
        fail(QStringLiteral("%1 を削除できません。").arg(note));
    shell::syncFolderChecked(folder);
}

QString OverwriteQuestion(const QString& folder, const QDateTime& written)
{
    // The business and month of the backup there, as its record tells them; a record that
    // cannot be read still leaves the date.
    BackupRecord there;
    try {
        there = readRecordFile(shell::joinPath(folder, RecordFileName));
        if (there.OfficeName.trimmed().isEmpty() && there.YearMonth.isEmpty())
            there = readRecordFile(shell::joinPath(folder, OldRecordFileName));
    } catch (const std::exception&) {
        there = {};
    }
    const QString name = there.OfficeName.trimmed();
    const QString whose = name.isEmpty() ? QStringLiteral("事業所名のわからない") : QStringLiteral("｢%1｣の").arg(name);
    const QString month = there.YearMonth.isEmpty() ? QString() : QStringLiteral("（") + eraMonthText(there.YearMonth);
    return QStringLiteral("このフォルダには既に%1データ%2が存在します（%3 に保存されたもの）。\r\n"
                          "上書きすると、この控えは今のデータに置き換わります。上書きしますか？")
        .arg(whose, month, written.toString(QStringLiteral("yyyy年M月d日 H:mm")));
}

void BackupRun::backup()
{
    view_.setButtons(false, false);
    const SharedSettings& s = sharedSettings();
    BackupRecord rec;
    rec.OfficeName = officeName_;
    rec.YearMonth = QStringLiteral("%1/%2").arg(s.GenzaiNendo, 4, 10, QLatin1Char('0')).arg(s.GenzaiGetu, 2, 10, QLatin1Char('0'));
    rec.VolumeNo = 1;
    rec.VolumeCount = 1;
    // A name the record cannot hold is refused before anything is closed or copied.
    try {
        encodeRecord(rec);
    } catch (const RecordTooLong& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::MsgButtons::OKOnly, ui::MsgIcon::Exclamation, QStringLiteral("バックアップ"));
        end(kAborted);
    }
    const QString work = workFolder();
    QList<QStringList> tables;
    // Stopping while the work copies are made leaves the backup folder untouched.
    int chosen = 0;
    for (int i = 0; i < 3; ++i)
        chosen += view_.isChecked(i) ? 1 : 0;
    std::optional<ui::RunProgress> progress(std::in_place, kBackupCaption, QStringLiteral("データの控えを作成しています。"), chosen);
    for (int i = 0; i < 3; ++i) {
        if (!view_.isChecked(i))
            continue;
        const DbKind& k = kDbs[i];
        jet::Database& h = handleOf(i);
        marker_ = k.marker;
        savedPath_ = h.name();
        const QStringList names = h.tableNames();
        step([&] {
            if (i == 1)
                dbs().RsSyokuin.close();  // an employee's record lies on the staff database
            h.close();
        });
        view_.setHelp(k.progress.toString());
        progress->setDetail(k.progress.toString());
        pump();
        const QString copy = shell::joinPath(work, k.workName.toString());
        step([&] {
            QFile::remove(copy);
            jet::Database::compact(savedPath_, copy);
            shell::makeClerksFile(copy);  // it goes into the backup folder as it is
        });
        fault(QStringLiteral("compact ") + k.workName.toString());
        workCopies_ << copy;
        tables << names;
        totalSize_ += QFileInfo(copy).size();
        step([&] { h = dbs().workspace.openDatabase(savedPath_); });
        if (!progress->step(workCopies_.size()))
            stopped(*progress, kBackupCaption, kNoBackupWritten);
    }
    progress.reset();  // the questions that follow wait for the user

    drive_.setDrive(shell::volumeInfo(folder_).rootPath);
    if (!drive_.Enabled()) {
        ui::MsgBox(QStringLiteral("保存先フォルダは存在しません. 処理を中断します"), ui::MsgButtons::OKOnly, ui::MsgIcon::None,
                   QStringLiteral("バックアップ"));
        end(QString());
    }
    for (int asked = 0; !drive_.MediaCondition(); ++asked) {
        const int answer = asked >= kMaxRetries ? ui::vbCancel
                                                : ui::MsgBox(drive_.Drive() + QStringLiteral(" にアクセスできません。\rデバイスの準備ができていません。"),
                                                             ui::MsgButtons::RetryCancel, ui::MsgIcon::Critical, QStringLiteral("参照"));
        if (answer != ui::vbRetry)
            end(QString());
    }
    QDateTime newest;  // when the backup that would be replaced was written
    for (const QString& copy : workCopies_)
        if (const QString old = findFile(folder_, QFileInfo(copy).fileName()); !old.isEmpty())
            newest = std::max(newest, QFileInfo(old).lastModified());
    if (newest.isValid()) {
        const int answer = ui::MsgBox(OverwriteQuestion(folder_, newest), ui::MsgButtons::OKCancel, ui::MsgIcon::None,
                                      ProductTitle, 2);
        if (answer != ui::vbOK)
            end(QString());
        pump();
    }
    // The old copies stay until the new ones are whole, so the new ones need the whole room.
    if (drive_.FreeSpace() <= double(totalSize_)) {
        ui::MsgBox(QStringLiteral("バックアップ先の空き容量が足りません．"), ui::MsgButtons::OKOnly, ui::MsgIcon::None,
                   QStringLiteral("バックアップ"));
        end(QString());
    }
    view_.setHelp(QStringLiteral("バックアップを実行しています。"));
    // Until the commit note the old backup stands whole, and 中止 leaves it so.
    progress.emplace(kBackupCaption, QStringLiteral("バックアップを実行しています。"), workCopies_.size() + 1);

    QStringList parts, names;
    bool committed = false;
    try {
        for (int n = 0; n < workCopies_.size(); ++n) {
            const QString name = QFileInfo(workCopies_[n]).fileName();
            const QString part = shell::joinPath(folder_, kPartPrefix + name);
            parts << part;
            names << name;
            // The work copy moves there (a rename on the same volume, else a copy).
            step([&] {
                QFile::remove(part);
                try {
                    moveOver(workCopies_[n], part);
                } catch (const std::exception& e) {
                    fail(QStringLiteral("%1 をバックアップ先へ複写できませんでした。\r\n%2").arg(name, QString::fromUtf8(e.what())));
                }
                checkCopy(part, tables[n]);
            });
            fault(QStringLiteral("part ") + name);
            if (!progress->step(n + 1))
                stopped(*progress, kBackupCaption, kNoBackupWritten);
        }
        const QString recordPart = shell::joinPath(folder_, kPartPrefix + RecordFileName);
        parts << recordPart;
        names << RecordFileName;
        step([&] {
            QFile::remove(recordPart);
            const QString old = findFile(folder_, RecordFileName);
            // The filler of the old record stays; copied straight into the piece, which a backup
            // cut off leaves to the next one's sweep.
            if (!old.isEmpty()) {
                shell::checkOwnFile(old);  // a link there is told, never read
                try {
                    shell::copyFileChecked(old, recordPart, -1, false);
                } catch (const shell::FileError&) {
                    QFile::remove(recordPart);  // the record is then written afresh
                }
            }
            writeRecordFile(recordPart, rec);
        });
        fault(QStringLiteral("part ") + RecordFileName);
        if (!progress->step(workCopies_.size() + 1))
            stopped(*progress, kBackupCaption, kNoBackupWritten);
        progress->setCancellable(false);
        // Every new piece is on the disk before the first replaces its old one; the commit note
        // then says that the replacing has begun, so that a run cut off half-way is finished by
        // the next one instead of leaving old and new copies mixed.
        step([&] {
            for (const QString& p : parts)
                shell::syncFileChecked(p);
            shell::syncFolderChecked(folder_);
            fault(QStringLiteral("synced"));
            writeCommitNote(folder_, names);
        });
        committed = true;
        fault(QStringLiteral("committed"));
        step([&] { finishPendingBackup(folder_); });
        record_ = rec;
    } catch (const Ended&) {
        if (!committed) {
            for (const QString& p : parts)
                QFile::remove(p);
            QFile::remove(shell::joinPath(folder_, kCommitNote));  // one that could not be made durable
        }
        throw;
    }
    progress.reset();
    view_.setHelp(QStringLiteral("データの控えは正常に終了しました．"));
    ShowMsg(QStringLiteral("データの控え作成は完了しました。"));
}

}  // namespace pelkan::backup
