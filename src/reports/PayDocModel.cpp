#include "reports/PayDocModel.h"

#include "common/ClassDatetime.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

using namespace Qt::StringLiterals;

namespace pelkan::reports {

QString payDocReportFile(int kind, bool waku, bool a4, int meisaiSu)
{
    const QString count = meisaiSu == 24 ? u"24"_s : meisaiSu == 30 ? u"30"_s : QString();
    const QString frame = waku ? u"（線付き）"_s : u"（線なし）"_s;
    switch (kind) {
    case KyuyoList: return u"支給控除一覧（給与）"_s + count + u".rpt"_s;
    case KyuyoMeisai: {
        QString paper;
        if (!a4) paper = count.isEmpty() ? u"A5"_s : u"A5_"_s;
        return u"給与明細書"_s + frame + paper + count + u".rpt"_s;
    }
    case SyoyoList: return u"支給控除一覧（賞与）.rpt"_s;
    case SyoyoMeisai: return u"賞与明細書"_s + frame + (a4 ? QString() : u"A5"_s) + u".rpt"_s;
    }
    return {};
}

PayDocContext PayDocContext::fromSettings()
{
    const SharedSettings& s = sharedSettings();
    PayDocContext c;
    static_cast<TourokuContext&>(c) = TourokuContext::fromSettings();
    if (!s.AppFolder.isEmpty()) c.programFolder = s.AppFolder;
    c.genzaiNendo = s.GenzaiNendo;
    c.genzaiGetu = s.GenzaiGetu;
    c.kyuyoSikyuNiti = s.KyuyoSikyuNiti;
    c.siharaiKubun = s.SiharaiKubun;
    c.syoyoSikyuDate = s.SyoyoSikyuDate;
    return c;
}

RunDate payDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid() || year < 1900)
        return {{}, u"処理年月（%1年%2月）が正しくありません。"_s.arg(year).arg(month)};
    if (day < 1) return {{}, u"給与支給日が設定されていません。事業所データの給与支給日を確かめて下さい。"_s};
    return {PayDayOf(year, month, day), {}};
}

RunDate payMonthDate(const PayDocContext& ctx)
{
    int y = ctx.genzaiNendo, m = ctx.genzaiGetu;
    if (ctx.siharaiKubun != 0) {
        if (m == 1) {
            --y;
            m = 12;
        } else {
            --m;
        }
    }
    return payDay(y, m, ctx.kyuyoSikyuNiti);
}

RunDate payDate(const PayDocContext& ctx) { return payDay(ctx.genzaiNendo, ctx.genzaiGetu, ctx.kyuyoSikyuNiti); }

RunDate bonusDate(const PayDocContext& ctx)
{
    for (const QDate& d : ctx.syoyoSikyuDate)
        if (IsBonusDateUsed(d) && d.month() == ctx.genzaiGetu) return {d, {}};
    return {{}, u"処理月（%1月）の賞与支給日が設定されていません。"_s.arg(ctx.genzaiGetu)};
}

namespace {

QString eraText(const QDate& date, bool withDay)
{
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(date.year() * 10000 + date.month() * 100 + date.day(), w);
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString t = w.Gengou + (w.Nen == 1 ? u"元年"_s : two(w.Nen) + u"年"_s) + two(w.Tuki) + u"月"_s;
    if (withDay) t += two(w.Hi) + u"日"_s;
    return ToFullWidthDigits(t);
}

Formula text(const QString& name, const QString& value) { return {name, textLiteral(value)}; }
QString num(int n) { return QString::number(n); }

}  // namespace

QString eraMonthText(const QDate& date) { return eraText(date, false); }
QString eraDayText(const QDate& date) { return eraText(date, true); }

PayDocItems PayDocItems::read(jet::Database& kyuyo, int kind)
{
    PayDocItems r;
    if (!isBonusKind(kind)) {
        jet::Recordset rs = kyuyo.openRecordset(
            u"SELECT 勤怠項目名, 勤怠種別, 入力区分 FROM %1 ORDER BY 勤怠項目番号"_s.arg(tables::KintaiToroku),
            jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            r.kintai << KintaiCaption{rs.value(0).toString(), rs.value(1).toInt(), rs.value(2).toInt()};
    }
    const QString& table = isBonusKind(kind) ? tables::SyoyoMeisai : tables::KyuyoMeisai;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT 印刷明細項目名, 給与種別 FROM ["_s + table + u"] ORDER BY 明細項目"_s,
                                            jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) r.meisai << MeisaiCaption{rs.value(0).toString(), rs.value(1).toInt()};
    return r;
}

std::optional<PayDocChoice> payDocChoice(const PayDocScreenState& s)
{
    PayDocChoice c;
    if (s.selectedId) {
        c.employeeId = s.selectedId;
        return c;
    }
    if (!s.kana.trimmed().isEmpty()) {
        if (s.listIds.size() != 1) return std::nullopt;
        // The one name the search found is the one meant.
        c.employeeId = s.listIds.first();
        return c;
    }
    if (s.departmentIndex > 0) c.department = s.departmentText;
    return c;
}

bool payDocRowsExist(jet::Database& kyuyo, int kind, const PayDocChoice& choice, int month)
{
    QString sql = u"SELECT COUNT(*) FROM [%1] WHERE 計算月 = ?"_s.arg(isBonusKind(kind) ? tables::Syoyo : tables::Getuji);
    QVariantList params{month};
    if (choice.employeeId) {
        sql += u" AND 職員ID = ?"_s;
        params << *choice.employeeId;
    } else if (!choice.department.isEmpty()) {
        sql += u" AND 所属名 = ?"_s;
        params << choice.department;
    }
    return kyuyo.scalar(sql, params).toLongLong() > 0;
}

