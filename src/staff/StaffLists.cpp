#include "staff/StaffLists.h"

#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/JetError.h"
#include "platform/report/Formula.h"
#include "staff/SyokuinRecord.h"

using namespace Qt::StringLiterals;

namespace pelkan::staff {

StaffAttachment::StaffAttachment(jet::Database& kyuyo, const QString& syokuinPath) : db_(kyuyo) {
    try {
        db_.attach(kStaffAlias, syokuinPath);
        attached_ = true;
    } catch (const jet::JetError& e) {
        error_ = e.text();
    }
}

StaffAttachment::~StaffAttachment() {
    if (!attached_) return;
    try {
        db_.detach(kStaffAlias);
    } catch (const jet::JetError&) {
        // Closing the payroll database detaches it as well.
    }
}

double GrantRemainder(double remainder, double previouslyAdded, double grant) {
    const double r = remainder - previouslyAdded + grant;
    return r > kYukyuCap ? kYukyuCap : r;
}

std::optional<int> ParseStartMonth(const QString& text) {
    bool ok = false;
    const int m = ToNarrow(text).trimmed().toInt(&ok);
    if (!ok || m > 12) return std::nullopt;
    return m <= 0 ? 12 : m;
}

std::array<int, 12> MonthsFrom(int start) {
    std::array<int, 12> m{};
    for (int i = 0; i < 12; ++i) m[size_t(i)] = (start - 1 + i) % 12 + 1;
    return m;
}

QString UsageColumn(int month) { return QString::number(month) + u"月有給使用数"_s; }

QStringList YukyuMonthFormulas(int start) {
    QStringList f;
    const auto months = MonthsFrom(start);
    for (int i = 0; i < 12; ++i) {
        const int m = months[size_t(i)];
        f << u"Y%1={%2.%3}"_s.arg(QString::number(i + 1), tables::KyuyoMaster, UsageColumn(m));
        f << u"Tuki%1='%2月'"_s.arg(i + 1).arg(m);
    }
    return f;
}

QList<qint32> YukyuIds(jet::Database& kyuyo, int month) {
    QString sql = u"SELECT %1.職員ID FROM %1 INNER JOIN %2.%3 AS K ON %1.職員ID = K.職員ID WHERE "_s.arg(
        tables::KyuyoMaster, kStaffAlias, tables::KeisanKubun);
    QVariantList params;
    if (month > 0) {
        sql += u"%1.有給付与更新月 = ?"_s.arg(tables::KyuyoMaster);
        params << month;
    } else {
        sql += u"%1.有給付与更新月 <> 0"_s.arg(tables::KyuyoMaster);
    }
    sql += u" AND K.在職状況 = 0 ORDER BY %1.職員ID"_s.arg(tables::KyuyoMaster);
    QList<qint32> ids;
    jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) ids << qint32(rs.value(0).toLongLong());
    return ids;
}

bool YukyuQuarterDays(jet::Database& kyuyo) {
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT 勤怠種別, 入力区分 FROM %1 ORDER BY 勤怠項目番号"_s.arg(tables::KintaiToroku), jet::RecordsetType::Snapshot);
    for (int n = 0; !rs.eof() && n < 21; rs.moveNext(), ++n)
        if (rs.value(0).toInt() == 5 && rs.value(1).toInt() == 6) return true;
    return false;
}

std::optional<QString> KeikenNensu(const QString& hireDate, int year, int month) {
    const auto d = ReadDate(hireDate);
    if (!d) return std::nullopt;
    const int months = (year * 12 + month) - (*d / 10000 * 12 + *d / 100 % 100);
    if (months < 0) return std::nullopt;
    QString s;
    if (months / 12 > 0) s = ToFullWidthDigits(QString::number(months / 12)) + u"年"_s;
    return s + ToFullWidthDigits(QString::number(months % 12)) + u"月"_s;
}

QList<RaiseRow> SyokyuRows(jet::Database& kyuyo, int month) {
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT %1.職員ID, B.入職年月日 FROM (%1 INNER JOIN %2.%3 AS K ON %1.職員ID = K.職員ID) "
        u"INNER JOIN %2.%4 AS B ON %1.職員ID = B.職員ID WHERE %1.昇給月 = ? AND K.在職状況 = 0 "
        u"ORDER BY %1.職員ID"_s.arg(tables::KyuyoMaster, kStaffAlias, tables::KeisanKubun, tables::KihonJoho),
        jet::RecordsetType::Snapshot, {month});
    QList<RaiseRow> rows;
    for (; !rs.eof(); rs.moveNext()) rows.append({qint32(rs.value(0).toLongLong()), rs.value(1).toString()});
    return rows;
}

void UpdateKeikenNensu(jet::Database& kyuyo, int year, int month) {
    const QList<RaiseRow> rows = SyokyuRows(kyuyo, month);
    jet::Transaction tr(kyuyo);
    for (const RaiseRow& r : rows)
        kyuyo.execute(u"UPDATE %1 SET 経験年数 = ? WHERE 職員ID = ?"_s.arg(tables::KyuyoMaster),
                      {KeikenNensu(r.hireDate, year, month).value_or(QString()), r.id});
    tr.commit();
}

std::optional<int> BasePayItem(jet::Database& kyuyo) {
    const QVariant n = kyuyo.scalar(
        u"SELECT Max(給与登録項目番号) FROM %1 WHERE 入力区分 = 3 AND 給与登録項目番号 BETWEEN 1 AND 20"_s.arg(
            tables::KyuyoToroku));
    if (n.isNull() || !n.isValid()) return std::nullopt;
    return n.toInt();
}

QString QuotedFormula(const QString& name, const QString& value) {
    return name + u'=' + report::formulaLiteral(value);
}

}  // namespace pelkan::staff
