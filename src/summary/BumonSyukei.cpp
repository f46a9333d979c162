#include "summary/BumonSyukei.h"

#include "platform/report/ReportPreview.h"
#include "common/Databases.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/ui/RunProgress.h"
#include "summary/SummaryPrint.h"
#include "summary/rules/SummaryEngine.h"

#include <QCoreApplication>
#include <QLabel>
#include <optional>

using namespace Qt::StringLiterals;

namespace pelkan::summary {

report::ReportControl& Report1() {
    static report::ReportControl control;
    return control;
}

QString summaryTitleLine(int kind) { return kind == 0 ? u"〔　給与　〕部門別集計"_s : u"〔　賞与　〕部門別集計"_s; }

namespace {

const QString kNoData = u"集計するデータがありません．"_s;

}  // namespace

void BumonSyukei(int kind) {
    Databases& d = dbs();
    const SummaryContext ctx = SummaryContext::fromSettings(kind);
    const QString table = ctx.bonus() ? u"賞与"_s : u"給与（月次）"_s;
    SummaryResult result;
    reports::PayDocRequest request;
    // From the click to the last page: the busy cursor at once and one window, counting the
    // month's employees, then the report's work.
    std::optional<ui::RunProgress> progress(std::in_place, u"メッセージ"_s, summaryTitleLine(kind));
    try {
        const int rows = d.DbKyuyo.scalar(u"SELECT COUNT(*) FROM ["_s + table + u"] WHERE 計算月 = ?"_s, {ctx.month}).toInt();
        if (rows == 0) {
            WriteSummaryTables(d.DbKyuyo, result);
            progress.reset();
            ShowMsg(kNoData);
            return;
        }
        QString dateError;
        request = buildSummaryRequest(kind, reports::PayDocContext::fromSettings(), sharedSettings().SiyouBango,
                                      d.DbKyuyo.name(), d.DbKihon.name(), &dateError);
        if (!dateError.isEmpty()) {
            progress.reset();
            ShowMsg(dateError);
            return;
        }
        // Nothing is written until every row is read: stopping leaves the work tables as they were.
        progress->setStage(summaryTitleLine(kind) + u"\n集計処理中です．．．．．しばらくお待ちください．"_s, rows);
        result = CalcBumonSyukei(d.DbKyuyo, d.DbSyokuin, ctx, &*progress);
        if (result.stopped) {
            const QString done = progress->countText();
            progress.reset();
            ShowMsg(u"部門別集計を中止しました（%1 人まで集計）。集計表は作っていません。"_s.arg(done));
            return;
        }
        WriteSummaryTables(d.DbKyuyo, result);
    } catch (const jet::JetError& e) {
        progress.reset();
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
        progress.reset();
        ShowMsg(u"印刷できませんでした。\r\n"_s + e.text());
    }
}

}  // namespace pelkan::summary
