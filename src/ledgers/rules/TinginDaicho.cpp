#include "ledgers/rules/TinginDaicho.h"

#include "common/TableNames.h"
#include "platform/db/Database.h"

#include <QHash>

#include <vector>

using namespace Qt::StringLiterals;

namespace pelkan::ledgers {

namespace {

const QString& kWork = tables::InsatuTingin;

QString bracket(const QString& name) { return u'[' + name + u']'; }

int itemCount(int meisaiSu) { return meisaiSu == 24 ? 24 : meisaiSu == 30 ? 30 : 20; }

// The first bonus date of the month, from 1990 on; invalid when none.
QDate bonusDateOf(const LedgerContext& ctx, int month)
{
    for (const QDate& d : ctx.syoyoSikyuDate)
        if (fromYear1990(d) && d.month() == month) return d;
    return {};
}

QString monthDayText(const QDate& d) { return u"%1月%2日"_s.arg(d.month()).arg(d.day()); }

QVariant emptyAsNull(const QVariant& v)
{
    if (jet::isNull(v) || v.toString().isEmpty()) return {};
    return v.toString();
}

// The statements of one run. Data rows are copied by INSERT ... SELECT from the source table
// (a run of consecutive months in one statement); placeholders are written one by one.
struct Layout {
    QString rows;         // 職員ID, 氏名, 計算月, 所属名, 配属名 of every employee's months 1 and on
    QString copy;         // data rows: params 所属名, 配属名, date, 職員ID, first and last month
    QString placeholder;  // params 職員ID, 氏名, 所属名, 配属名, 計算月, 支給日
};

Layout layoutOf(jet::Database& kyuyo, const QString& source, bool salary, int n, int days, int leave, int count)
{
    // Each definition read once: a definition is read from the schema anew on every call.
    const jet::TableDef work = kyuyo.tableDef(kWork), from = kyuyo.tableDef(source);
    auto workHas = [&](const QString& c) { return work.field(c) != nullptr; };
    auto sourceHas = [&](const QString& c) { return from.field(c) != nullptr; };
    QStringList out{u"職員ID"_s, u"氏名"_s, u"所属名"_s, u"配属名"_s, u"計算月"_s, u"支給日"_s, u"印刷"_s};
    QStringList sel{u"[職員ID]"_s, u"[氏名]"_s, u"?"_s, u"?"_s, u"[計算月]"_s, salary ? u"[計算月] & ?"_s : u"?"_s, u"True"_s};
    auto attendance = [&](int item, const QString& outCol, const QString& expr) {
        if (item <= 0 || !workHas(outCol)) return;
        out << outCol;
        // A source without the quantity column (the bonus rows) leaves the line's value empty.
        const QString c = u"[勤怠"_s + QString::number(item) + u']';
        sel << (sourceHas(c.mid(1, c.size() - 2)) ? QString(expr).replace(u"%q"_s, c) : u"Null"_s);
    };
    attendance(days, u"出勤日数"_s, u"Format(%q, '##0.0')"_s);
    attendance(leave, u"有給日数"_s, u"IIf(Nz(%q, 0) = 0, Null, Format(%q, '##0.00') & ' 日')"_s);
    attendance(count, u"（出勤回数）"_s, u"Format(%q, '##0.0')"_s);
    QStringList amounts;
    for (const QString& stem : {u"支給"_s, u"控除"_s})
        for (int k = 1; k <= n; ++k) amounts << stem + QString::number(k);
    amounts << u"差引支給額"_s << u"振込支給額"_s << u"現金支給額"_s;
    for (const QString& c : amounts) {
        if (!workHas(c) || !sourceHas(c)) continue;
        out << c;
        sel << bracket(c);
    }
    QStringList outB;
    for (const QString& c : out) outB << bracket(c);
    Layout l;
    l.rows = u"SELECT [職員ID], [氏名], [計算月], [所属名], [配属名] FROM "_s + bracket(source)
             + u" WHERE [計算月] >= 1 ORDER BY [職員ID], [計算月]"_s;
    l.copy = u"INSERT INTO "_s + bracket(kWork) + u" ("_s + outB.join(u", "_s) + u") SELECT "_s + sel.join(u", "_s) + u" FROM "_s
             + bracket(source) + u" WHERE [職員ID] = ? AND [計算月] BETWEEN ? AND ? ORDER BY [計算月]"_s;
    l.placeholder = u"INSERT INTO [%1] ([職員ID], [氏名], [所属名], [配属名], [計算月], [支給日], [印刷]) "
                    u"VALUES (?, ?, ?, ?, ?, ?, False)"_s.arg(kWork);
    return l;
}

}  // namespace

void GetSyukkinYukyuNo(jet::Database& kyuyo, int& days, int& leave)
{
    days = 0;
    leave = 0;
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT [勤怠項目番号], [勤怠種別] FROM [%1] ORDER BY [勤怠項目番号]"_s.arg(tables::KintaiToroku),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const int kind = rs.value(1).toInt();
        if (kind == 7) days = rs.value(0).toInt();
        else if (kind == 5) leave = rs.value(0).toInt();
        if (days > 0 && leave > 0) break;
    }
}

