#include "ledgers/rules/GensenBo.h"

#include "common/StaffDates.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "yearend/rules/NenchoRules.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace pelkan::ledgers {

namespace {

const QString kEraDay = u"gggee年mm月dd日"_s;

QVariant eraOrNull(const QDate& d)
{
    if (!d.isValid()) return {};
    return eraText(d, kEraDay);
}

// 総支給額 (pay before social insurance), 社保控除額, 算出税額 and 扶養者数 of a source row.
QVariantList amountsOf(const jet::Recordset& rs)
{
    const QVariant kazei = rs.value(1), syaho = rs.value(2);
    QVariant total;
    if (!jet::isNull(kazei) && !jet::isNull(syaho)) total = kazei.toLongLong() + syaho.toLongLong();
    return {total, syaho, rs.value(3), rs.value(4)};
}

// A bonus date the book counts: dates 1 and 2 from 1990 on, the others after 1990.
bool bookBonusDate(const QDate& d, int n) { return d.isValid() && (n < 2 ? d.year() >= 1990 : d.year() > 1990); }

}  // namespace

int fillGensenBo(jet::Database& kyuyo, jet::Database& syokuin, const LedgerContext& ctx,
                 const QList<qint64>& employees, Progress* progress)
{
    const QString& book = tables::InsatuGensenbo;
    kyuyo.execute(u"DELETE * FROM %1;"_s.arg(book));
    const QString amounts = u"[計算月], [課税対象額], [社会保険計], [所得税], [扶養者数]"_s;
    const QString salarySql = u"SELECT %1 FROM [%2] WHERE [職員ID] = ? AND [計算月] >= 1 ORDER BY [計算月]"_s.arg(amounts, tables::Getuji);
    const QString bonusSql = u"SELECT %1 FROM [%2] WHERE [職員ID] = ? AND [計算月] >= 1 ORDER BY [計算月]"_s.arg(amounts, tables::Syoyo);
    const QString bonusMonthSql = u"SELECT %1 FROM [%2] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(amounts, tables::Syoyo);
    const bool monthCol = kyuyo.hasField(book, u"計算月"_s);
    const bool datesCol = kyuyo.hasField(book, u"入職年月日"_s) && kyuyo.hasField(book, u"退職年月日"_s);
    QString cols = u"[職員ID], [生年月日], [支給日], [給与・賞与], [総支給額], [社保控除額], [算出税額], [扶養者数]"_s;
    QString marks = u"?, ?, ?, ?, ?, ?, ?, ?"_s;
    if (monthCol) {
        cols += u", [計算月]"_s;
        marks += u", ?"_s;
    }
    if (datesCol) {
        cols += u", [入職年月日], [退職年月日]"_s;
        marks += u", ?, ?"_s;
    }
    const QString insert = u"INSERT INTO [%1] (%2) VALUES (%3)"_s.arg(book, cols, marks);
    auto add = [&](qint64 id, const QVariant& birth, const QDate& paid, int kind, int month, const QVariantList& amt,
                   const QVariant& joined, const QVariant& left) {
        QVariantList v{id, birth, eraOrNull(paid), kind};
        v << (amt.isEmpty() ? QVariantList{{}, {}, {}, {}} : amt);
        if (monthCol) v << month;
        if (datesCol) v << joined << left;
        kyuyo.execute(insert, v);
    };

    // A bonus date whose month has no bonus row of the year is left out: no bonus of this year's
    // data was paid then (a January date set for the next January prints no empty line).
    QList<QDate> bonusDates;
    for (int n = 0; n < 6; ++n) {
        const QDate d = ctx.syoyoSikyuDate[n];
        if (!bookBonusDate(d, n)) continue;
        if (kyuyo.scalar(u"SELECT COUNT(*) FROM [%1] WHERE [計算月] = ?"_s.arg(tables::Syoyo), {d.month()}).toLongLong() > 0)
            bonusDates << d;
    }

    int written = 0;
    qint64 done = 0;
    for (const qint64 id : employees) {
        tell(progress, done++, employees.size());
        jet::Recordset rows = kyuyo.openRecordset(salarySql, jet::RecordsetType::Snapshot, {id});
        const bool bonusOnly = rows.eof();
        if (bonusOnly) {
            rows = kyuyo.openRecordset(bonusSql, jet::RecordsetType::Snapshot, {id});
            if (rows.eof()) continue;  // neither salary nor bonus: no rows
        }
        jet::Recordset staff = syokuin.openRecordset(
            u"SELECT [生年月日], [入職年月日], [退職年月日] FROM [%1] WHERE [職員ID] = ?"_s.arg(tables::KihonJoho),
            jet::RecordsetType::Snapshot, {id});
        if (staff.eof())
            throw LedgerError(u"職員ID %1 の職員が登録されていません。職員登録を確かめて下さい。"_s.arg(id));
        const QVariant birth = eraOrNull(dateOfText(staff.value(0)));
        const QVariant joined = eraOrNull(dateOfText(staff.value(1)));
        const QVariant left = eraOrNull(dateOfText(staff.value(2)));

        for (int m = 1; m <= 12; ++m) {
            QVariantList amt;
            if (!bonusOnly && !rows.eof() && rows.value(0).toInt() == m) {
                amt = amountsOf(rows);
                rows.moveNext();
            }
            add(id, birth, salaryDate(ctx.genzaiNendo, m, ctx.kyuyoSikyuNiti), 0, m, amt, joined, left);
            ++written;
        }
        for (const QDate& d : bonusDates) {
            jet::Recordset b = kyuyo.openRecordset(bonusMonthSql, jet::RecordsetType::Snapshot, {id, d.month()});
            // A bonus row carries neither the birth date nor the dates of employment.
            add(id, {}, d, 1, d.month(), b.eof() ? QVariantList{} : amountsOf(b), {}, {});
            ++written;
        }
    }
    tell(progress, done, employees.size());
    return written;
}

