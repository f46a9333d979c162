#include "reports/MonthPasswords.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

using namespace Qt::StringLiterals;

namespace pelkan::reports {

MonthPasswordSet LoadMonthPasswords(jet::Database& kyuyo)
{
    MonthPasswordSet r;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT 処理月, パスワード FROM T_月次パスワード"_s, jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        bool ok = false;
        const int m = rs.value(0).toString().toInt(&ok);
        if (ok && m >= 1 && m <= 12) r[m - 1] = rs.value(1).toString();
    }
    return r;
}

QString GetMonthPassword(jet::Database& kyuyo, int month)
{
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT パスワード FROM T_月次パスワード WHERE 処理月 = ?"_s,
                                            jet::RecordsetType::Snapshot, {month});
    return rs.eof() ? QString() : rs.value(0).toString().trimmed();
}

bool ExistsMonthPassword(jet::Database& kyuyo, int month)
{
    return kyuyo.scalar(u"SELECT COUNT(*) FROM T_月次パスワード WHERE 処理月 = ?"_s, {month}).toLongLong() > 0;
}

void SaveMonthPasswords(jet::Database& kyuyo, const MonthPasswordSet& passwords)
{
    jet::Transaction t(kyuyo);
    for (int m = 1; m <= 12; ++m) {
        const QString text = passwords[m - 1].trimmed();
        if (ExistsMonthPassword(kyuyo, m))
            kyuyo.execute(u"UPDATE T_月次パスワード SET パスワード = ? WHERE 処理月 = ?"_s, {text, m});
        else
            kyuyo.execute(u"INSERT INTO T_月次パスワード (処理月, パスワード) VALUES (?, ?)"_s, {m, text});
    }
    t.commit();
}

}  // namespace pelkan::reports
