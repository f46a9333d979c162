#include "ledgers/rules/GensenSokatu.h"

#include "common/TableNames.h"
#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace pelkan::ledgers {

namespace {

QString nameOf(const QVariant& v) { return jet::isNull(v) ? QString() : v.toString(); }

// The day of the month's salary as the book dates it: the month's last day when it is shorter.
int salaryDay(const LedgerContext& ctx, int month) { return salaryDate(ctx.genzaiNendo, month, ctx.kyuyoSikyuNiti).day(); }

// Counts and sums of a pay table's month: 人員, 課税対象額 + 社会保険計, 社会保険計, 所得税.
struct Figures {
    std::optional<qint64> people, total, syaho, tax;
};

Figures figuresOf(const jet::Recordset& rs, int first)
{
    Figures f;
    f.people = yenOf(rs.value(first));
    const auto kazei = yenOf(rs.value(first + 1));
    f.syaho = yenOf(rs.value(first + 2));
    f.tax = yenOf(rs.value(first + 3));
    if (kazei && f.syaho) f.total = *kazei + *f.syaho;
    return f;
}

// The month's groups of 給与（月次） or 賞与: by department name (one "" group for the whole).
std::map<QString, Figures> monthGroups(jet::Database& kyuyo, const QString& table, int month, Scope scope)
{
    const QString t = u'[' + table + u']';
    const QString dept = scope == Scope::Department ? t + u".所属名, "_s : QString();
    const QString sql = u"SELECT "_s + t + u".計算月, "_s + dept + u"Count("_s + t + u".職員ID), Sum("_s + t
                        + u".課税対象額), Sum("_s + t + u".社会保険計), Sum("_s + t + u".所得税) FROM "_s + t
                        + u" GROUP BY "_s + t + u".計算月"_s + (scope == Scope::Department ? u", "_s + t + u".所属名"_s : QString())
                        + u" HAVING "_s + t + u".計算月 = ?"_s;
    std::map<QString, Figures> out;
    jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot, {month});
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = scope == Scope::Department ? nameOf(rs.value(1)) : QString();
        out[name] = figuresOf(rs, scope == Scope::Department ? 2 : 1);
    }
    return out;
}

// The year-end figures of the month-1 rows: 総員, 差引年税額, 税無人員, 不足人員, 不足額, 超過人員, 超過額.
QVariantList yearEndFigures(jet::Database& kyuyo, Scope scope, const QString& department)
{
    const QString& n = tables::Nencho;
    const QString where[] = {
        QString(),
        u"(((%1.差引年税額=0) AND (打出区分=0 OR 打出区分=1)) OR ((%1.源泉所得税計=0) AND (打出区分=2 OR 打出区分=3)))"_s.arg(n),
        u"%1.差引超過不足額 < 0"_s.arg(n),
        u"%1.差引超過不足額 > 0"_s.arg(n),
    };
    const QString cols[] = {u"Count(%1.職員ID), Sum(%1.差引年税額)"_s.arg(n), u"Count(%1.職員ID)"_s.arg(n),
                            u"Count(%1.職員ID), Sum(%1.差引超過不足額)"_s.arg(n),
                            u"Count(%1.職員ID), Sum(%1.差引超過不足額)"_s.arg(n)};
    QVariantList out;
    for (int q = 0; q < 4; ++q) {
        QString sql = u"SELECT "_s + cols[q] + u" FROM "_s + n;
        QVariantList params;
        if (scope == Scope::Department) {
            sql += u" WHERE %1.所属名 = ?"_s.arg(n) + (where[q].isEmpty() ? QString() : u" AND "_s + where[q])
                   + u" GROUP BY %1.所属名"_s.arg(n);
            params << department;
        } else if (!where[q].isEmpty()) {
            sql += u" WHERE "_s + where[q];
        }
        jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot, params);
        const int n = q == 1 ? 1 : 2;
        for (int i = 0; i < n; ++i) out << (rs.eof() ? QVariant(0) : toVariant(yenOf(rs.value(i))));
    }
    return out;
}

// A bonus date the breakdown prints.
bool breakdownDate(const QDate& d) { return d.isValid() && d.year() >= 1990; }

// One pay table's month-12 totals of the loss-disposal row, or nothing without rows.
std::optional<QVariantList> lossTotals(jet::Database& kyuyo, const QString& table, int month, Scope scope,
                                       const QString& department)
{
    const QString t = u'[' + table + u']';
    QString sql = u"SELECT Sum("_s + t + u".課税対象額), Sum("_s + t + u".社会保険計), Sum("_s + t + u".所得税), Count("_s + t
                  + u".職員ID) FROM "_s + t + u" WHERE "_s + t + u".計算月 = ?"_s;
    QVariantList params{month};
    if (scope == Scope::Department) {
        sql += u" AND "_s + t + u".所属名 = ?"_s;
        params << department;
    }
    sql += u" GROUP BY "_s + t + u".計算月"_s;
    jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    if (rs.eof()) return std::nullopt;
    const auto kazei = yenOf(rs.value(0)), syaho = yenOf(rs.value(1));
    QVariant total;
    if (kazei && syaho) total = *kazei + *syaho;
    return QVariantList{total, toVariant(yenOf(rs.value(2))), toVariant(yenOf(rs.value(3)))};
}

}  // namespace

