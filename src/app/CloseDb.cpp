#include "app/Close.h"

#include "common/Currency.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace pelkan::app {

namespace {
[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }
}  // namespace

MonthlyCloseResult monthlyCloseDatabase(jet::Database& db, int month, const std::function<void()>& beforeChange,
                                        const std::function<void(const CloseChange&)>& writeCopies) {
    QList<int> kinds;
    {
        jet::Recordset rs = db.openRecordset(tables::KintaiToroku, jet::RecordsetType::Table);
        while (!rs.eof() && kinds.size() < 20) {
            kinds << rs[QStringLiteral("勤怠種別")].toInt();
            rs.moveNext();
        }
    }
    const int k = paidLeaveItem(kinds);
    if (db.scalar(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [計算月] = ?").arg(tables::Getuji), {month})
            .toLongLong() == 0)
        return MonthlyCloseResult::NoRows;
    // A month whose rows a close locked already is not carried again: its leave would overwrite
    // what the pay masters hold now.
    const QString open = QStringLiteral("([%1].[計算区分] Is Null OR [%1].[計算区分] <> True)").arg(tables::Getuji);
    if (db.scalar(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [計算月] = ? AND %2 AND [職員ID] IN (SELECT [職員ID] FROM [%3])")
                      .arg(tables::Getuji, open, tables::KyuyoMaster),
                  {month})
            .toLongLong() == 0 &&
        db.scalar(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [計算月] = ? AND [計算区分] = True").arg(tables::Getuji), {month})
                .toLongLong() > 0)
        return MonthlyCloseResult::Closed;
    if (beforeChange) beforeChange();

    // The close's changes, made on the database and, before, on its BackUp copy.
    const std::function<void(jet::Database&)> change = [month, k, open](jet::Database& to) {
        // Each of the month's rows into its employee's pay master; a row without one is neither
        // carried nor locked. Without a paid-leave item only the remainder is carried.
        const QString& m = tables::KyuyoMaster;
        const QString& g = tables::Getuji;
        QString carry = QStringLiteral("[%1].[有給残日数] = [%2].[有給残日数]").arg(m, g);
        if (k)
            carry.prepend(QStringLiteral("[%1].[%2月有給使用数] = [%3].[勤怠%4], ")
                              .arg(m, QString::number(month), g, QString::number(k)));
        // One pass of arg(), so nothing in the assignments is read as a place-holder again.
        to.execute(QStringLiteral("UPDATE [%1] INNER JOIN [%2] ON [%1].[職員ID] = [%2].[職員ID] SET %3 "
                                  "WHERE [%2].[計算月] = ? AND %4")
                       .arg(m, g, carry, open),
                   {month});
        to.execute(QStringLiteral("UPDATE [%1] SET [計算区分] = True WHERE [計算月] = ? AND %3 AND "
                                  "[職員ID] IN (SELECT [職員ID] FROM [%2])")
                       .arg(g, m, open),
                   {month});
        // The month's bonus was paid with it: its rows take no typing either.
        to.execute(QStringLiteral("UPDATE [%1] SET [計算区分] = True WHERE [計算月] = ? AND "
                                  "([計算区分] Is Null OR [計算区分] <> True)")
                       .arg(tables::Syoyo),
                   {month});
        to.execute(QStringLiteral("UPDATE [%1] SET [現在月] = IIf([現在月] < 12, [現在月] + 1, [現在月]), "
                                  "[年次更新] = ?")
                       .arg(tables::Jigyosyo),
                   {month == 12 ? -1 : 0});
    };
    jet::Transaction tx(db);
    if (writeCopies) writeCopies(change);
    change(db);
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

const QStringList& nenchoResultColumns() {
    static const QStringList c = {"給与総支給額", "賞与総支給額", "給与総所得税額", "賞与総所得税額", "社保控除計",
                                  "基礎控除額", "配偶者控除", "所得金額調整控除額", "給与所得調整控除後の金額",
                                  "年調所得税額", "特減差引年税額", "差引超過不足額", "充当金額", "年調定率控除額"};
    return c;
}

void yearlyCloseDatabase(jet::Database& db, Progress* progress) {
    // Each employee's taxable pay of the year, summed row by row in the currency type: the engine's
    // Sum adds binary fractions.
    QHash<qint64, Currency> totals;
    for (const QString& table : {tables::Getuji, tables::Syoyo}) {
        jet::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [職員ID], [課税対象額] FROM [%1] WHERE [課税対象額] Is Not Null").arg(table),
            jet::RecordsetType::Snapshot);
        while (!rs.eof()) {
            Currency& t = totals[rs[QStringLiteral("職員ID")].toLongLong()];
            t = t + currencyOf(rs[QStringLiteral("課税対象額")]).value_or(Currency());
            rs.moveNext();
        }
    }
    QList<qint64> ids;
    {
        jet::Recordset rs = db.openRecordset(QStringLiteral("SELECT [職員ID] FROM [%1]").arg(tables::KyuyoMaster),
                                             jet::RecordsetType::Snapshot);
        while (!rs.eof()) {
            ids << rs[QStringLiteral("職員ID")].toLongLong();
            rs.moveNext();
        }
    }
    QStringList sets;
    for (const QString& c : nenchoClearedColumns()) sets << QStringLiteral("[%1] = 0").arg(c);
    // Last year's results go with its amounts: no document of the new year may print them. A
    // column an older layout lacks is not there to clear.
    for (const QString& c : nenchoResultColumns())
        if (db.hasField(tables::Nencho, c)) sets << QStringLiteral("[%1] = 0").arg(c);
    sets << QStringLiteral("[非課税備考] = Null") << QStringLiteral("[年調区分] = 0");

    jet::Transaction tx(db);
    for (int n = 0; n < ids.size(); ++n) {
        const qint64 id = ids[n];
        stepOn(progress, n, ids.size());
        // To the yen, a half to the even neighbour.
        const qint64 t = totals.value(id).mulDiv(1, Currency::kScale).raw();
        if (t > 2147483647 || t < -2147483647) fail(QStringLiteral("職員ID %1 の課税対象額の合計が大きすぎます。").arg(id));
        db.execute(QStringLiteral("UPDATE [%1] SET [前年末課税対象額] = ? WHERE [職員ID] = ?").arg(tables::KyuyoMaster),
                   {static_cast<qint32>(t), id});
    }
    stepOn(progress, ids.size(), ids.size());
    db.execute(QStringLiteral("UPDATE [%1] SET %3 WHERE [職員ID] IN (SELECT [職員ID] FROM [%2])")
                   .arg(tables::Nencho, tables::KyuyoMaster, sets.join(QStringLiteral(", "))));
    db.execute(QStringLiteral("DELETE FROM [%1]").arg(tables::Getuji));
    db.execute(QStringLiteral("DELETE FROM [%1]").arg(tables::Syoyo));
    // The month passwords' table comes with a later version; without it there is nothing to empty.
    if (db.hasTable(tables::GetujiPassword)) db.execute(QStringLiteral("DELETE FROM [%1]").arg(tables::GetujiPassword));
    db.execute(QStringLiteral("UPDATE [%1] SET [現在年度] = [現在年度] + 1, [現在月] = 1, [年次更新] = False")
                   .arg(tables::Jigyosyo));
    tx.commit();
}

}  // namespace pelkan::app