void GetSyukkinKaisuNo(jet::Database& kyuyo, int& count)
{
    count = 0;
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT [勤怠項目番号], [勤怠種別] FROM [%1] ORDER BY [勤怠項目番号]"_s.arg(tables::KintaiToroku),
        jet::RecordsetType::Snapshot);
    int seen = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.value(1).toInt() != 7) continue;
        if (++seen == 2) {
            count = rs.value(0).toInt();
            return;
        }
    }
}

int fillTinginDaicho(jet::Database& kyuyo, const LedgerContext& ctx, bool salary, const QList<qint64>& employees,
                     Progress* progress)
{
    int days = 0, leave = 0, count = 0;
    GetSyukkinYukyuNo(kyuyo, days, leave);
    if (salary) GetSyukkinKaisuNo(kyuyo, count);
    kyuyo.execute(u"DELETE * FROM %1;"_s.arg(kWork));

    const QString& source = salary ? tables::Getuji : tables::Syoyo;
    const Layout l = layoutOf(kyuyo, source, salary, itemCount(ctx.meisaiSu), days, leave, count);
    // After the month, as the ledger prints it; a day the month lacks is its last day.
    const auto payDay = [&ctx](int month) { return u"月%1日"_s.arg(salaryDate(ctx.genzaiNendo, month, ctx.kyuyoSikyuNiti).day()); };
    int written = 0;

    // Every employee's rows and, for the bonus ledger, the latest salary month's department,
    // each read once for the whole run. Of the departments only the first and the last row's
    // are ever asked for.
    struct Row {
        QVariant id, name;
        int month = 0;
    };
    struct Employee {
        std::vector<Row> rows;
        QVariant firstSyozoku, firstHaizoku, lastSyozoku, lastHaizoku;
    };
    QHash<qint64, Employee> rowsOf;
    {
        jet::Recordset rs = kyuyo.openRecordset(l.rows, jet::RecordsetType::Snapshot);
        rowsOf.reserve(employees.size());
        // The rows come by employee: the list is looked up when the employee changes, not per row.
        Employee* run = nullptr;
        qint64 runKey = 0;
        for (; !rs.eof(); rs.moveNext()) {
            tell(progress, 0, employees.size());  // the year's rows are read before any employee is done
            const QVariant id = rs.value(0);
            const qint64 key = id.toLongLong();
            if (!run || key != runKey) {
                run = &rowsOf[key];
                runKey = key;
            }
            if (run->rows.empty()) {
                run->rows.reserve(12);
                run->firstSyozoku = rs.value(3);
                run->firstHaizoku = rs.value(4);
                run->lastSyozoku = run->firstSyozoku;
                run->lastHaizoku = run->firstHaizoku;
            } else {
                run->lastSyozoku = rs.value(3);
                run->lastHaizoku = rs.value(4);
            }
            run->rows.push_back({id, rs.value(1), rs.value(2).toInt()});
        }
    }
    QHash<qint64, std::pair<QVariant, QVariant>> salaryDept;
    if (!salary) {
        jet::Recordset rs = kyuyo.openRecordset(
            u"SELECT [職員ID], [所属名], [配属名] FROM [%1] ORDER BY [職員ID], [計算月] DESC"_s.arg(tables::Getuji),
            jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            tell(progress, 0, employees.size());
            const qint64 key = rs.value(0).toLongLong();
            if (!salaryDept.contains(key)) salaryDept.insert(key, {rs.value(1), rs.value(2)});
        }
    }
    qint64 done = 0;
    for (const qint64 id : employees) {
        tell(progress, done++, employees.size());
        const auto found = rowsOf.constFind(id);
        if (found == rowsOf.constEnd()) continue;  // no line at all, not even placeholders
        const std::vector<Row>& rows = found->rows;

        // Department and assignment of the latest salary month, else of the first row.
        QVariant syozoku = found->firstSyozoku, haizoku = found->firstHaizoku;
        if (salary) {
            syozoku = found->lastSyozoku;
            haizoku = found->lastHaizoku;
        } else if (const auto dept = salaryDept.constFind(id); dept != salaryDept.constEnd()) {
            syozoku = dept->first;
            haizoku = dept->second;
        }
        syozoku = emptyAsNull(syozoku);
        haizoku = emptyAsNull(haizoku);

        // Consecutive salary months of one pay day go in one statement; a bonus row takes its own
        // date text.
        int runFrom = 0, runTo = -1;
        auto flush = [&] {
            if (runTo < runFrom) return;
            kyuyo.execute(l.copy, {syozoku, haizoku, payDay(runFrom), id, runFrom, runTo});
            written += runTo - runFrom + 1;
            runTo = -1;
        };
        auto dataRow = [&](int m) {
            if (!salary) {
                const QDate d = bonusDateOf(ctx, m);
                kyuyo.execute(l.copy, {syozoku, haizoku, d.isValid() ? QVariant(monthDayText(d)) : QVariant(), id, m, m});
                ++written;
                return;
            }
            if (runTo >= runFrom && payDay(m) != payDay(runFrom)) flush();
            if (runTo < runFrom) runFrom = m;
            runTo = m;
        };
        auto placeholder = [&](const QVariant& empId, const QVariant& name, int month, const QVariant& date) {
            flush();
            kyuyo.execute(l.placeholder, {empId, name, syozoku, haizoku, month, date});
            ++written;
        };

        const Row& first = rows.front();
        int m = 1;
        size_t i = 0;
        while (i < rows.size()) {
            const Row& cur = rows[i];
            if (cur.month == m) {
                dataRow(m);
                ++i;
            } else if (salary) {
                placeholder(cur.id, cur.name, m, {});
            } else if (const QDate d = bonusDateOf(ctx, m); d.isValid()) {
                placeholder(cur.id, cur.name, m, monthDayText(d));
            }
            if (m > 12) break;
            ++m;
        }
        flush();
        if (salary) {
            for (; m <= 12; ++m) placeholder(first.id, first.name, m, {});
        } else {
            for (const QDate& d : ctx.syoyoSikyuDate) {
                if (!fromYear1990(d) || d.month() < m) continue;
                placeholder(first.id, first.name, d.month(), {});
                m = d.month();
            }
        }
    }
    tell(progress, done, employees.size());
    return written;
}