QString gensenBoTitle(const QDate& firstDay)
{
    return u"（"_s + eraText(firstDay, u"gggee年分）　　"_s) + u"給与所得に対する所得税源泉徴収簿"_s;
}

QString gensenBoReportFile(int year)
{
    if (year >= 2020) return u"\\源泉徴収簿_R2.rpt"_s;
    if (year >= 2018) return u"\\源泉徴収簿_H30.rpt"_s;
    if (year >= 2014) return u"\\源泉徴収簿_H26.rpt"_s;
    if (year == 2013) return u"\\源泉徴収簿_H25.rpt"_s;
    if (year == 2012) return u"\\源泉徴収簿_H24.rpt"_s;
    if (year == 2011) return u"\\源泉徴収簿_H23.rpt"_s;
    if (year >= 2009) return u"\\源泉徴収簿_H21.rpt"_s;
    if (year >= 2007) return u"\\源泉徴収簿_H19.rpt"_s;
    return u"\\源泉徴収簿.rpt"_s;
}

QList<qint64> gensenBoNotAdjusted(jet::Database& kyuyo, jet::Database& syokuin, int year, const QList<qint64>& employees)
{
    const QSet<qint64> listed(employees.begin(), employees.end());
    QSet<qint64> december;
    for (const QString& t : {tables::Getuji, tables::Syoyo}) {
        jet::Recordset d = kyuyo.openRecordset(u"SELECT DISTINCT [職員ID] FROM [%1] WHERE [計算月] = 12"_s.arg(t),
                                               jet::RecordsetType::Snapshot);
        for (; !d.eof(); d.moveNext()) december << d.value(0).toLongLong();
    }
    QList<qint64> out;
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT [職員ID], [総支払額], [給与控除後], [打出区分] FROM [%1] ORDER BY [職員ID]"_s.arg(tables::Nencho),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 id = rs.value(0).toLongLong();
        if (!listed.contains(id)) continue;
        jet::Recordset staff = syokuin.openRecordset(
            u"SELECT [入職年月日], [退職年月日], [在職状況], [勤務形態], [税金欄] FROM [%1] INNER JOIN [%2] "
            u"ON [%1].[職員ID] = [%2].[職員ID] WHERE [%1].[職員ID] = ?"_s.arg(tables::KihonJoho, tables::KeisanKubun),
            jet::RecordsetType::Snapshot, {id});
        yearend::AdjustFacts f;
        f.category = int(yenOf(rs.value(3)).value_or(3));
        f.sousiharai = yenOf(rs.value(1)).value_or(0);
        f.kojogo = yenOf(rs.value(2)).value_or(0);
        f.december = december.contains(id);
        // Without a staff record the row's category tells: only the declared are in office.
        f.declared = f.category <= 1;
        if (!staff.eof()) {
            const std::optional<qint64> zaisyoku = yenOf(staff.value(2));
            const StaffDates dates{staff.value(0), staff.value(1),
                                   zaisyoku ? std::optional<int>(int(*zaisyoku)) : std::nullopt};
            f.leftMonth = dates.leftMonthIn(year);
            f.declared = yenOf(staff.value(3)) == 0 && yenOf(staff.value(4)) == 1;
        }
        if (!yearend::YearEndAdjusted(f)) out << id;
    }
    return out;
}

ReportRequest gensenBoRequest(const LedgerContext& ctx, bool book, const QString& department,
                              const QList<qint64>& notAdjusted)
{
    ReportRequest r;
    const QString kyuyo = inFolder(ctx.kyuyoFolder, u"pelkan.mdb"_s);
    const QString syokuin = inFolder(ctx.syokuinFolder, u"syokuin.mdb"_s);
    const QString kihon = inFolder(ctx.kihonFolder, u"kihon.mdb"_s);
    if (book) {
        r.formulas[61] = textFormula(u"Title"_s, gensenBoTitle(QDate(ctx.genzaiNendo, ctx.genzaiGetu, 1)));
        // The program decides who was adjusted; the book only leaves those blocks blank.
        QStringList ids;
        for (const qint64 id : notAdjusted) ids << QString::number(id);
        r.formulas[62] = u"NenchoNasi="_s + (ids.isEmpty() ? u"False"_s : u"{年調.職員ID} in ["_s + ids.join(u", "_s) + u"]"_s);
        const QStringList files{kyuyo, syokuin, syokuin, kyuyo, syokuin, kihon, kihon, syokuin};
        for (int i = 0; i < files.size(); ++i) r.dataFiles[i] = files[i];
        r.reportFile = reportPath(ctx, gensenBoReportFile(ctx.year()));
    } else {
        if (!department.isEmpty()) r.selection = u"{%1.所属名}="_s.arg(tables::Nencho) + quoted(department);
        const QStringList files{kyuyo, syokuin, syokuin, syokuin, kihon, kihon};
        for (int i = 0; i < files.size(); ++i) r.dataFiles[i] = files[i];
        r.reportFile = reportPath(ctx, u"\\年調一覧表.rpt"_s);
    }
    return r;
}

}  // namespace pelkan::ledgers
