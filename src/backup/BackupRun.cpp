#include "backup/BackupRun.h"

#include "app/SchemaUpgrade.h"
#include "backup/Volumes.h"
#include "common/ClassDatetime.h"
#include "common/Databases.h"
#include "common/FileHelpers.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/UseLock.h"
#include "platform/db/FileCopy.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"
#include "platform/ui/RunProgress.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::backup {

namespace {

// The failure question is asked again at most this often for one step; then the run ends as
// after No.
constexpr int kMaxRetries = 5;
// A volume request comes again while its file is missing, at most this often.
constexpr int kMaxVolumeRequests = 20;

struct DbKind {
    int marker;
    jet::Database Databases::*handle;
    QStringView workName;
    QStringView archiveName;
    QStringView progress;
    QStringView caption;
    const QString* keyTable;  // the table that tells the program's database of this kind
};

// Always in this order: master, staff, payroll.
const DbKind kDbs[3] = {
    {1, &Databases::DbKihon, u"Kihon.MDB", u"Kihon.Mdb", u"基本データを最適化中です．．．", u"基本データ", &tables::SyozokuMaster},
    {2, &Databases::DbSyokuin, u"Syokuin.MDB", u"Syokuin.Mdb", u"職員データを最適化中です．．．", u"職員データ", &tables::KihonJoho},
    {3, &Databases::DbKyuyo, u"Pelkan.MDB", u"Pelkan.Mdb", u"給与データを最適化中です．．．", u"給与データ", &tables::Jigyosyo},
};

jet::Database& handleOf(int db) { return dbs().*(kDbs[db].handle); }

const QString kAborted = QStringLiteral("中断終了しました．");
const QString kRestoreInUse = QStringLiteral("ほかの端末でデータを使用中のため、復元できません。\r\n"
                                             "ほかの端末でハルモを終了してから、もう一度実行してください。\r\n");
const QString kArchiveName = QStringLiteral("KyuyoData.Lzh");
const QString kVolumeBase = QStringLiteral("KyuyoData");
const QString kPartPrefix = QStringLiteral(".pelkan-part-");

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// The user stopped a restore while its files were written beside the live ones.
struct RestoreStopped : std::runtime_error {
    RestoreStopped() : std::runtime_error("stopped") {}
};

const QString kBackupCaption = QStringLiteral("バックアップ");
const QString kRestoreCaption = QStringLiteral("復元");
const QString kNoBackupWritten = QStringLiteral("控えは書き込んでいません。");
const QString kNothingRestored = QStringLiteral("データは復元していません。");

QString stoppedText(const ui::RunProgress& p, const QString& run, const QString& state)
{
    return QStringLiteral("%1を中止しました（%2 まで処理）。%3").arg(run, p.countText(), state);
}

void pump() { QCoreApplication::processEvents(); }

// The file of that name in the folder, compared without regard to case; empty when none.
QString findFile(const QString& folder, const QString& name)
{
    const QStringList found = shell::listFiles(folder, name);
    return found.isEmpty() ? QString() : shell::joinPath(folder, found.first());
}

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

constexpr qint64 kTooLarge = -2;

// Copies at most limit bytes; the bytes copied, or kTooLarge (and nothing left) when the source
// has more. Throws naming the file when it could not be read or written (nothing left). The
// copy is the owner's alone.
qint64 copyBounded(const QString& from, const QString& to, qint64 limit, bool sync = false)
{
    const qint64 n = shell::copyFileChecked(from, to, limit, sync);
    return n < 0 ? kTooLarge : n;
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

void fault(const QString& stage)
{
    if (BackupRun::faultHook())
        BackupRun::faultHook()(stage);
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

}  // namespace

// A backup whose commit note is there is finished: its pieces replace the old copies. Pieces
// without a note are of a backup cut off before it was whole, and the old copies stand.
void finishPendingBackup(const QString& folder)
{
    const QString note = shell::joinPath(folder, kCommitNote);
    QFile f(note);
    if (!f.exists()) {
        for (const QString& name : shell::listFiles(folder, kPartPrefix + u'*'))
            QFile::remove(shell::joinPath(folder, name));
        return;
    }
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1 を読めません。").arg(note));
    const QStringList names = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    f.close();
    for (const QString& name : names) {
        const QString part = shell::joinPath(folder, kPartPrefix + name);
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

namespace {

// Why a copy may not take its database's place; empty when it may. A restored file is trusted
// as the program's own data from then on, so it must be whole, the program's database of its
// kind, and hold nothing that runs by itself on a change (the delivered tables have no trigger
// or view).
QString refusalOf(const QString& path, const DbKind& kind)
{
    const QString caption = kind.caption.toString();
    jet::FileInspection seen;
    try {
        seen = jet::inspectDatabase(path);
    } catch (const std::exception& e) {
        return QStringLiteral("%1の控えを開けません。\r\n%2").arg(caption, QString::fromUtf8(e.what()));
    }
    if (!seen.damage.isEmpty())
        return QStringLiteral("%1の控えは壊れています。\r\n%2").arg(caption, seen.damage.join(QStringLiteral("\r\n")));
    bool hasKey = false;
    try {
        jet::Database copy = jet::Database::open(path, true);
        hasKey = copy.tableNames().contains(*kind.keyTable);
        jet::closeForGood(copy);
    } catch (const std::exception&) {
    }
    if (!seen.ours || !hasKey)
        return QStringLiteral("%1の控え %2 はハルモの%1ではありません。").arg(caption, QFileInfo(path).fileName());
    if (!seen.triggersAndViews.isEmpty())
        return QStringLiteral("%1の控えに、ハルモのデータにないトリガーまたはビューがあります（%2）。")
            .arg(caption, seen.triggersAndViews.join(QStringLiteral("、")));
    return {};
}

}  // namespace

qint64 restoreWriteBound(const QStringList& livePaths)
{
    qint64 live = 0;
    for (const QString& p : livePaths)
        live += QFileInfo(p).size();
    return std::max(kRestoreFactor * live, kRestoreFloor);
}

QString workRoomMessage(const QString& folder, const QString& name, qint64 size)
{
    const qint64 have = std::max<qint64>(0, shell::volumeInfo(folder).bytesAvailable);
    auto mb = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    return QStringLiteral("作業フォルダ %1 のあるディスクの空き容量が足りないため、復元できません。\r\n"
                          "%2 を書き込むには %3 MB の空きが必要ですが、%4 MB しかありません。\r\nデータは復元していません。")
        .arg(folder, name, mb(size + kRoomMargin), mb(have));
}

QString eraMonthText(const QString& yearMonth)
{
    const QStringList parts = yearMonth.trimmed().split(QLatin1Char('/'));
    bool yearOk = false, monthOk = false;
    const QDate d = parts.size() == 2 ? QDate(parts[0].toInt(&yearOk), parts[1].toInt(&monthOk), 1) : QDate();
    if (!yearOk || !monthOk || !d.isValid())
        return QStringLiteral("不明）");
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(d.year() * 10000 + d.month() * 100 + 1, w);
    return QStringLiteral("%1%2年%3月分）").arg(w.Gengou).arg(w.Nen).arg(d.month());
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

std::function<void(const QString&)>& BackupRun::faultHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

BackupRun::BackupRun(RunView& view, clsDrive& drive, BackupRecord& record)
    : view_(view), drive_(drive), record_(record)
{
}

void BackupRun::end(const QString& help)
{
    if (!help.isNull())
        view_.setHelp(help);
    throw Ended{};
}

void BackupRun::stopped(const ui::RunProgress& progress, const QString& run, const QString& state)
{
    ShowMsg(stoppedText(progress, run, state));
    end(kAborted);
}

template <class F>
void BackupRun::step(F&& f)
{
    for (int tries = 0;; ++tries) {
        try {
            f();
            return;
        } catch (const Ended&) {
            throw;
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            if (tries < kMaxRetries && AskYesNo(text + QStringLiteral("\r\n続行しますか？")) == ui::vbYes)
                continue;
            // The database this run closed last is open again, whatever failed.
            if (marker_ > 0) {
                jet::Database& h = handleOf(marker_ - 1);
                if (!h.isOpen()) {
                    try {
                        h = dbs().workspace.openDatabase(savedPath_);
                    } catch (const std::exception& again) {
                        ui::MsgBox(QStringLiteral("%1を開き直せませんでした。ハルモを終了して起動し直してください。\r\n%2")
                                       .arg(kDbs[marker_ - 1].caption.toString(), QString::fromUtf8(again.what())),
                                   ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
                    }
                }
            }
            end(kAborted);
        }
    }
}

void BackupRun::run(int mode)
{
    // The work copies are payroll data: none outlives the run, however it ends. One left by a
    // run that could not end (the process killed) goes at the start of the next.
    struct Clear {
        ~Clear() { clearWorkFolder(); }
    } clear;
    try {
        if (sharedStart())
            mode == 0 ? backup() : restore();
    } catch (const Ended&) {
    }
    view_.setButtons(true, true);
}

bool BackupRun::sharedStart()
{
    view_.setHelp(QString());
    totalSize_ = 0;
    marker_ = 0;
    QString folder = view_.folderText().trimmed();
    if (folder.isEmpty())
        return false;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    view_.setFolderText(folder);
    folder_ = folder;
    if (!ExistFolder(folder)) {
        const int answer = ui::MsgBox(QStringLiteral("フォルダ ") + folder + QStringLiteral(" は存在しません．\r\n作成しますか？"),
                                      ui::MsgButtons::OKCancel, ui::MsgIcon::None, QStringLiteral("フォルダの作成"));
        if (answer != ui::vbOK)
            end(QStringLiteral("中断しました。"));
        step([&] {
            if (!QDir().mkdir(shell::nativeSeparators(folder)))
                fail(QStringLiteral("フォルダ %1 を作成できません。").arg(folder));
        });
    }
    // A backup into this folder that was cut off is finished (or dropped) before it is read,
    // and so is a restore of the live data that was cut off.
    step([&] { finishPendingBackup(folder); });
    step([&] { settlePendingRestore(); });
    const QString work = workFolder();
    step([&] {
        if (!shell::makePrivateFolder(work))
            fail(QStringLiteral("作業フォルダ %1 を作成できません。").arg(work));
    });
    workCopies_.clear();
    step([&] {
        const QString stuck = clearWorkFolder();
        if (!stuck.isEmpty())
            fail(QStringLiteral("作業フォルダの %1 を削除できません。").arg(stuck));
    });
    if (!view_.isChecked(0) && !view_.isChecked(1) && !view_.isChecked(2)) {
        ShowMsg(QStringLiteral("何れかのデータをチェックしてください．"));
        return false;
    }
    step([&] {
        officeName_.clear();
        Databases& d = dbs();
        d.RsWork = d.DbKyuyo.openRecordset(QStringLiteral("SELECT * FROM %1").arg(tables::Jigyosyo), jet::RecordsetType::Snapshot);
        if (!d.RsWork.eof())
            officeName_ = d.RsWork[QStringLiteral("事業所名")].toString().trimmed();
        d.RsWork.close();
    });
    return true;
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
            shell::makePrivateFile(copy);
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
            if (!old.isEmpty())
                CopyFileIfExist(old, recordPart, true);  // the filler of the old record stays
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

void BackupRun::restore()
{
    step([&] {
        record_ = readRecordFile(shell::joinPath(folder_, RecordFileName));
        if (record_.OfficeName.trimmed().isEmpty() && record_.YearMonth.isEmpty())
            record_ = readRecordFile(shell::joinPath(folder_, OldRecordFileName));
    });
    const QString name = record_.OfficeName.trimmed();
    const SharedSettings& s = sharedSettings();
    const QString months = QStringLiteral("現在の処理月は（") + eraMonthText(QStringLiteral("%1/%2").arg(s.GenzaiNendo).arg(s.GenzaiGetu)) +
                           QStringLiteral("バックアップデータは（") + eraMonthText(record_.YearMonth) + QStringLiteral("です");
    // A record that names no business but holds its month is a backup all the same.
    const bool found = !name.isEmpty() || !record_.YearMonth.isEmpty();
    if (!found) {
        ShowMsg(QStringLiteral("給与データが見つかりませんでした。"));
        end(kAborted);
    }
    const QString question =
        name == officeName_
            ? QStringLiteral("｢") + name + QStringLiteral("｣を復元します\r\n") + months + QStringLiteral("よろしいですか？")
            : QStringLiteral("FD:｢") + record_.OfficeName + QStringLiteral("｣と｢") + officeName_ +
                  QStringLiteral("｣が違います\r\n") + months + QStringLiteral("\r\n強制に復元しますがよろしいですか？");
    if (AskYesNo(question) != ui::vbYes)
        end(kAborted);
    pump();
    view_.setButtons(false, true);
    {
        // 中止 is offered while the restored files are copied in and written beside the live
        // ones; from the swap on the restore goes to its end.
        ui::RunProgress progress(kRestoreCaption, QStringLiteral("復元中です．．．．しばらくお待ちください．"));
        progress_ = &progress;
        struct Clear {
            ui::RunProgress*& p;
            ~Clear() { p = nullptr; }
        } clear{progress_};
        replaceLive(restoreSources(folder_));
    }
    view_.setHelp(QStringLiteral("データの復元は正常に終了しました．"));
    ShowMsg(QStringLiteral("データの復元は完了しました。"));
}

QStringList BackupRun::restoreSources(const QString& folder)
{
    const QString work = workFolder();
    QStringList live;
    for (int i = 0; i < 3; ++i)
        live << handleOf(i).name();
    // Every byte this run writes into the work folder is counted against one bound, before and
    // while it is written: what a payroll backup can hold, and the room the work folder's disk
    // has less a margin.
    qint64 left = restoreWriteBound(live);
    auto refuseTooLarge = [&](const QString& name) {
        ui::MsgBox(QStringLiteral("控えの %1 は給与データの控えとしては大きすぎるため、復元できません。\r\nデータは復元していません。").arg(name),
                   ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
        end(kAborted);
    };
    auto room = [&] { return shell::volumeInfo(work).bytesAvailable - kRoomMargin; };
    auto refuseNoRoom = [&](const QString& name, qint64 size) {
        ui::MsgBox(workRoomMessage(work, name, size), ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
        end(kAborted);
    };
    // The bound that a write of size bytes meets first.
    auto checkRoom = [&](const QString& name, qint64 size) {
        if (size > left)
            refuseTooLarge(name);
        if (size > room())
            refuseNoRoom(name, size);
    };
    auto copyIn = [&](const QString& from, const QString& to) {
        const QString name = QFileInfo(from).fileName();
        const qint64 size = QFileInfo(from).size();
        checkRoom(name, size);
        bool tooLarge = false;
        step([&] {
            QFile::remove(to);
            qint64 wrote = 0;
            try {
                wrote = copyBounded(from, to, std::min(left, room()));
            } catch (const std::exception& e) {
                fail(QStringLiteral("%1 を作業フォルダへ複写できませんでした。\r\n%2").arg(name, QString::fromUtf8(e.what())));
            }
            tooLarge = wrote == kTooLarge;
            if (!tooLarge)
                left -= wrote;
        });
        if (tooLarge) {  // it grew while it was copied
            if (left <= room())
                refuseTooLarge(name);
            refuseNoRoom(name, QFileInfo(from).size());
        }
        if (progress_ && !progress_->advance())
            stopped(*progress_, kRestoreCaption, kNothingRestored);
    };
    // The count: each file copied into the work folder, then each database written beside its
    // live file.
    int chosen = 0;
    for (int i = 0; i < 3; ++i)
        chosen += view_.isChecked(i) ? 1 : 0;
    QStringList sources(3);
    if (record_.VolumeCount > 1) {
        const int n = record_.VolumeCount;
        if (progress_)
            progress_->setTotal(n + chosen);
        for (int m = 1; m <= n; ++m) {
            const QString volume = QFileInfo(volumePath(kVolumeBase, m)).fileName();
            for (int asked = 0;; ++asked) {
                if (asked >= kMaxVolumeRequests ||
                    ui::MsgBox(ToFullWidthDigits(QString::number(n)) + QStringLiteral("枚中") + ToFullWidthDigits(QString::number(m)) +
                                   QStringLiteral("枚目を準備してください．"),
                               ui::MsgButtons::OKCancel, ui::MsgIcon::Critical, ProductTitle) != ui::vbOK)
                    end(QStringLiteral("キャンセル終了しました！"));
                view_.setHelp(record_.OfficeName + QStringLiteral("の") + ToFullWidthDigits(QString::number(m)) +
                              QStringLiteral("枚目を読み込んでいます．"));
                pump();
                if (!findFile(folder, volume).isEmpty())
                    break;
            }
            copyIn(findFile(folder, volume), shell::joinPath(work, volume));
        }
        view_.setHelp(QStringLiteral("ファイルを結合中です．．．"));
        pump();
        const QString archive = shell::joinPath(work, kArchiveName);
        qint64 joinedSize = 0;
        for (int m = 1; m <= n; ++m)
            joinedSize += QFileInfo(shell::joinPath(work, QFileInfo(volumePath(kVolumeBase, m)).fileName())).size();
        checkRoom(kArchiveName, joinedSize);
        const bool joined = JoinVolumes(archive, shell::joinPath(work, kVolumeBase), n);
        shell::makePrivateFile(archive);
        if (!joined) {
            ui::MsgBox(QStringLiteral("ファイル結合に失敗しました。"), ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
            end(QStringLiteral("ファイルの結合に失敗し異常終了しました．"));
        }
        left -= QFileInfo(archive).size();
        view_.setHelp(QStringLiteral("解凍中です．．．"));
        pump();
        QString why;
        if (ExtractLzh(archive, work + QLatin1Char('/'), std::min(left, room()), &why) != 0) {
            ui::MsgBox(QStringLiteral("解凍に失敗しました。") + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                       ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
            pump();
            end(QStringLiteral("解凍に失敗し異常終了しました．"));
        }
        for (int i = 0; i < 3; ++i)
            if (view_.isChecked(i))
                sources[i] = findFile(work, kDbs[i].archiveName.toString());
    } else {
        view_.setHelp(QStringLiteral("復元中です．．．．しばらくお待ちください．"));
        int present = 0;
        for (int i = 0; i < 3; ++i)
            present += view_.isChecked(i) && !findFile(folder, kDbs[i].workName.toString()).isEmpty() ? 1 : 0;
        if (progress_)
            progress_->setTotal(2 * present);
        for (int i = 0; i < 3; ++i) {
            if (!view_.isChecked(i))
                continue;
            const QString from = findFile(folder, kDbs[i].workName.toString());
            if (from.isEmpty())
                continue;
            const QString to = shell::joinPath(work, kDbs[i].workName.toString());
            copyIn(from, to);
            sources[i] = to;
        }
    }
    // Nothing is replaced unless every chosen database is in the backup and opens.
    QStringList missing;
    for (int i = 0; i < 3; ++i)
        if (view_.isChecked(i) && sources[i].isEmpty())
            missing << kDbs[i].caption.toString();
    if (!missing.isEmpty()) {
        ui::MsgBox(QStringLiteral("控えに次のデータがありません。\r\n") + missing.join(QStringLiteral("、")) +
                       QStringLiteral("\r\nデータは復元していません。"),
                   ui::MsgButtons::OKOnly, ui::MsgIcon::Exclamation, ProductTitle);
        end(kAborted);
    }
    for (int i = 0; i < 3; ++i) {
        if (sources[i].isEmpty())
            continue;
        const QString refusal = refusalOf(sources[i], kDbs[i]);
        if (!refusal.isEmpty()) {
            ui::MsgBox(refusal + QStringLiteral("\r\nデータは復元していません。"), ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
            end(kAborted);
        }
    }
    return sources;
}

namespace {

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// The restored file gets the group and mode of the live file it replaces (and its owner, where
// this process may give it), so that the other clerks of a shared folder go on writing it. A
// group this user is no member of stays the user's own; the mode is kept all the same.
void takeOwnershipOf(const QString& live, const QString& restored)
{
    struct stat st {};
    const QByteArray to = QFile::encodeName(restored);
    if (::stat(QFile::encodeName(live).constData(), &st) != 0)
        return;
    if (::chown(to.constData(), ::geteuid() == 0 ? st.st_uid : uid_t(-1), st.st_gid) != 0) {
        // not a member of that group: the user's own group stays
    }
    ::chmod(to.constData(), st.st_mode & 07777);
}

// The data folders a swap may have been noted in: those of the start-up and those of the
// databases now open.
QStringList liveFolders()
{
    const SharedSettings& s = sharedSettings();
    QStringList folders;
    for (const QString& p : {s.KyuyoDbPath, s.SyokuinDbPath, s.KihonDbPath, dbs().DbKyuyo.name(), dbs().DbSyokuin.name(),
                             dbs().DbKihon.name()})
        if (!p.isEmpty() && !folders.contains(folderOf(p)))
            folders << folderOf(p);
    return folders;
}

}  // namespace

void BackupRun::settlePendingRestore()
{
    const QStringList folders = liveFolders();
    if (!app::hasInterruptedRestore(folders))
        return;
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths << handleOf(i).name();
    dbs().RsWork.close();
    dbs().RsSyokuin.close();
    for (int i = 0; i < 3; ++i)
        handleOf(i).close();
    QString told;
    std::exception_ptr failed;
    try {
        told = app::settleInterruptedRestore(folders);
    } catch (...) {
        failed = std::current_exception();
    }
    for (int i = 0; i < 3; ++i)
        if (!handleOf(i).isOpen())
            handleOf(i) = dbs().workspace.openDatabase(paths[i]);
    LoadJigyosyoData();
    if (failed)
        std::rethrow_exception(failed);
    if (!told.isEmpty())
        ShowMsg(told);
}

void BackupRun::replaceLive(const QStringList& sources)
{
    QList<int> chosen;
    QList<app::SwapItem> items;
    QStringList live;
    for (int i = 0; i < 3; ++i)
        if (!sources[i].isEmpty()) {
            chosen << i;
            items << app::swapItemFor(handleOf(i).name());
            live << items.last().live;
        }
    const SharedSettings& s = sharedSettings();
    const QString noteFolder = folderOf(s.KyuyoDbPath.isEmpty() ? dbs().DbKyuyo.name() : s.KyuyoDbPath);
    auto closeAll = [&] {
        dbs().RsWork.close();
        dbs().RsSyokuin.close();
        for (int n = 0; n < chosen.size(); ++n) {
            marker_ = kDbs[chosen[n]].marker;
            savedPath_ = live[n];
            handleOf(chosen[n]).close();
        }
    };
    auto openAll = [&] {
        for (int n = 0; n < chosen.size(); ++n)
            if (!handleOf(chosen[n]).isOpen())
                handleOf(chosen[n]) = dbs().workspace.openDatabase(live[n]);
    };
    auto refuse = [&](const QString& text) {
        try {
            openAll();
        } catch (const std::exception&) {
        }
        ui::MsgBox(text + QStringLiteral("\r\nデータは復元していません。"), ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
        end(kAborted);
    };
    // The files are taken for the restore alone before any is touched, and stay so until the
    // restored ones are open: no other clerk goes on with the data being replaced. The
    // unfinished save of a clerk whose program died is played back into its own file first:
    // its journal must never meet the restored file.
    std::optional<jet::ExclusiveUse> own;
    try {
        closeAll();
        own.emplace(live);
        for (const QString& p : live)
            jet::settleJournal(p);
    } catch (const jet::JetError& e) {
        own.reset();
        refuse((e.number() == jet::ErrFileInUse ? kRestoreInUse : QString()) + e.text());
    }
    for (const app::SwapItem& it : items)
        if (QFileInfo::exists(it.staged) || QFileInfo::exists(it.kept))
            refuse(QStringLiteral("%1 の前の復元の残りがあります。ハルモを起動し直してください。").arg(it.live));
    // The restored files are written beside the live ones first, so that every later step is a
    // rename within its folder. They need that room, less a margin.
    {
        QHash<QString, qint64> need;
        for (int n = 0; n < chosen.size(); ++n)
            need[shell::volumeInfo(folderOf(live[n])).rootPath] += QFileInfo(sources[chosen[n]]).size();
        for (int n = 0; n < chosen.size(); ++n) {
            const shell::VolumeInfo v = shell::volumeInfo(folderOf(live[n]));
            if (v.valid && need.value(v.rootPath) > v.bytesAvailable - kRoomMargin)
                refuse(QStringLiteral("データのフォルダ %1 の空き容量が足りないため、%2 を書き込めません。")
                           .arg(folderOf(live[n]), QFileInfo(items[n].staged).fileName()));
        }
    }
    bool done = false;
    try {
        for (int n = 0; n < chosen.size(); ++n) {
            const app::SwapItem& it = items[n];
            const QString from = sources[chosen[n]];
            try {
                if (copyBounded(from, it.staged, QFileInfo(from).size(), true) < 0)
                    fail(QStringLiteral("%1 が複写の途中で変わりました。").arg(from));
            } catch (const std::exception& e) {
                fail(QStringLiteral("データのフォルダ %1 に %2 を書き込めません。\r\n%3")
                         .arg(folderOf(it.live), QFileInfo(it.staged).fileName(), QString::fromUtf8(e.what())));
            }
            // The restored file is read and written by every clerk as the live one was.
            takeOwnershipOf(it.live, it.staged);
            fault(QStringLiteral("staged %1").arg(chosen[n]));
            if (progress_ && !progress_->advance())
                throw RestoreStopped();
        }
        if (progress_)
            progress_->setCancellable(false);
        app::writeSwapNote(noteFolder, items);
        fault(QStringLiteral("noted"));
        for (int n = 0; n < chosen.size(); ++n) {
            const app::SwapItem& it = items[n];
            fault(QStringLiteral("replace %1").arg(chosen[n]));
            if (QFileInfo::exists(jet::journalPath(it.live)))
                fail(QStringLiteral("%1 の書きかけのデータが残っています。").arg(it.live));
            shell::renameFile(it.live, it.kept);
            fault(QStringLiteral("kept %1").arg(chosen[n]));
            shell::renameFile(it.staged, it.live);
            fault(QStringLiteral("placed %1").arg(chosen[n]));
        }
        for (const QString& p : live)
            shell::syncFolderChecked(folderOf(p));
        openAll();
        fault(QStringLiteral("upgrade"));
        app::upgradeSchema();
        app::markSwapDone(noteFolder);
        done = true;
        fault(QStringLiteral("done"));
        app::finishSwap(noteFolder, items);
        fault(QStringLiteral("finished"));
    } catch (const std::exception& e) {
        const bool byUser = dynamic_cast<const RestoreStopped*>(&e) != nullptr;
        bool undone = false;
        QString text;
        if (done) {
            // The restored set is in place and open; only the earlier copies could not all go.
            text = QStringLiteral("データは復元しましたが、復元前のデータを片付けられませんでした。次の起動で片付けます。\r\n") +
                   QString::fromUtf8(e.what());
        } else {
            // The live files go back in place and are opened again.
            try {
                closeAll();
            } catch (...) {
            }
            text = byUser && progress_ ? stoppedText(*progress_, kRestoreCaption, kNothingRestored)
                                       : QStringLiteral("データの復元に失敗しました。元のデータに戻しました。\r\n") + QString::fromUtf8(e.what());
            try {
                app::undoSwap(noteFolder, items);
                undone = true;
            } catch (const std::exception& again) {
                QStringList kept;
                for (const app::SwapItem& it : items)
                    if (QFileInfo::exists(it.kept))
                        kept << it.kept;
                text = QStringLiteral("データの復元に失敗し、元のデータを戻せませんでした。元のデータは次のファイルにあります。\r\n") +
                       kept.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + QString::fromUtf8(again.what()) +
                       QStringLiteral("\r\n") + QString::fromUtf8(e.what());
            }
        }
        own.reset();
        try {
            openAll();
        } catch (const std::exception&) {
        }
        LoadJigyosyoData();
        if (byUser && undone)
            ShowMsg(text);
        else
            ui::MsgBox(text, ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
        end(done ? QStringLiteral("データの復元は正常に終了しました．") : kAborted);
    }
    own.reset();
    LoadJigyosyoData();
}

}  // namespace pelkan::backup
