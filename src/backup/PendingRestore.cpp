// A restore cut off half-way (the process ended during the swap) is settled at the next run:
// the databases are closed, the swap finished or undone, and opened again.
#include "backup/BackupRun.h"

#include "backup/BackupRunSteps.h"
#include "common/SharedSettings.h"

#include <exception>

namespace pelkan::backup {

using namespace detail;

namespace {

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

}  // namespace pelkan::backup
