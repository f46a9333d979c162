#include "app/Close.h"

#include "platform/db/Database.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace pelkan::app {

namespace {
[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }
}  // namespace

MonthlyCloseResult monthlyCloseDatabase(jet::Database& db, int month, const std::function<void()>& beforeChange) {
    QList<int> kinds;
    {
        jet::Recordset rs = db.openRecordset(QStringLiteral("勤怠登録テーブル"), jet::RecordsetType::Table);
        while (!rs.eof() && kinds.size() < 20) {
            kinds << rs[QStringLiteral("勤怠種別")].toInt();
            rs.moveNext();
        }
    }
    const int k = paidLeaveItem(kinds);
    if (db.scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）] WHERE [計算月] = ?"), {month}).toLongLong() == 0)
        return MonthlyCloseResult::NoRows;
    if (beforeChange) beforeChange();

    jet::Transaction tx(db);
    // Each of the month's rows into its employee's pay master; a row without one is neither
    // carried nor locked. Without a paid-leave item only the remainder is carried.
    QString carry = QStringLiteral("[給与マスター].[有給残日数] = [給与（月次）].[有給残日数]");
    if (k)
        carry.prepend(QStringLiteral("[給与マスター].[%1月有給使用数] = [給与（月次）].[勤怠%2], ").arg(month).arg(k));
    db.execute(QStringLiteral("UPDATE [給与マスター] INNER JOIN [給与（月次）] ON [給与マスター].[職員ID] = "
                              "[給与（月次）].[職員ID] SET %1 WHERE [給与（月次）].[計算月] = ?")
                   .arg(carry),
               {month});
    db.execute(QStringLiteral("UPDATE [給与（月次）] SET [計算区分] = True WHERE [計算月] = ? AND "
                              "[職員ID] IN (SELECT [職員ID] FROM [給与マスター])"),
               {month});
    db.execute(QStringLiteral("UPDATE [事業所データ] SET [現在月] = IIf([現在月] < 12, [現在月] + 1, [現在月]), "
                              "[年次更新] = ?"),
               {month == 12 ? -1 : 0});
    tx.commit();
    return MonthlyCloseResult::Done;
}

const QStringList& nenchoClearedColumns() {
    static const QStringList c = {
        "前職総支給額", "前職所得税", "前職社保控除", "社保申告分", "生命保険控除", "個人年金控除",
        "小規模共済", "損害保険控除", "長期損害保険料", "住宅控除", "特別配偶控除", "特別配偶合計所得",
        "非課税差額", "特別控除額", "特別控除特記", "特別減税額", "特別減税特記", "源泉所得税計",
        "総支払額", "給与控除後", "基礎・扶養等控除合計", "各種控除計", "課税対象額", "年税額",
        "差引年税額", "旧生命保険料", "新生命保険料", "新個人年金保険料", "介護医療保険料"};
    return c;
}

void yearlyCloseDatabase(jet::Database& db) {
    QHash<qint64, double> totals;
    for (const QString& table : {QStringLiteral("給与（月次）"), QStringLiteral("賞与")}) {
        jet::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [職員ID], Sum([課税対象額]) AS S FROM [%1] GROUP BY [職員ID]").arg(table),
            jet::RecordsetType::Snapshot);
        while (!rs.eof()) {
            totals[rs[QStringLiteral("職員ID")].toLongLong()] += rs[QStringLiteral("S")].toDouble();
            rs.moveNext();
        }
    }
    QList<qint64> ids;
    {
        jet::Recordset rs = db.openRecordset(QStringLiteral("SELECT [職員ID] FROM [給与マスター]"),
                                             jet::RecordsetType::Snapshot);
        while (!rs.eof()) {
            ids << rs[QStringLiteral("職員ID")].toLongLong();
            rs.moveNext();
        }
    }
    QStringList sets;
    for (const QString& c : nenchoClearedColumns()) sets << QStringLiteral("[%1] = 0").arg(c);
    sets << QStringLiteral("[非課税備考] = Null") << QStringLiteral("[年調区分] = 0");

    jet::Transaction tx(db);
    for (qint64 id : ids) {
        const double t = totals.value(id, 0.0);
        if (std::fabs(t) > 2147483647.0) fail(QStringLiteral("職員ID %1 の課税対象額の合計が大きすぎます。").arg(id));
        db.execute(QStringLiteral("UPDATE [給与マスター] SET [前年末課税対象額] = ? WHERE [職員ID] = ?"),
                   {static_cast<qint32>(std::nearbyint(t)), id});
    }
    db.execute(QStringLiteral("UPDATE [年調] SET %1 WHERE [職員ID] IN (SELECT [職員ID] FROM [給与マスター])")
                   .arg(sets.join(QStringLiteral(", "))));
    db.execute(QStringLiteral("DELETE FROM [給与（月次）]"));
    db.execute(QStringLiteral("DELETE FROM [賞与]"));
    // The month passwords' table comes with a later version; without it there is nothing to empty.
    if (db.hasTable(QStringLiteral("T_月次パスワード"))) db.execute(QStringLiteral("DELETE FROM [T_月次パスワード]"));
    db.execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = [現在年度] + 1, [現在月] = 1, [年次更新] = False"));
    tx.commit();
}

}  // namespace pelkan::app