QString tinginTitle(const QDate& firstDay, bool salary)
{
    const QString word = salary ? u"給　　与　　賃　　金　　台　　帳"_s : u"賞　　与　　賃　　金　　台　　帳"_s;
    return toFullWidth(u"（"_s + eraText(firstDay, u"gggee年）"_s) + word);
}

QString tinginReportFile(bool salary, int meisaiSu)
{
    if (!salary) return u"\\SDaicho.rpt"_s;
    if (meisaiSu == 24) return u"\\KDaicho_24.rpt"_s;
    if (meisaiSu == 30) return u"\\給与賃金台帳_30.rpt"_s;
    return u"\\KDaicho.rpt"_s;
}

std::map<int, QString> tinginCaptions(jet::Database& kyuyo, bool salary, int meisaiSu)
{
    const int positions = salary && meisaiSu == 30 ? 60 : salary && meisaiSu == 24 ? 48 : 40;
    const bool remap = salary && meisaiSu == 24;
    QStringList captions;
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT * FROM %1 ORDER BY 明細項目"_s.arg(salary ? tables::KyuyoMeisai : tables::SyoyoMeisai),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof() && captions.size() < positions; rs.moveNext()) {
        const QVariant v = rs[u"印刷明細項目名"_s].value();
        captions << (jet::isNull(v) ? QString() : v.toString());
    }
    std::map<int, QString> f;
    for (int n = 1; n <= positions; ++n) {
        // With 24 items the report keeps T1-T40 for the first twenty of each side.
        int num = n;
        if (remap) num = n <= 20 ? n : n <= 24 ? n + 20 : n <= 44 ? n - 4 : n;
        f[n] = textFormula(u"T"_s + QString::number(num), n <= captions.size() ? captions[n - 1] : QString());
    }
    return f;
}

ReportRequest tinginRequest(jet::Database& kyuyo, const LedgerContext& ctx, bool salary)
{
    ReportRequest r;
    r.formulas = tinginCaptions(kyuyo, salary, ctx.meisaiSu);
    r.formulas[90] = textFormula(u"Jigyosyo"_s, ctx.jigyosyoMei);
    r.formulas[91] = textFormula(u"Title"_s, tinginTitle(QDate(ctx.genzaiNendo, ctx.genzaiGetu, 1), salary));
    r.dataFiles[0] = inFolder(ctx.kyuyoFolder, u"pelkan.mdb"_s);
    r.dataFiles[1] = r.dataFiles[2] = inFolder(ctx.kihonFolder, u"kihon.mdb"_s);
    r.dataFiles[3] = ctx.syokuinDbPath;
    r.dataFiles[4] = salary ? ctx.syokuinDbPath : QString();
    r.reportFile = reportPath(ctx, tinginReportFile(salary, ctx.meisaiSu));
    return r;
}

}  // namespace pelkan::ledgers
