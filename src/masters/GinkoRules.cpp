#include "masters/GinkoRules.h"

#include "common/BankText.h"
#include "common/TableNames.h"
#include "masters/JigyosyoRecord.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/text/HalfWidth.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::masters {

BankNameParts splitBankName(const QString& name) {
    for (const QString& word : {u"銀行"_s, u"金庫"_s, u"組合"_s, u"農協"_s}) {
        const qsizetype p = name.indexOf(word);
        if (p < 0) continue;
        const qsizetype end = p + word.size();
        // Only half-width spaces are trimmed, as the name's own convention uses them.
        QString bank = name.left(end);
        while (bank.startsWith(u' ')) bank.remove(0, 1);
        while (bank.endsWith(u' ')) bank.chop(1);
        return {bank, name.mid(end)};
    }
    return {name, QString()};
}

const binding::Binding<GinkoDetail>& ginkoBinding() {
    using V = GinkoDetail;
    const auto field = [](const QString& control, QString V::* member, const QString& column, binding::Check check,
                          binding::Check tidy) {
        binding::Field<V> f = binding::text<V>(
            control, binding::ref(member), column,
            [](const QVariant& stored) { return stored.toString(); },
            [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }, std::move(check));
        f.tidy = std::move(tidy);
        return f;
    };
    // A reading goes into the transfer file as it is stored: only what the banks take.
    const auto kanaCheck = [](const QString& box) -> binding::Check {
        return [box](const QString& text) {
            const BankText k = ToBankText(text);
            return k.ok() ? QString() : BankTextRefusal(box, k.refused) + u"．"_s;
        };
    };
    // A code of letters is refused where it is typed and never stored; the two code boxes share
    // the label ｺｰﾄﾞ, so the refusal names the frame too.
    const auto codeCheck = [](const QString& box) -> binding::Check {
        return [box](const QString& text) { return CheckCode(box, text); };
    };
    static const binding::Binding<V> b{
        field(u"txtHontenKana"_s, &V::hontenKana, u"本店フリガナ"_s, kanaCheck(u"銀行名のﾌﾘｶﾞﾅ"_s), toBankKana),
        field(u"txtHontenCode"_s, &V::hontenCode, u"本店コード"_s, codeCheck(u"銀行名のｺｰﾄﾞ"_s),
              [](const QString& t) { return padCode(t, u"0000"_s); }),
        field(u"txtSitenKana"_s, &V::sitenKana, u"支店フリガナ"_s, kanaCheck(u"支店名のﾌﾘｶﾞﾅ"_s), toBankKana),
        field(u"txtSitenCode"_s, &V::sitenCode, u"支店コード"_s, codeCheck(u"支店名のｺｰﾄﾞ"_s),
              [](const QString& t) { return padCode(t, u"000"_s); }),
    };
    return b;
}

QString padCode(const QString& text, const QString& zeros) {
    const auto n = numberOf(text);
    if (!n) return text;
    return jet::fn::format(*n, zeros).toString();
}

QString CheckCode(const QString& box, const QString& text) {
    // Full-width digits are the digits they show.
    const QString t = text::narrowAscii(text).trimmed();
    const bool digits = std::ranges::all_of(t, [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits ? QString() : box + u"は数字で入力して下さい．"_s;
}

QString toBankKana(const QString& text) { return ToBankText(text).text; }

void renameBank(jet::Database& kihon, const QString& staffPath, const QVariant& bankId, const QString& oldName,
                const QString& newName) {
    const QString alias = u"rename_staff"_s;
    kihon.attach(alias, staffPath);
    try {
        jet::Transaction t(kihon);
        kihon.execute(u"UPDATE [rename_staff].[%1] SET [振込銀行名] = ? WHERE [振込銀行名] = ?"_s.arg(tables::KihonJoho),
                      {newName, oldName});
        // Only the row as the window showed it: another clerk's rename or removal since is not
        // written over, and without the bank's own row the employees must not move either.
        kihon.execute(u"UPDATE [%1] SET [銀行名] = ? WHERE [銀行ID] = ? AND [銀行名] = ?"_s.arg(tables::GinkoMaster),
                      {newName, bankId, oldName});
        if (kihon.recordsAffected() != 1)
            throw jet::JetError(jet::ErrNoCurrentRecord,
                                u"銀行マスターの「"_s + oldName +
                                    u"」は、この画面に表示した後で、他の画面または他のパソコンから変更または削除されています。"_s);
        t.commit();
    } catch (...) {
        try { kihon.detach(alias); } catch (...) {}
        throw;
    }
    kihon.detach(alias);
}

}  // namespace pelkan::masters
