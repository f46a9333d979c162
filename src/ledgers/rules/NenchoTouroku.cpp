#include "ledgers/rules/NenchoTouroku.h"

#include "common/TableNames.h"

using namespace Qt::StringLiterals;

namespace pelkan::ledgers {

QString nenchoTourokuReportFile(int year)
{
    if (year >= 2020) return u"\\年調登録_R2.rpt"_s;
    if (year >= 2018) return u"\\年調登録_H30.rpt"_s;
    if (year >= 2013) return u"\\年調登録_H25.rpt"_s;
    if (year == 2012) return u"\\年調登録_H24.rpt"_s;
    return u"\\NenchoTouroku.rpt"_s;
}

QString nenchoTourokuSelection(bool employed)
{
    const QString st = (employed ? u"{%1.在職状況} = 0"_s : u"{%1.在職状況} <> 0"_s).arg(tables::KeisanKubun);
    const QString& k = tables::KihonJoho;
    const QStringList lines{
        u"if {@Syozoku} = '' and {@ID} = '' then"_s,
        u"    ({%1.所属名} <> '' or  {%1.職員ID} <> 0) and "_s.arg(k) + st,
        u"else if {@Syozoku} <> '' and {@ID} = '' then"_s,
        u"    {%1.所属名} = {@Syozoku} and "_s.arg(k) + st,
        u"else if {@ID} <> '' and {@Syozoku} = '' then"_s,
        u"    {%1.職員ID} = ToNumber({@ID}) and "_s.arg(k) + st,
        u"else if {@ID} <> '' and {@Syozoku} <> '' then"_s,
        u"    {%1.所属名} = {@Syozoku} and  {%1.職員ID} = ToNumber({@ID}) and "_s.arg(k) + st,
    };
    return lines.join(u"\r\n"_s);
}

ReportRequest nenchoTourokuRequest(const LedgerContext& ctx, const TourokuChoice& choice)
{
    ReportRequest r;
    r.formulas[0] = textFormula(u"Jigyosyo"_s, ctx.jigyosyoMei);
    r.formulas[1] = textFormula(u"ID"_s, choice.employeeId ? QString::number(*choice.employeeId) : QString());
    r.formulas[2] = textFormula(u"Syozoku"_s, choice.department);
    r.selection = nenchoTourokuSelection(choice.employed);
    const QString kyuyo = inFolder(ctx.kyuyoFolder, u"pelkan.mdb"_s);
    const QString syokuin = inFolder(ctx.syokuinFolder, u"syokuin.mdb"_s);
    const QString kihon = inFolder(ctx.kihonFolder, u"kihon.mdb"_s);
    const QStringList files{kyuyo, syokuin, syokuin, kihon, kihon};
    for (int i = 0; i < files.size(); ++i) r.dataFiles[i] = files[i];
    r.reportFile = reportPath(ctx, nenchoTourokuReportFile(ctx.year()));
    return r;
}

}  // namespace pelkan::ledgers
