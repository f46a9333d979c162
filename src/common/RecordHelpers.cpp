#include "common/RecordHelpers.h"

#include "common/Databases.h"
#include "common/TableNames.h"

#include <limits>

namespace pelkan {

namespace {

constexpr int kErrInvalidUseOfNull = 94;

void throwOverflow() { throw jet::JetError(jet::ErrOverflow, QStringLiteral("オーバーフローしました。")); }

qint64 wholeNumber(const QVariant& v) {
    if (jet::isNull(v))
        throw jet::JetError(kErrInvalidUseOfNull, QStringLiteral("Null の使い方が不正です。"));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw jet::JetError(jet::ErrTypeMismatch, QStringLiteral("型が一致しません。"));
    return n;
}

qint16 toInt16(qint64 n) {
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        throwOverflow();
    return qint16(n);
}

// Opens a dynaset into a shared set, positioned on its first row; false when it has none.
// What the set held is closed first, so that a failed open never leaves another
// employee's row in it.
bool openShared(jet::Recordset& shared, jet::Database& db, const QString& sql,
                const QVariantList& params) {
    if (shared.isOpen())
        shared.close();
    shared = jet::Recordset();
    shared = db.openRecordset(sql, jet::RecordsetType::Dynaset, params);
    if (shared.eof())
        return false;
    shared.moveFirst();
    return true;
}

qint32 countAnswer(jet::Database& db, const QString& sql, const QVariantList& params) {
    jet::Recordset rs = db.openRecordset(sql, jet::RecordsetType::Dynaset, params);
    const qint32 n = rs.eof() ? 0 : qint32(rs.value(QStringLiteral("ANS")).toLongLong());
    rs.close();
    return n;
}

// A table or column name in brackets; a name that could close the brackets early is refused.
QString BracketName(const QString& name) {
    if (name.isEmpty() || name.contains(u'[') || name.contains(u']'))
        throw jet::JetError(jet::ErrSyntax, QStringLiteral("名前 '%1' は使えません。").arg(name));
    return u'[' + name + u']';
}

}  // namespace

QString StaffIdText(qint32 syokuinId) {
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(syokuinId)), 7, 10, QChar(u'0'));
    return syokuinId < 0 ? u'-' + digits : digits;
}

QString LikeLiteral(const QString& text, const QString& wildcards) {
    QString out;
    for (const QChar ch : text) {
        if ((ch == u'*' || ch == u'?' || ch == u'#' || ch == u'[') && !wildcards.contains(ch))
            out += u'[' + QString(ch) + u']';
        else
            out += ch;
    }
    return out;
}

bool OpenSyokuinRecord(qint32 syokuinId) {
    Databases& d = dbs();
    static const QString sql =
        QStringLiteral("SELECT DISTINCTROW %1.職員ID, %1.名字, %1.名前, %1.所属名, "
                       "%1.配属名, %1.生年月日, %2.*, %3.*, %4.*, %1.勤務種別 "
                       "FROM ((%1 INNER JOIN %2 ON %1.職員ID = %2.職員ID) "
                       "INNER JOIN %3 ON %2.職員ID = %3.職員ID) "
                       "INNER JOIN %4 ON %3.職員ID = %4.職員ID "
                       "WHERE %1.職員ID = ?")
            .arg(tables::KihonJoho, tables::KazokuKubun, tables::KeisanKubun, tables::HoninKubun);
    if (!openShared(d.RsSyokuin, d.DbSyokuin, sql, {syokuinId}))
        return false;
    d.RsSyokuin.moveLast();  // completes the row count
    d.RsSyokuin.moveFirst();
    return true;
}

qint16 CountFuyo() {
    jet::Recordset& rs = dbs().RsSyokuin;
    return toInt16(wholeNumber(rs.value(QStringLiteral("老人扶養")))
                   + wholeNumber(rs.value(QStringLiteral("その他扶養者"))));
}

bool OpenKyuyoRecord(qint32 syokuinId, qint16 month) {
    Databases& d = dbs();
    static const QString sql = QStringLiteral("SELECT DISTINCTROW [%1].*, %2.有給残日数 "
                                              "FROM [%1] INNER JOIN %2 ON [%1].職員ID = %2.職員ID "
                                              "WHERE [%1].職員ID = ? AND [%1].計算月 = ?")
                                   .arg(tables::Getuji, tables::KyuyoMaster);
    try {
        return openShared(d.RsWork, d.DbKyuyo, sql, {syokuinId, month});
    } catch (const std::exception&) {
        // The screens treat any failure here as "no row yet".
        return false;
    }
}

bool OpenSyoyoRecord(qint32 syokuinId, qint16 month) {
    Databases& d = dbs();
    static const QString sql =
        QStringLiteral("SELECT DISTINCTROW %1.* FROM %1 WHERE %1.職員ID = ? AND %1.計算月 = ?").arg(tables::Syoyo);
    return openShared(d.RsWork, d.DbKyuyo, sql, {syokuinId, month});
}

void SetNenchoMityosei(qint32 syokuinId) {
    jet::Recordset rs = dbs().DbKyuyo.openRecordset(
        QStringLiteral("SELECT %1.年調 FROM %1 WHERE %1.職員ID = ?").arg(tables::Nencho),
        jet::RecordsetType::Dynaset, {syokuinId});
    if (!rs.eof()) {
        rs.edit();
        rs.setValue(QStringLiteral("年調"), QStringLiteral("未調整"));
        rs.update();
    }
    rs.close();
}

qint16 CountRecords(const QString& table) {
    jet::Recordset rs = dbs().DbKyuyo.openRecordset(
        QStringLiteral("SELECT Count(*) AS レコード数 FROM ") + BracketName(table),
        jet::RecordsetType::Snapshot);
    const qint64 n = wholeNumber(rs.value(QStringLiteral("レコード数")));
    rs.close();
    return toInt16(n);
}

qint32 CountRows(jet::Database& db, const QString& table) {
    return countAnswer(db, QStringLiteral("SELECT Count(*) AS ANS FROM ") + BracketName(table), {});
}

qint32 CountRows(jet::Database& db, const QString& table, const QString& column, const QVariant& value) {
    return countAnswer(db,
                       QStringLiteral("SELECT Count(*) AS ANS FROM ") + BracketName(table)
                           + QStringLiteral(" WHERE ") + BracketName(column) + QStringLiteral(" = ?"),
                       {value});
}

bool ExistDaoTable(const QString& table) {
    for (const QString& name : dbs().DbKyuyo.tableNames()) {
        // The engine's own tables: Jet's MSys*, SQLite's sqlite_*.
        if (name.startsWith(QStringLiteral("MSys")) || name.startsWith(QStringLiteral("sqlite_")))
            continue;
        if (name == table)
            return true;
    }
    return false;
}

}  // namespace pelkan
