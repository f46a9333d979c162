// The restore: the backup's files copied into the work folder within a bound, checked to be the
// program's own databases, written beside the live files, and swapped in under exclusive use;
// any failure puts the live files back.
#include "backup/BackupRun.h"

#include "app/ForeignData.h"
#include "app/SchemaUpgrade.h"
#include "backup/BackupRunSteps.h"
#include "backup/Volumes.h"
#include "common/FileHelpers.h"
#include "common/SharedSettings.h"
#include "platform/db/FileCopy.h"
#include "platform/db/UseLock.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <exception>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::backup {

using namespace detail;

namespace {

// A volume request comes again while its file is missing, at most this often.
constexpr int kMaxVolumeRequests = 20;

const QString kRestoreInUse = QStringLiteral("ほかの端末でデータを使用中のため、復元できません。\r\n"
                                             "ほかの端末でハルモを終了してから、もう一度実行してください。\r\n");
const QString kArchiveName = QStringLiteral("KyuyoData.Lzh");
const QString kVolumeBase = QStringLiteral("KyuyoData");

// The user stopped a restore while its files were written beside the live ones.
struct RestoreStopped : std::runtime_error {
    RestoreStopped() : std::runtime_error("stopped") {}
};

const QString kRestoreCaption = QStringLiteral("復元");
const QString kNothingRestored = QStringLiteral("データは復元していません。");

constexpr qint64 kTooLarge = -2;

// Copies at most limit bytes; the bytes copied, or kTooLarge (and nothing left) when the source
// has more. Throws naming the file when it could not be read or written (nothing left). The
// copy is the owner's alone.
qint64 copyBounded(const QString& from, const QString& to, qint64 limit, bool sync = false)
{
    const qint64 n = shell::copyFileChecked(from, to, limit, sync);
    return n < 0 ? kTooLarge : n;
}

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
    // A backup of a year closed since: its archive stays, and the yearly close made again puts
    // it aside first. Said before anything is restored.
    QString closedSince;
    const int backupYear = record_.YearMonth.section(u'/', 0, 0).toInt();
    if (backupYear > 0 && backupYear < s.GenzaiNendo)
        if (const QString archive = FindYearFolder(s.KyuyoDbFolder, backupYear); !archive.isEmpty())
            closedSince = QStringLiteral("\r\n%1年は、このバックアップの後に年次更新されています（年度のフォルダ '%2'）。"
                                         "復元した後にもう一度年次繰越処理を行うときは、そのフォルダの名前を変えてそのまま残し、"
                                         "年次更新をやり直します。")
                              .arg(backupYear)
                              .arg(QDir::toNativeSeparators(archive));
    const QString question =
        name == officeName_
            ? QStringLiteral("｢") + name + QStringLiteral("｣を復元します\r\n") + months + closedSince + QStringLiteral("\r\nよろしいですか？")
            : QStringLiteral("FD:｢") + record_.OfficeName + QStringLiteral("｣と｢") + officeName_ +
                  QStringLiteral("｣が違います\r\n") + months + closedSince + QStringLiteral("\r\n強制に復元しますがよろしいですか？");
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
        const QStringList sources = restoreSources(folder_);
        if (!app::confirmCopiesBusiness(sources[2], record_.OfficeName.trimmed(), officeName_))
            end(kAborted);
        replaceLive(sources);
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