QString checkListReportFile(int year, bool byDepartment)
{
    const QString kind = byDepartment ? u"（部門）"_s : u"（全）"_s;
    const QString suffix = year >= 2018 ? u"_H30"_s : year >= 2011 ? u"_H23"_s : QString();
    return u"\\源泉総括一覧"_s + kind + suffix + u".rpt"_s;
}

ReportRequest checkListRequest(const LedgerContext& ctx, bool byDepartment)
{
    ReportRequest r;
    r.formulas[0] = textFormula(u"Jigyosyo"_s, ctx.jigyosyoMei);
    const QStringList files{ctx.kyuyoDbPath, ctx.syokuinDbPath, ctx.syokuinDbPath, ctx.syokuinDbPath,
                            ctx.kihonDbPath, ctx.kihonDbPath};
    for (int i = 0; i < files.size(); ++i) r.dataFiles[i] = files[i];
    r.reportFile = reportPath(ctx, checkListReportFile(ctx.year(), byDepartment));
    return r;
}

bool checkListHasRows(jet::Database& kyuyo)
{
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT * FROM %1"_s.arg(tables::InsatuGensenbo), jet::RecordsetType::Snapshot);
    return !rs.eof();
}

std::optional<qint64> CalcSasihikiZeigaku(jet::Database& kyuyo, const LedgerContext& ctx, int kind, int month,
                                          std::optional<qint64> tax, const QString& department, Scope scope,
                                          std::map<int, QString>& formulas)
{
    if (month != 12) return tax;
    if (!((kind == 0 && ctx.nenmatuChoseiKubun == 0) || (kind == 1 && ctx.nenmatuChoseiKubun == 1))) return tax;

    std::optional<qint64> settled;
    if (scope == Scope::Whole) {
        settled = yenOf(kyuyo.scalar(u"SELECT Sum(%1.差引超過不足額) AS 超過不足額 FROM %1"_s.arg(tables::Nencho)));
    } else {
        jet::Recordset rs = kyuyo.openRecordset(
            u"SELECT Sum(%1.差引超過不足額) AS 超過不足額 FROM %1 GROUP BY %1.所属名 HAVING %1.所属名 = ?"_s.arg(tables::Nencho),
            jet::RecordsetType::Snapshot, {department});
        if (rs.eof()) return tax;  // no year-end row in the department
        settled = yenOf(rs.value(0));
    }
    // Without any year-end row there is nothing to settle: the computed tax stands.
    const std::optional<qint64> net = tax ? std::optional<qint64>(*tax - settled.value_or(0)) : std::nullopt;

    QVariantList row{department};
    for (const QString& table : {tables::Getuji, tables::Syoyo}) {
        if (const auto t = lossTotals(kyuyo, table, month, scope, department)) row << *t;
        else row << QVariant() << QVariant() << QVariant();
    }
    kyuyo.execute(u"INSERT INTO %1 (所属名, 給与支給, 給与税額, 給与人員, 賞与支給, 賞与税額, 賞与人員) "
                  u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s.arg(tables::InsatuSokatuSonsitu),
                  row);

    formulas[1] = u"KyuyoSiharai='給与・手当等'"_s;
    formulas[2] = u"KyuyoSiharaiBI='%1月%2日'"_s.arg(month).arg(salaryDay(ctx, month));
    if (ctx.nenmatuChoseiKubun != 0) {
        formulas[3] = u"SyoyoSiharai='賞与損金処分'"_s;
        for (const QDate& d : ctx.syoyoSikyuDate) {
            if (!breakdownDate(d) || d.month() != month) continue;
            formulas[4] = u"SyoyoSiharaiBi='%1月%2日'"_s.arg(d.month()).arg(d.day());
            break;
        }
    }
    return net;
}

QString sokatuPayDate(int month, int day)
{
    return toFullWidth(u"%1"_s.arg(month, 2)) + u"月"_s + toFullWidth(u"%1"_s.arg(day, 2)) + u"日"_s;
}

