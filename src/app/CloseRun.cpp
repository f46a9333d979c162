#include "app/CloseRun.h"

#include "app/Close.h"
#include "app/DataSwitch.h"
#include "app/FrmTaisyoku.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/SchemaUpgrade.h"
#include "app/frmMenu.h"
#include "common/ArchiveGuard.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/db/UseLock.h"
#include "platform/shell/Paths.h"
#include "platform/ui/RunProgress.h"
#include "tax/TaxTables.h"
#include "tax/YearTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <optional>

namespace pelkan::app {

namespace {

MenuServices& svc() { return MenuServices::instance(); }

QList<CopyItem> copyItems(bool lowerNames) {
    const SharedSettings& s = sharedSettings();
    Databases& d = dbs();
    QList<CopyItem> items = {{&d.DbKyuyo, s.KyuyoDbFolder, QStringLiteral("PELKAN.MDB")},
                             {&d.DbSyokuin, s.SyokuinDbFolder, QStringLiteral("SYOKUIN.MDB")},
                             {&d.DbKihon, s.KihonDbFolder, QStringLiteral("KIHON.MDB")}};
    // The archive's files keep the names every reader of a data folder joins (the backup's
    // copies too); the switch itself would open capitals as well.
    if (lowerNames)
        for (CopyItem& it : items) it.copyName = it.copyName.toLower();
    return items;
}

void closeShared() {
    Databases& d = dbs();
    d.RsWork.close();
    d.DbKyuyo.close();
    d.DbKihon.close();
    d.DbSyokuin.close();
}

// Opens through the workspace, so that quitting closes them; a handle still open is kept.
void openShared(const QString& kyuyo, const QString& syokuin, const QString& kihon) {
    Databases& d = dbs();
    if (!d.DbKyuyo.isOpen()) d.DbKyuyo = d.workspace.openDatabase(kyuyo);
    if (!d.DbSyokuin.isOpen()) d.DbSyokuin = d.workspace.openDatabase(syokuin);
    if (!d.DbKihon.isOpen()) d.DbKihon = d.workspace.openDatabase(kihon);
}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

const QString kProgressTitle = QStringLiteral("メッセージダイアログ");

// The progress of a close: the working text and the count of what it goes through.
using CloseWindow = std::optional<ui::RunProgress>;

// The finished text in the same window, shown once as the run ends.
void progressEnd(CloseWindow& p, const QString& text) {
    if (!p) p.emplace(kProgressTitle, text, 0, false);
    p->setStage(text, 0);
    p.reset();
}
void failed(CloseWindow& p, const QString& what, const std::exception& e) {
    p.reset();
    svc().showMsg(what + errorText(e));
}

}  // namespace

void GetujiKousin(frmMenu& menu) {
    // The BackUp copies hold the month as closed; they are whole on the disk before the close
    // is committed, and replace the previous month's copies once it is. Until the commit 中止
    // rolls the whole close back and leaves the old copies.
    CloseCopies copies;
    CloseWindow progress;
    QList<CopyItem> items = copyItems(false);
    try {
        const auto r = monthlyCloseDatabase(
            dbs().DbKyuyo, sharedSettings().GenzaiGetu,
            [&] { progress.emplace(kProgressTitle, kMsgMonthlyRunning, items.size()); },
            [&](const CloseChange& change) {
                progress->setDetail(QStringLiteral("BackUp の控え"));
                if (!progress->step(0)) throw CloseStopped();
                items[0].change = change;  // the payroll database's copy holds the month as closed
                copies.write(items, QStringLiteral("BackUp/"), &*progress);
                progress->setCancellable(false);
            });
        if (r == MonthlyCloseResult::NoRows) {
            svc().showMsg(kMsgNoMonthRows);
            return;
        }
        if (r == MonthlyCloseResult::Closed) {
            svc().showMsg(kMsgMonthClosed.arg(sharedSettings().GenzaiGetu));
            return;
        }
    } catch (const CloseStopped&) {
        const QString done = progress ? progress->countText() : QString();
        progress.reset();
        svc().showMsg(QStringLiteral("月次更新を中止しました（控え %1 まで作成）。データは更新前の状態のままです。").arg(done));
        return;
    } catch (const std::exception& e) {
        failed(progress, QStringLiteral("月次更新に失敗しました。データは更新前の状態のままです。\r\n"), e);
        return;
    }
    // The finished text replaces the working one in the same window.
    progressEnd(progress, kMsgMonthlyDone);
    LoadJigyosyoData();
    MarkCurrentProcessingMonth();
    menu.Form_Activate();
    try {
        copies.place();
    } catch (const CopiesFolderUnsynced& e) {
        svc().showMsg(kMsgMonthlyCopiesUnsynced.arg(QDir::toNativeSeparators(e.folder)) + e.why);
    } catch (const std::exception& e) {
        svc().showMsg(QStringLiteral("月次更新は終了しましたが、BackUp の控えを置き換えられませんでした。\r\n") + errorText(e));
    }
    menu.hideLastYearButton();
}

bool RefuseYearlyCloseOnNetwork(const QString& payroll) {
    if (DriveShareName(DriveNameOf(payroll)).isEmpty() && !isOnNetworkDrive(payroll)) return false;
    svc().notice(kMsgYearlyNetwork);
    return true;
}

void NenjiKousin(frmMenu& menu) {
    if (RefuseYearlyCloseOnNetwork(dbs().DbKyuyo.name())) return;
    const int year = sharedSettings().GenzaiNendo;
    // A whole archive of the year means the year was closed already. (What a failed close left
    // of one, a file or two, is written again.) It is replaced by no close; the clerk who closes
    // the year again (its December backup restored since) has it put aside whole under another
    // name, nothing deleted.
    QStringList dataFolders;
    for (const CopyItem& it : copyItems(true))
        if (!dataFolders.contains(QDir::cleanPath(it.dataFolder))) dataFolders << QDir::cleanPath(it.dataFolder);
    QStringList archived;
    for (const QString& f : dataFolders)
        if (const QString found = FindYearFolder(f, year); !found.isEmpty()) archived << QDir::toNativeSeparators(found);
    if (!archived.isEmpty() && svc().askYesNo(kAskYearArchivedAside.arg(year).arg(archived.join(QStringLiteral("', '")))) != 6) {
        svc().showMsg(kMsgYearArchived.arg(year).arg(archived.join(QStringLiteral("', '"))));
        return;
    }
    const QStringList files{dbs().DbKyuyo.name(), dbs().DbSyokuin.name(), dbs().DbKihon.name()};
    // The data are taken for the close alone: no other clerk goes on working on the year that
    // is being archived and emptied.
    // The unfinished save of a clerk whose program died is played back into its own file before
    // the file is archived: the archive's copy never lacks it.
    std::optional<jet::ExclusiveUse> own;
    try {
        closeShared();
        own.emplace(files);
        for (const QString& f : files) jet::settleJournal(f);
        openShared(files[0], files[1], files[2]);
    } catch (const jet::JetError& e) {
        own.reset();
        try {
            openShared(files[0], files[1], files[2]);
        } catch (const std::exception&) {
        }
        svc().showMsg((e.number() == jet::ErrFileInUse ? kMsgYearlyInUse : kMsgYearlyRefused) + e.text());
        return;
    }
    // No 中止: the archive is written before the year's transaction, and what follows the
    // commit (the retiree list, the new year's tables) belongs to the new year.
    const QList<CopyItem> archive = copyItems(true);
    CloseWindow progress(std::in_place, kProgressTitle, kMsgYearlyRunning, archive.size(), false);
    QStringList aside;  // where the year's earlier archives now are
    const auto asideText = [&] { return aside.isEmpty() ? QString() : kMsgYearArchiveAside.arg(year).arg(aside.join(QStringLiteral("', '"))); };
    try {
        if (!archived.isEmpty())
            for (const QString& f : dataFolders)
                for (QString found; !(found = FindYearFolder(f, year)).isEmpty();)
                    aside << QDir::toNativeSeparators(SetYearFolderAside(found, year));
        // The archives are whole on the disk before the year's rows are deleted.
        progress->setDetail(QStringLiteral("%1年の控え").arg(year));
        CopyDatabases(archive, yearArchiveSubFolder(year), &*progress);
        ExportYearCopy(year, copyItems(false));
        progress->setStage(kMsgYearlyRunning, 0);
        progress->setDetail(QStringLiteral("前年末課税対象額"));
        yearlyCloseDatabase(dbs().DbKyuyo, &*progress);
    } catch (const std::exception& e) {
        failed(progress,
               QStringLiteral("年次更新に失敗しました。データは更新前の状態のままです。\r\n") +
                   (aside.isEmpty() ? QString() : asideText() + QStringLiteral("\r\n")),
               e);
        return;
    }
    progress->setDetail(QString());
    own.reset();
    LoadJigyosyoData();
    SharedSettings& s = sharedSettings();
    bool retirees = false;
    try {
        retirees = hasRetirees(dbs().DbSyokuin, year);
    } catch (const std::exception& e) {
        svc().showMsg(QStringLiteral("退職者を調べられませんでした。\r\n") + errorText(e));
    }
    if (retirees && svc().showRetirees) {
        progress.reset();
        svc().showRetirees(year);
    }
    for (const YearTaxInstaller& inst : taxInstallersAfterYearlyClose(s.SyoriDate.year())) {
        if (!svc().runInstaller) break;
        try {
            svc().runInstaller(inst.name);
        } catch (const std::exception&) {
            if (inst.fatal) {
                progress.reset();
                svc().showMsg(QStringLiteral("%1年の税表登録に失敗しました。\n\rハルモの再起動後、再登録を行います。")
                                  .arg(s.SyoriDate.year()));
                svc().closeWorkspaceAndQuit();
                return;
            }
        }
    }
    MarkCurrentProcessingMonth();
    menu.ShowLastYearButton();
    menu.Form_Activate();
    progressEnd(progress, kMsgYearlyDone);
    if (!aside.isEmpty()) svc().showMsg(asideText());
}

void RunTaxInstaller(const QString& name, jet::Database& db, const QString& programFolder) {
    const tax::InstallResult r = tax::runInstaller(name, db, programFolder);
    if (r.failed())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(r.failedTable, r.error).toStdString());
    if (!r.complete())
        throw TaxTablesMissing(tax::installProblems(r).toStdString());
}

