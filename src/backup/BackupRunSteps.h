#pragma once
// What the backup, the restore and the settling of a cut-off restore share: the three
// databases in their order, the end of a run, the failure question of a step, the files of a
// folder found without regard to case.
#include "backup/BackupRun.h"

#include "common/Databases.h"
#include "common/MsgBox.h"
#include "common/TableNames.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"
#include "platform/ui/RunProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

namespace pelkan::backup::detail {

// The failure question is asked again at most this often for one step; then the run ends as
// after No.
inline constexpr int kMaxRetries = 5;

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
inline const DbKind kDbs[3] = {
    {1, &Databases::DbKihon, u"Kihon.MDB", u"Kihon.Mdb", u"基本データを最適化中です．．．", u"基本データ", &tables::SyozokuMaster},
    {2, &Databases::DbSyokuin, u"Syokuin.MDB", u"Syokuin.Mdb", u"職員データを最適化中です．．．", u"職員データ", &tables::KihonJoho},
    {3, &Databases::DbKyuyo, u"Pelkan.MDB", u"Pelkan.Mdb", u"給与データを最適化中です．．．", u"給与データ", &tables::Jigyosyo},
};

inline jet::Database& handleOf(int db) { return dbs().*(kDbs[db].handle); }

inline const QString kAborted = QStringLiteral("中断終了しました．");

[[noreturn]] inline void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

inline QString stoppedText(const ui::RunProgress& p, const QString& run, const QString& state) {
    return QStringLiteral("%1を中止しました（%2 まで処理）。%3").arg(run, p.countText(), state);
}

inline void pump() { QCoreApplication::processEvents(); }

// The file of that name in the folder, compared without regard to case; empty when none.
inline QString findFile(const QString& folder, const QString& name) {
    const QStringList found = shell::listFiles(folder, name);
    return found.isEmpty() ? QString() : shell::joinPath(folder, found.first());
}

inline QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

inline void fault(const QString& stage) {
    if (BackupRun::faultHook())
        BackupRun::faultHook()(stage);
}

}  // namespace pelkan::backup::detail

namespace pelkan::backup {

template <class F>
void BackupRun::step(F&& f) {
    for (int tries = 0;; ++tries) {
        try {
            f();
            return;
        } catch (const Ended&) {
            throw;
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            if (tries < detail::kMaxRetries && AskYesNo(text + QStringLiteral("\r\n続行しますか？")) == ui::vbYes)
                continue;
            // The database this run closed last is open again, whatever failed.
            if (marker_ > 0) {
                jet::Database& h = detail::handleOf(marker_ - 1);
                if (!h.isOpen()) {
                    try {
                        h = dbs().workspace.openDatabase(savedPath_);
                    } catch (const std::exception& again) {
                        ui::MsgBox(QStringLiteral("%1を開き直せませんでした。ハルモを終了して起動し直してください。\r\n%2")
                                       .arg(detail::kDbs[marker_ - 1].caption.toString(), QString::fromUtf8(again.what())),
                                   ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
                    }
                }
            }
            end(detail::kAborted);
        }
    }
}

}  // namespace pelkan::backup
