#include "backup/BackupRun.h"

#include "backup/BackupRunSteps.h"
#include "common/ClassDatetime.h"
#include "common/FileHelpers.h"
#include "common/SharedSettings.h"

#include <QDate>
#include <QDir>

namespace pelkan::backup {

using namespace detail;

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
            // The new folder is an entry of its parent: the copies put in it stand only once it does.
            if (!shell::syncFolder(QFileInfo(QDir::cleanPath(folder)).absolutePath()))
                fail(QStringLiteral("フォルダ %1 の作成をディスクに書き込めません。").arg(folder));
        });
    }
    // A backup into this folder that was cut off is finished (or dropped) before it is read,
    // and so is a restore of the live data that was cut off.
    step([&] { finishPendingBackup(folder); });
    step([&] { settlePendingRestore(); });
    // Asking again cannot make a home writable: what the run needs is said once.
    const QString work = workFolder();
    if (!shell::makePrivateFolder(work)) {
        const QStringList places = shell::userWorkFolderPlaces();
        ShowMsg(QStringLiteral("作業フォルダ %1 を作成できません。\r\n控えの作成と復元には、%2 か %3 のどちらかに"
                               "書き込めることが必要です。書き込めるようにしてから、もう一度実行してください。")
                    .arg(work, places.value(0) + u'/', places.value(1) + u'/'));
        end(kAborted);
    }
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

}  // namespace pelkan::backup
