#pragma once
// One run of the backup and restore dialog: the shared start, the backup and the restore, with
// the failure question of every step. A backup is written beside the previous one and replaces
// it only when every copy is whole; a restore keeps the live files aside until the restored
// ones are open and upgraded, and puts them back on any failure.
#include "app/RestoreSwap.h"
#include "backup/BackupRecord.h"
#include "backup/clsDrive.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelkan::ui {
class RunProgress;
}

namespace pelkan::backup {

// What a run reads from and shows in its dialog.
class RunView {
public:
    virtual ~RunView() = default;
    virtual QString folderText() const = 0;
    virtual void setFolderText(const QString& text) = 0;
    // 0 master, 1 staff, 2 payroll.
    virtual bool isChecked(int database) const = 0;
    virtual void setHelp(const QString& text) = 0;
    virtual void setButtons(bool execEnabled, bool canEnabled) = 0;
};

using app::clearWorkFolder;
using app::workFolder;

// What a restore may write into the work folder, all files together: what a backup of payroll
// data can hold (a few times the live databases, never less than kRestoreFloor). Besides, no
// write goes past the room the work folder's disk has less kRoomMargin.
inline constexpr qint64 kRestoreFloor = qint64(256) << 20;
inline constexpr qint64 kRestoreFactor = 4;
inline constexpr qint64 kRoomMargin = qint64(64) << 20;
qint64 restoreWriteBound(const QStringList& livePaths);
// The refusal of a restore whose work folder's disk has too little room for a file of size bytes.
QString workRoomMessage(const QString& folder, const QString& name, qint64 size);

// "令和6年5月分）" for a date text such as "2024/05" + "/1"; "不明）" when it is no date.
QString eraMonthText(const QString& yearMonth);
// The question before a backup replaces the one in folder: the business and month its record
// names, and when it was written.
QString OverwriteQuestion(const QString& folder, const QDateTime& written);

// Finishes a backup into folder that was cut off while its copies replaced the old ones, or
// drops the pieces of one cut off before that; throws when a file cannot be moved.
void finishPendingBackup(const QString& folder);

class BackupRun {
public:
    BackupRun(RunView& view, clsDrive& drive, BackupRecord& record);
    // mode 0 backup, 1 restore.
    void run(int mode);

    // Tests make a stage of a run fail or end the process there: the backup's "compact <n>",
    // "part <name>", "synced", "committed", "replace <name>"; the restore's "staged <n>",
    // "noted", "replace <n>", "kept <n>", "placed <n>", "upgrade", "done", "finished".
    static std::function<void(const QString& stage)>& faultHook();

private:
    struct Ended {};
    template <class F> void step(F&& f);
    [[noreturn]] void end(const QString& help);
    // The user stopped the run: says how far it got and what stays as it was, then ends.
    [[noreturn]] void stopped(const ui::RunProgress& progress, const QString& run, const QString& state);
    bool sharedStart();
    void backup();
    void restore();
    void settlePendingRestore();
    QStringList restoreSources(const QString& folder);
    void replaceLive(const QStringList& sources);

    RunView& view_;
    clsDrive& drive_;
    BackupRecord& record_;
    QString folder_;
    QString officeName_;
    QStringList workCopies_;
    qint64 totalSize_ = 0;
    int marker_ = 0;
    QString savedPath_;
    ui::RunProgress* progress_ = nullptr;  // the restore's, while it runs
};

}  // namespace pelkan::backup
