#include "summary/BumonSyukei.h"

#include "platform/report/ReportPreview.h"
#include "app/formAbout.h"
#include "common/Databases.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "summary/SummaryPrint.h"
#include "summary/rules/SummaryEngine.h"

#include <QCoreApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace pelkan::summary {

report::ReportControl& Report1() {
    static report::ReportControl control;
    return control;
}

QString summaryTitleLine(int kind) { return kind == 0 ? u"〔　給与　〕部門別集計"_s : u"〔　賞与　〕部門別集計"_s; }

namespace {

const QString kNoData = u"集計するデータがありません．"_s;

void showProgress(int kind) {
    app::formAbout::instance().LabelMsg->setText(summaryTitleLine(kind) + u"\n集計処理中です．．．．．しばらくお待ちください．"_s);
    QCoreApplication::processEvents();
}

void hideProgress() {
    if (app::formAbout::isLoaded()) app::formAbout::unload();
}

}  // namespace

void BumonSyukei(int kind) {
    Databases& d = dbs();
    const SummaryContext ctx = SummaryContext::fromSettings(kind);
    const QString table = ctx.bonus() ? u"賞与"_s : u"給与（月次）"_s;
    SummaryResult result;
    reports::PayDocRequest request;
    try {
        if (d.DbKyuyo.scalar(u"SELECT COUNT(*) FROM ["_s + table + u"] WHERE 計算月 = ?"_s, {ctx.month}).toInt() == 0) {
            WriteSummaryTables(d.DbKyuyo, result);
            ShowMsg(kNoData);
            return;
        }
        QString dateError;
        request = buildSummaryRequest(kind, reports::PayDocContext::fromSettings(), sharedSettings().SiyouBango,
                                      d.DbKyuyo.name(), d.DbKihon.name(), &dateError);
        if (!dateError.isEmpty()) {
            ShowMsg(dateError);
            return;
        }
        showProgress(kind);
        result = CalcBumonSyukei(d.DbKyuyo, d.DbSyokuin, ctx);
        WriteSummaryTables(d.DbKyuyo, result);
        hideProgress();
    } catch (const jet::JetError& e) {
        hideProgress();
        ShowMsg(u"部門別集計表を作成できませんでした。\r\n"_s + e.text());
        return;
    }
    // A summary without some of the month's staff is printed only when the user says so.
    if (!result.skipped.isEmpty()
        && AskYesNo(u"次の職員（%1人）は集計に含まれていません。\r\n"_s.arg(result.skipped.size()) + result.skippedText() + u"\r\n\r\nこのまま印刷しますか？"_s)
               != ui::vbYes)
        return;
    try {
        reports::applyRequest(request, Report1());
        Report1().PrintReport();
    } catch (const jet::JetError& e) {
        ShowMsg(u"印刷できませんでした。\r\n"_s + e.text());
    }
}

}  // namespace pelkan::summary
