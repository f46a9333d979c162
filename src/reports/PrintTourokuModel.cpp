/*
 * Turns the choice made for a registration list into plain data and then copies that data into the
 * report control. buildTourokuRequest combines the choice, the settings and, for the pay master
 * list, the item names read from the payroll database; it touches neither database nor control.
 * applyRequest is the step that writes to the control, where list positions become slot numbers,
 * so the order in which files and formulas are appended matters.
 */
#include "reports/PrintTourokuModel.h"

#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace pelkan::reports {

QString textLiteral(const QString& value) { return report::formulaLiteral(value); }

TourokuContext TourokuContext::fromSettings()
{
    const SharedSettings& s = sharedSettings();
    TourokuContext c;
    // The program folder comes from the running executable, the other values from the shared
    // settings.
    c.programFolder = QCoreApplication::applicationDirPath();
    c.kyuyoFolder = s.KyuyoDbFolder;
    c.syokuinFolder = s.SyokuinDbFolder;
    c.kihonFolder = s.KihonDbFolder;
    c.jigyosyoMei = s.JigyosyoMei;
    c.syoriDate = s.SyoriDate;
    c.meisaiSu = s.MeisaiSu;
    return c;
}

PayMasterItems PayMasterItems::read(jet::Database& kyuyo)
{
    PayMasterItems r;
    // One matching item is enough to set the flag; the count itself is not kept.
    r.yukyuQuarterDays = kyuyo.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM %1 WHERE 勤怠種別 = 5 AND 入力区分 = 6").arg(tables::KintaiToroku)).toInt() > 0;
    jet::Recordset rs = kyuyo.openRecordset(QStringLiteral(
        "SELECT 給与登録項目名 FROM %1 ORDER BY 給与登録項目番号").arg(tables::KyuyoToroku), jet::RecordsetType::Snapshot);
    // A blank name is appended too, because the position in this list later serves as the item's
    // number.
    for (; !rs.eof(); rs.moveNext()) r.itemNames << rs[0].toString();
    rs.close();
    return r;
}

int payMasterItemsPerSide(int meisaiSu) { return meisaiSu == 30 ? 26 : 20; }

QString joinPath(const QString& folder, const QString& file)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + file;
    return folder + u'\\' + file;
}

// The ID, Syozoku and Jigyosyo formulas go to every list; without an employee, ID carries an empty
// text literal rather than being left out.
TourokuPrintRequest buildTourokuRequest(TourokuList list, const TourokuChoice& choice, const TourokuContext& ctx,
                                        const PayMasterItems& items)
{
    TourokuPrintRequest r;
    r.formulas << Formula{QStringLiteral("ID"),
                          textLiteral(choice.employeeId ? QString::number(*choice.employeeId) : QString())}
               << Formula{QStringLiteral("Syozoku"), textLiteral(choice.department)}
               << Formula{QStringLiteral("Jigyosyo"), textLiteral(ctx.jigyosyoMei)};
    const QString syokuin = joinPath(ctx.syokuinFolder, QStringLiteral("syokuin.mdb"));
    const QString kihon = joinPath(ctx.kihonFolder, QStringLiteral("kihon.mdb"));
    const QString kyuyo = joinPath(ctx.kyuyoFolder, QStringLiteral("pelkan.mdb"));
    switch (list) {
    case TourokuList::Staff: {
        // Year and month as one number: January 2011 gives 201101 and takes the _H28 file,
        // December 2010 gives 201012 and takes the other.
        const int ym = ctx.syoriDate.year() * 100 + ctx.syoriDate.month();
        r.reportFile = ctx.programFolder + (ym >= 201101 ? u"\\職員印刷_H28.rpt"_s : u"\\職員印刷.rpt"_s);
        // Each entry fills the data-file slot of its own position, so a repeated path is intended
        // and dropping one would shift those behind it.
        r.dataFiles << syokuin << syokuin << syokuin << syokuin << kihon << kihon << kyuyo;
        break;
    }
    case TourokuList::PayMaster: {
        if (items.yukyuQuarterDays) r.formulas << Formula{QStringLiteral("yukyuflag"), QStringLiteral("2")};
        const int n = payMasterItemsPerSide(ctx.meisaiSu);
        // Items count from 1 over both sides. With 20 per side, item 3 gives T3 and 単価金額3, while
        // item 21 gives T21 and 控除金額1. A shorter name list ends the loop early.
        for (int i = 1; i <= 2 * n && i <= items.itemNames.size(); ++i) {
            const QString& name = items.itemNames.at(i - 1);
            // A blank item gets no formulas, but i still advances, so later items keep their
            // numbers.
            if (name.trimmed().isEmpty()) continue;
            r.formulas << Formula{u"T"_s + QString::number(i), textLiteral(name)};
            const QString field = i <= n ? u"単価金額"_s + QString::number(i) : u"控除金額"_s + QString::number(i - n);
            r.formulas << Formula{u"DT"_s + QString::number(i), u"Round({%1.%2}, 0)"_s.arg(tables::KyuyoMaster, field)};
        }
        const bool thirty = ctx.meisaiSu == 30;
        r.reportFile = ctx.programFolder + (thirty ? u"\\基本データ_H28.rpt"_s : u"\\基本データ.rpt"_s);
        r.dataFiles << kyuyo << syokuin << kihon << kihon;
        if (thirty) r.dataFiles << syokuin;
        break;
    }
    case TourokuList::Address:
        r.reportFile = ctx.programFolder + u"\\Jusyoroku.rpt"_s;
        r.dataFiles << syokuin << kihon << kihon;
        break;
    }
    return r;
}

bool needsPickFromList(const QString& kana, int listCount, bool hasSelection)
{
    // A search that found no name also returns true, since only a count of exactly one settles the
    // choice.
    return !kana.trimmed().isEmpty() && listCount != 1 && !hasSelection;
}

void clearReportParameters(report::ReportControl& rc)
{
    for (int i = 0; i <= 100; ++i) {
        rc.DataFiles(i).clear();
        rc.Formulas(i).clear();
    }
}

void applyRequest(const TourokuPrintRequest& req, report::ReportControl& rc)
{
    // Clearing comes first, because a request with fewer files or formulas than the previous one
    // would otherwise leave old entries in the higher slots.
    clearReportParameters(rc);
    rc.ReportFileName = req.reportFile;
    for (int i = 0; i < req.dataFiles.size(); ++i) rc.DataFiles(i) = req.dataFiles.at(i);
    for (int i = 0; i < req.formulas.size(); ++i)
        rc.Formulas(i) = req.formulas.at(i).first + u'=' + req.formulas.at(i).second;
    rc.WindowState = 2;
    rc.WindowTitle = QStringLiteral("ハルモ");
}

}  // namespace pelkan::reports