namespace {

bool isYukyuQuarterDays(const KintaiCaption& k) { return k.syubetu == 5 && k.nyuryoku == 6; }

// T1..T15 of the attendance items, the paid-leave flag, then T21.. of the layout's lines.
void listCaptions(QList<Formula>& f, const PayDocItems& items, int lines, bool withKintai)
{
    if (withKintai) {
        std::optional<int> yukyu;
        for (int k = 1; k <= 15 && k <= items.kintai.size(); ++k) {
            const KintaiCaption& c = items.kintai.at(k - 1);
            f << text(u"T"_s + num(k), c.name);
            if (isYukyuQuarterDays(c)) yukyu = k;
        }
        if (yukyu) f << Formula{u"yukyuflag"_s, num(*yukyu)};
    }
    for (int k = 1; k <= lines && k <= items.meisai.size(); ++k) f << text(u"T"_s + num(20 + k), items.meisai.at(k - 1).name);
}

}  // namespace

PayDocRequest buildPayDocRequest(int kind, const PayDocChoice& choice, const PayDocContext& ctx,
                                 const PayDocItems& items, bool waku, bool a4, const QString& password)
{
    PayDocRequest r;
    QList<Formula>& f = r.formulas;
    f << text(u"ID"_s, choice.employeeId ? QString::number(*choice.employeeId) : QString());
    f << text(u"Syozoku"_s, choice.employeeId ? QString() : choice.department);

    const int n = ctx.meisaiSu == 24 || ctx.meisaiSu == 30 ? ctx.meisaiSu : 20;
    const QString jigyosyo = ctx.jigyosyoMei;
    const QString tuki = num(ctx.genzaiGetu);
    switch (kind) {
    case KyuyoList: {
        listCaptions(f, items, 2 * n, true);
        const QDate month = payMonthDate(ctx).date, paid = payDate(ctx).date;
        f << text(u"Title"_s, eraMonthText(month) + u"分　給与［"_s + eraDayText(paid) + u"支給］"_s);
        break;
    }
    case KyuyoMeisai: {
        std::optional<int> yukyu;
        for (int k = 1; k <= 20 && k <= items.kintai.size(); ++k) {
            const KintaiCaption& c = items.kintai.at(k - 1);
            if (!c.name.trimmed().isEmpty()) f << text(u"Kintai("_s + num(k) + u')', c.name);
            if (isYukyuQuarterDays(c)) yukyu = k;
        }
        if (yukyu) f << Formula{u"YukyuFlag"_s, num(*yukyu)};
        for (int k = 1; k <= 2 * n && k <= items.meisai.size(); ++k) {
            const MeisaiCaption& c = items.meisai.at(k - 1);
            if (c.name.trimmed().isEmpty()) continue;
            if (k <= n) {
                f << text(u"Sikyu("_s + num(k) + u')', c.name);
            } else if (c.syubetu == 4) {
                // A reduction or refund line is captioned only where the employee has one.
                const QString d = num(k - n);
                f << Formula{u"Kojo("_s + d + u')',
                             u"If {%1.控除"_s.arg(tables::Getuji) + d + u"} <> 0 Then "_s + textLiteral(c.name) + u" Else ''"_s};
            } else {
                f << text(u"Kojo("_s + num(k - n) + u')', c.name);
            }
        }
        f << text(u"Title"_s, u"給与明細書"_s) << text(u"SikyuBun"_s, eraMonthText(payMonthDate(ctx).date) + u"分"_s);
        break;
    }
    case SyoyoList:
        listCaptions(f, items, 40, false);
        {
            const QDate d = bonusDate(ctx).date;
            f << text(u"Title"_s, eraMonthText(d) + u"分　賞与［"_s + eraDayText(d) + u"支給］"_s);
        }
        break;
    case SyoyoMeisai:
        for (int k = 1; k <= 40 && k <= items.meisai.size(); ++k) {
            const MeisaiCaption& c = items.meisai.at(k - 1);
            if (c.name.trimmed().isEmpty()) continue;
            f << text((k <= 20 ? u"Sikyu("_s + num(k) : u"Kojo("_s + num(k - 20)) + u')', c.name);
        }
        f << text(u"Title"_s, u"賞与明細書"_s) << text(u"SikyuBun"_s, eraMonthText(ctx.syoriDate) + u"分"_s);
        break;
    default: return r;
    }
    f << text(u"Jigyosyo"_s, jigyosyo) << text(u"Tuki"_s, tuki);

    const QString file = payDocReportFile(kind, waku, a4, n);
    // Only the ruled 30-item slips carry next month's password for the staff pages.
    if (kind == KyuyoMeisai && waku && n == 30 && !password.isEmpty()) {
        f << text(u"PasswordTitle"_s, u"※来月の職員専用ページのパスワードは以下の通りです。"_s)
          << text(u"Password"_s, u"　『 "_s + password + u" 』"_s);
    }
    r.reportFile = joinPath(ctx.programFolder, file);
    const QString kyuyo = joinPath(ctx.kyuyoFolder, u"pelkan.mdb"_s);
    const QString kihon = joinPath(ctx.kihonFolder, u"kihon.mdb"_s);
    r.dataFiles << kyuyo << kihon << kihon;
    if (kind == SyoyoList) r.dataFiles << joinPath(ctx.syokuinFolder, u"syokuin.mdb"_s);
    return r;
}

}  // namespace pelkan::reports