BreakdownFill fillSokatuUtiwake(jet::Database& kyuyo, const LedgerContext& ctx, Scope scope, Progress* progress)
{
    BreakdownFill out;
    kyuyo.execute(u"DELETE * FROM %1;"_s.arg(tables::InsatuSokatu));
    kyuyo.execute(u"DELETE * FROM %1;"_s.arg(tables::InsatuSokatuSonsitu));
    kyuyo.execute(u"DELETE FROM %1;"_s.arg(tables::SokatuHikazei));

    QStringList departments;
    {
        QString sql = u"SELECT DISTINCTROW %1.所属名 From %1 "_s.arg(tables::Getuji);
        if (scope == Scope::Department) sql += u"GROUP BY %1.所属名 ORDER BY %1.所属名;"_s.arg(tables::Getuji);
        jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot);
        if (rs.eof()) return out;
        out.hasData = true;
        if (scope == Scope::Whole) departments << QString();
        for (; scope == Scope::Department && !rs.eof(); rs.moveNext()) {
            const QString d = nameOf(rs.value(0));
            if (!departments.contains(d)) departments << d;  // an unnamed and an empty name are one
        }
    }

    const QString insert = u"INSERT INTO %1 (計算月, 所属名, 支給日, 給与・賞与, 月毎人員, 総支給額, 社保控除額, "
                           u"算出税額, 差引税額, 総員, 差引年税額, 税無人員, 不足人員, 不足額, 超過人員, 超過額) "
                           u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(tables::InsatuSokatu);
    auto write = [&](int kind, int month, const QString& payDate, const QString& dept, const Figures* f) {
        QVariantList v{month, dept, payDate, kind};
        const std::optional<qint64> tax = f ? f->tax : std::nullopt;
        if (f) v << toVariant(f->people) << toVariant(f->total) << toVariant(f->syaho) << toVariant(f->tax);
        else v << QVariant() << QVariant() << QVariant() << QVariant();
        const QVariantList yearEnd = kind == 0 && month == 1 ? yearEndFigures(kyuyo, scope, dept)
                                                             : QVariantList(7, QVariant());
        v << toVariant(CalcSasihikiZeigaku(kyuyo, ctx, kind, month, tax, dept, scope, out.formulas));
        v << yearEnd;
        kyuyo.execute(insert, v);
        ++out.rows;
    };
    // The lines of the breakdown are what a run counts: a department's line for every salary
    // month and bonus date (one a bonus date unpaid leaves out counts as done).
    qint64 lines = 0, done = 0;
    for (const QDate& d : ctx.syoyoSikyuDate) lines += breakdownDate(d) ? 1 : 0;
    lines = (12 + lines) * departments.size();
    tell(progress, done, lines);
    auto writeAll = [&](int kind, int month, const QString& payDate, const std::map<QString, Figures>* groups) {
        for (const QString& d : departments) {
            if (groups) {
                const auto it = groups->find(d);
                write(kind, month, payDate, d, it == groups->end() ? nullptr : &it->second);
            }
            tell(progress, ++done, lines);
        }
    };

    for (int m = 1; m <= 12; ++m) {
        const auto groups = monthGroups(kyuyo, tables::Getuji, m, scope);
        writeAll(0, m, sokatuPayDate(m, salaryDay(ctx, m)), &groups);
    }
    for (int n = 0; n < 6; ++n) {
        const QDate d = ctx.syoyoSikyuDate[n];
        if (!breakdownDate(d)) continue;
        const auto groups = monthGroups(kyuyo, tables::Syoyo, d.month(), scope);
        // dates 3 to 6 print only when paid
        writeAll(1, d.month(), sokatuPayDate(d.month(), d.day()), groups.empty() && n >= 2 ? nullptr : &groups);
    }

    if (ctx.year() == 2014) {
        if (scope == Scope::Whole) {
            const auto total = yenOf(kyuyo.scalar(u"SELECT  SUM(非課税差額) AS 非課税差額合計 FROM  %1 "_s.arg(tables::Nencho)));
            kyuyo.execute(u"INSERT INTO %1(  非課税差額) VALUES (?)"_s.arg(tables::SokatuHikazei), {total.value_or(0)});
        } else {
            jet::Recordset rs = kyuyo.openRecordset(
                u"SELECT %1.所属名, SUM(%1.非課税差額) AS 非課税差額合計 FROM %1 GROUP BY %1.所属名"_s.arg(tables::Nencho),
                jet::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                kyuyo.execute(u"INSERT INTO %1 (所属名, 非課税差額) VALUES (?, ?)"_s.arg(tables::SokatuHikazei),
                              {nameOf(rs.value(0)), yenOf(rs.value(1)).value_or(0)});
        }
    }
    return out;
}

ReportRequest breakdownRequest(const LedgerContext& ctx, Scope scope, const std::map<int, QString>& formulas)
{
    ReportRequest r;
    r.formulas = formulas;
    r.formulas[0] = textFormula(u"Jigyosyo"_s, ctx.jigyosyoMei);
    const QString kyuyo = inFolder(ctx.kyuyoFolder, u"pelkan.mdb"_s);
    r.dataFiles[0] = r.dataFiles[1] = kyuyo;
    if (scope == Scope::Department) {
        r.dataFiles[2] = inFolder(ctx.kihonFolder, u"kihon.mdb"_s);
        r.dataFiles[3] = kyuyo;
    }
    r.reportFile = reportPath(ctx, scope == Scope::Whole ? u"\\源泉総括内訳（全）.rpt"_s : u"\\源泉総括内訳（部門）.rpt"_s);
    return r;
}

}  // namespace pelkan::ledgers
