#include "staff/BankList.h"

#include "common/Databases.h"
#include "common/RecordHelpers.h"
#include "common/BankText.h"
#include "common/TableNames.h"
#include "staff/SyokuinRecord.h"

using namespace Qt::StringLiterals;

namespace pelkan::staff {

namespace {
qint64 codeNumber(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
}  // namespace

QString BankCodeText(const QVariant& honten, const QVariant& siten) {
    const qint64 b = codeNumber(honten), s = codeNumber(siten);
    if (b == 0 && s == 0) return {};
    const QString bt = b == 0 ? u"????"_s : u"%1"_s.arg(b, 4, 10, QChar(u'0'));
    const QString st = s == 0 ? u"???"_s : u"%1"_s.arg(s, 3, 10, QChar(u'0'));
    return bt + u'-' + st;
}

std::vector<BankLine> SearchBank(const QString& text) {
    const QString term = text.trimmed();
    QString sql = u"SELECT 銀行名, 本店コード, 支店コード FROM %1"_s.arg(tables::GinkoMaster);
    QVariantList params;
    if (!term.isEmpty()) {
        const QString kana = ToNarrowKana(term);
        // The bank master stores readings in the banks' characters (ﾁﾕｳｵｳ for ちゅうおう); older
        // readings may still hold the small kana: either form is found.
        const BankText banks = ToBankText(term);
        const QString large = banks.ok() ? banks.text : kana;
        // * and ? typed by the user stay wildcards; # and [ match themselves.
        sql += u" WHERE 銀行名 Like ? OR 本店フリガナ Like ? OR 支店フリガナ Like ? OR 本店フリガナ Like ? OR 支店フリガナ Like ?"_s;
        const auto contains = [](const QString& t) { return u'*' + LikeLiteral(t, u"*?"_s) + u'*'; };
        params << contains(term) << contains(kana) << contains(kana) << contains(large) << contains(large);
    }
    sql += u" ORDER BY 本店コード, 支店コード"_s;
    std::vector<BankLine> out;
    jet::Recordset rs = dbs().DbKihon.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.value(0).isNull()) continue;
        out.push_back({rs.value(0).toString(), BankCodeText(rs.value(1), rs.value(2))});
    }
    return out;
}

}  // namespace pelkan::staff
