#include "summary/SummaryPrint.h"

#include "common/ClassDatetime.h"

using namespace Qt::StringLiterals;

namespace pelkan::summary {

QString summaryReportFile(int kind, int siyouBango, int meisaiSu) {
    if (kind != 0) return meisaiSu == 30 ? u"\\賞与部門別集計30.rpt"_s : u"\\賞与部門別集計.rpt"_s;
    if (siyouBango >= 200 && meisaiSu == 24) return u"\\給与部門別集計24.rpt"_s;
    if (siyouBango >= 200 && meisaiSu == 30) return u"\\給与部門別集計30.rpt"_s;
    return u"\\給与部門別集計.rpt"_s;
}

QString summaryEraText(const QDate& date, bool withDay) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(date.year() * 10000 + date.month() * 100 + date.day(), w);
    QString t = w.Gengou + (w.Nen == 1 ? u"元年"_s : QString::number(w.Nen) + u'年') + QString::number(w.Tuki) + u'月';
    if (withDay) t += QString::number(w.Hi) + u'日';
    return t;
}

reports::PayDocRequest buildSummaryRequest(int kind, const reports::PayDocContext& ctx, int siyouBango,
                                           const QString& kyuyoPath, const QString& kihonPath, QString* error) {
    const bool bonus = kind != 0;
    reports::PayDocRequest r;
    // The salary's pay day is the processing month's; the month it is named for may be the one before.
    const reports::RunDate payDay =
        bonus ? reports::bonusDate(ctx) : reports::payDay(ctx.genzaiNendo, ctx.genzaiGetu, ctx.kyuyoSikyuNiti);
    const reports::RunDate payMonth = bonus ? payDay : reports::payMonthDate(ctx);
    if (error) *error = !payDay.ok() ? payDay.error : payMonth.error;
    if (!payDay.ok() || !payMonth.ok()) return r;
    r.formulas << reports::Formula{u"Jigyosyo"_s, reports::textLiteral(ctx.jigyosyoMei)}
               << reports::Formula{u"SyukeiTitle"_s, bonus ? u"'賞 与 部 門 別 集 計'"_s : u"'給 与 部 門 別 集 計'"_s}
               << reports::Formula{bonus ? u"SikyuBi"_s : u"SikyuBI"_s,
                                   reports::textLiteral(summaryEraText(payDay.date, true) + u"　支給"_s)}
               << reports::Formula{u"SikyuBun"_s, reports::textLiteral(summaryEraText(payMonth.date, false)
                                                                       + (bonus ? u"分賞与"_s : u"分給与"_s))};
    r.dataFiles << kyuyoPath << kihonPath << kyuyoPath;
    r.reportFile = reports::joinPath(ctx.programFolder, summaryReportFile(kind, siyouBango, ctx.meisaiSu).mid(1));
    return r;
}

}  // namespace pelkan::summary
