#include "app/CloseRun.h"

#include "app/Close.h"
#include "app/DataSwitch.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/shell/Paths.h"

#include <QFileInfo>

namespace pelkan::app {

namespace {

MenuServices& svc() { return MenuServices::instance(); }

QList<CopyItem> copyItems(bool lowerNames) {
    const SharedSettings& s = sharedSettings();
    Databases& d = dbs();
    QList<CopyItem> items = {{d.DbKyuyo.name(), s.KyuyoDbFolder, QStringLiteral("PELKAN.MDB")},
                             {d.DbSyokuin.name(), s.SyokuinDbFolder, QStringLiteral("SYOKUIN.MDB")},
                             {d.DbKihon.name(), s.KihonDbFolder, QStringLiteral("KIHON.MDB")}};
    // The switch looks for the archive by lower-case names; write them so.
    if (lowerNames)
        for (CopyItem& it : items) it.copyName = it.copyName.toLower();
    return items;
}

void copyShared(const QString& sub, bool lowerNames) {
    const QList<CopyItem> items = copyItems(lowerNames);
    Databases& d = dbs();
    const QString k = items[0].sourcePath, sy = items[1].sourcePath, ki = items[2].sourcePath;
    CopyDatabases(
        items, sub,
        [&] {
            d.RsWork.close();
            d.DbKyuyo.close();
            d.DbKihon.close();
            d.DbSyokuin.close();
        },
        [&] {
            if (!d.DbKyuyo.isOpen()) d.DbKyuyo = jet::Database::open(k);
            if (!d.DbSyokuin.isOpen()) d.DbSyokuin = jet::Database::open(sy);
            if (!d.DbKihon.isOpen()) d.DbKihon = jet::Database::open(ki);
        });
}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

void GetujiKousin(frmMenu& menu) {
    try {
        if (monthlyCloseDatabase(dbs().DbKyuyo, sharedSettings().GenzaiGetu) == MonthlyCloseResult::NoRows) {
            svc().showMsg(kMsgNoMonthRows);
            return;
        }
    } catch (const std::exception& e) {
        svc().showMsg(QStringLiteral("月次更新に失敗しました。データは更新前の状態のままです。\r\n") + errorText(e));
        return;
    }
    LoadJigyosyoData();
    menu.Form_Activate();
    try {
        copyShared(QStringLiteral("BackUp/"), false);
    } catch (const std::exception& e) {
        svc().showMsg(QStringLiteral("月次更新は終了しましたが、BackUp への複写に失敗しました。\r\n") + errorText(e));
    }
    menu.hideLastYearButton();
}

void NenjiKousin(frmMenu& menu) {
    const QString payroll = dbs().DbKyuyo.name();
    if (!DriveShareName(DriveNameOf(payroll)).isEmpty() || isOnNetworkDrive(payroll)) {
        svc().showMsg(kMsgYearlyNetwork);
        return;
    }
    const int year = sharedSettings().GenzaiNendo;
    try {
        copyShared(yearArchiveSubFolder(year), true);
        ExportYearCopy(year, copyItems(false));
        yearlyCloseDatabase(dbs().DbKyuyo);
    } catch (const std::exception& e) {
        svc().showMsg(QStringLiteral("年次更新に失敗しました。データは更新前の状態のままです。\r\n") + errorText(e));
        return;
    }
    LoadJigyosyoData();
    SharedSettings& s = sharedSettings();
    const YearTaxInstaller inst = taxInstallerAfterYearlyClose(s.SyoriDate.year());
    if (!inst.name.isEmpty() && svc().runInstaller) {
        try {
            svc().runInstaller(inst.name);
        } catch (const std::exception&) {
            if (inst.fatal) {
                svc().showMsg(QStringLiteral("%1年の税表登録に失敗しました。\n\rハルモの再起動後、再登録を行います。")
                                  .arg(s.SyoriDate.year()));
                svc().closeWorkspaceAndQuit();
                return;
            }
        }
    }
    s.GenzaiNengetu = s.DataNengetu = s.SyoriDate.year() * 100 + s.SyoriDate.month();
    menu.ShowLastYearButton();
    menu.Form_Activate();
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
    m.monthlyClose = [](frmMenu& menu) { GetujiKousin(menu); };
    m.yearlyClose = [](frmMenu& menu) { NenjiKousin(menu); };
    m.switchData = [](int target) {
        SharedSettings& s = sharedSettings();
        Databases& d = dbs();
        const bool current = target == s.GenzaiNengetu;
        const QString f = frmMenu::LastYearFolder;
        auto openAll = [&](const QString& k, const QString& sy, const QString& ki) {
            d.DbKyuyo = jet::Database::open(k);
            d.DbSyokuin = jet::Database::open(sy);
            d.DbKihon = jet::Database::open(ki);
        };
        try {
            d.RsWork.close();
            d.DbKyuyo.close();
            d.DbSyokuin.close();
            d.DbKihon.close();
            if (current)
                openAll(s.KyuyoDbPath, s.SyokuinDbPath, s.KihonDbPath);
            else
                openAll(shell::joinPath(f, "pelkan.mdb"), shell::joinPath(f, "syokuin.mdb"), shell::joinPath(f, "kihon.mdb"));
        } catch (const std::exception& e) {
            try {
                openAll(s.KyuyoDbPath, s.SyokuinDbPath, s.KihonDbPath);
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
        return true;
    };
    m.payrollFolder = [] { return QFileInfo(dbs().DbKyuyo.name()).absolutePath(); };
}

}  // namespace pelkan::app
