#include "reports/MonthPasswords.h"

#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

using namespace Qt::StringLiterals;

namespace pelkan::reports {

MonthPasswordSet LoadMonthPasswords(jet::Database& kyuyo)
{
    MonthPasswordSet r;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT 処理月, パスワード FROM %1"_s.arg(tables::GetujiPassword),
                                            jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        bool ok = false;
        const int m = rs.value(0).toString().toInt(&ok);
        if (ok && m >= 1 && m <= 12) r[m - 1] = rs.value(1).toString();
    }
    return r;
}

QString GetMonthPassword(jet::Database& kyuyo, int month)
{
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT パスワード FROM %1 WHERE 処理月 = ?"_s.arg(tables::GetujiPassword),
                                            jet::RecordsetType::Snapshot, {month});
    return rs.eof() ? QString() : rs.value(0).toString().trimmed();
}

bool ExistsMonthPassword(jet::Database& kyuyo, int month)
{
    return kyuyo.scalar(u"SELECT COUNT(*) FROM %1 WHERE 処理月 = ?"_s.arg(tables::GetujiPassword), {month}).toLongLong() > 0;
}

void SaveMonthPasswords(jet::Database& kyuyo, const MonthPasswordSet& passwords)
{
    jet::Transaction t(kyuyo);
    for (int m = 1; m <= 12; ++m) {
        const QString text = passwords[m - 1].trimmed();
        if (ExistsMonthPassword(kyuyo, m))
            kyuyo.execute(u"UPDATE %1 SET パスワード = ? WHERE 処理月 = ?"_s.arg(tables::GetujiPassword), {text, m});
        else
            kyuyo.execute(u"INSERT INTO %1 (処理月, パスワード) VALUES (?, ?)"_s.arg(tables::GetujiPassword), {m, text});
    }
    t.commit();
}

}  // namespace pelkan::reports