void installMenuServices() {
    MenuServices& m = svc();
    m.settings = [] {
        const SharedSettings& s = sharedSettings();
        MenuSettings r;
        r.SyoriDate = s.SyoriDate;
        r.GenzaiNendo = s.GenzaiNendo;
        r.GenzaiGetu = s.GenzaiGetu;
        r.SiyouBango = s.SiyouBango;
        r.MeisaiSu = s.MeisaiSu;
        r.NenjiKousinFlag = s.NenjiKousinFlag;
        r.SyoyoSikyuDate = s.SyoyoSikyuDate;
        r.GenzaiNengetu = s.GenzaiNengetu;
        r.DataNengetu = s.DataNengetu;
        return r;
    };
    m.runInstaller = [](const QString& name) { RunTaxInstaller(name, dbs().DbKyuyo, tax::defaultProgramFolder()); };
    m.monthlyClose = [](frmMenu& menu) { GetujiKousin(menu); };
    m.yearlyClose = [](frmMenu& menu) { NenjiKousin(menu); };
    m.switchData = [](int target) {
        SharedSettings& s = sharedSettings();
        Databases& d = dbs();
        const bool current = target == s.GenzaiNengetu;
        const QString f = frmMenu::LastYearFolder;
        if (!current && !acceptYearFolder(f)) return false;
        try {
            closeShared();
            if (current) {
                openShared(s.KyuyoDbPath, s.SyokuinDbPath, s.KihonDbPath);
                // The archive's connections would stay parked for a reopen, its files held open.
                jet::closeParkedConnections();
            } else {
                openShared(shell::joinPath(f, "pelkan.mdb"), shell::joinPath(f, "syokuin.mdb"),
                           shell::joinPath(f, "kihon.mdb"));
                // An archive an earlier version kept is read by this one's screens and prints:
                // it gets the structure the live data got at start-up, the frame's column of the
                // withholding book among it.
                upgradeSchema();
                if (const auto failed = EnsureKeisanTukiColumn(d.DbKyuyo)) throw std::runtime_error(failed->toStdString());
            }
        } catch (const std::exception& e) {
            try {
                closeShared();
                openShared(s.KyuyoDbPath, s.SyokuinDbPath, s.KihonDbPath);
            } catch (...) {}
            svc().warn(msgSwitchFailed(errorText(e)));
            return false;
        }
        LoadJigyosyoData();
        s.DataNengetu = target;
        auto folderOf = [](const jet::Database& db) { return QFileInfo(db.name()).absolutePath() + QLatin1Char('/'); };
        s.KyuyoDbFolder = folderOf(d.DbKyuyo);
        s.KihonDbFolder = folderOf(d.DbKihon);
        s.SyokuinDbFolder = folderOf(d.DbSyokuin);
        // Last year's data are for looking and printing: what clerks type stays as closed.
        if (!current) GuardArchive(d);
        return true;
    };
    m.payrollFolder = [] { return QFileInfo(dbs().DbKyuyo.name()).absolutePath(); };
}

}  // namespace pelkan::app
