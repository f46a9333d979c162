#include "common/EmployeeList.h"

#include "common/TableNames.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace pelkan {

std::optional<qint32> StaffIdOf(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

QList<NameEntry> ListEmployees(jet::Database& syokuin, const EmployeeQuery& q) {
    const QString& kihon = tables::KihonJoho;
    const QString& keisan = tables::KeisanKubun;
    QString sql = u"SELECT %1.職員ID, %1.名字, %1.名前"_s.arg(kihon);
    const bool keeps = q.withKeisanRow && !q.keepColumn.isEmpty() && q.keep;
    if (q.withKeisanRow)
        sql += u", %1.在職状況"_s.arg(keisan);
    if (keeps)
        sql += u", %1.%2"_s.arg(keisan, q.keepColumn);
    sql += u" FROM "_s + kihon;
    if (q.withKeisanRow)
        sql += u" INNER JOIN %2 ON %1.職員ID = %2.職員ID"_s.arg(kihon, keisan);
    QStringList where;
    QVariantList params;
    switch (q.mode) {
    case NameListMode::Furigana:
        // Compared, not matched as a pattern: * ? # [ % _ typed into the box are plain characters.
        where << u"Left(%1.ﾌﾘｶﾞﾅ, Len(?)) = ?"_s.arg(kihon);
        params << q.furigana << q.furigana;
        break;
    case NameListMode::Number:
        where << u"%1.職員ID = ?"_s.arg(kihon);
        params << QVariant::fromValue(q.id);
        break;
    case NameListMode::All:
        if (!q.syozoku.isEmpty()) {
            where << u"%1.所属名 = ?"_s.arg(kihon);
            params << q.syozoku;
        }
        if (!q.haizoku.isEmpty()) {
            where << u"%1.配属名 = ?"_s.arg(kihon);
            params << q.haizoku;
        }
        break;
    }
    if (!where.isEmpty())
        sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += u" ORDER BY %1.職員ID"_s.arg(kihon);

    QList<NameEntry> names;
    jet::Recordset rs = syokuin.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        if (q.inServiceOnly && q.withKeisanRow && (jet::isNull(rs.value(3)) || rs.value(3).toLongLong() != 0))
            continue;
        if (keeps && !q.keep(rs.value(4)))
            continue;
        names << NameEntry{rs.value(1).toString() + QChar(0x3000) + rs.value(2).toString(), qint32(rs.value(0).toLongLong())};
    }
    return names;
}

std::optional<NameMove> NameMoveOfKey(int key) {
    if (key < 0 || key > 3)
        return std::nullopt;
    return NameMove(key);
}

NameStep StepThrough(NameMove move, int current, int count, ListEnds ends) {
    if (ends == ListEnds::Tell) {
        switch (move) {
        case NameMove::First: return {count > 0 ? 0 : -1};
        case NameMove::Previous:
            if (current == 0)
                return {-1, ListEdge::AtFirst};
            return {current > 0 ? current - 1 : -1};
        case NameMove::Next:
            if (current >= count - 1)
                return {-1, ListEdge::AtLast};
            return {current + 1};
        case NameMove::Last: return {count - 1};
        }
        return {};
    }
    if (count <= 0)
        return {};
    switch (move) {
    case NameMove::First: return {0};
    case NameMove::Previous:
        if (current == 0)
            return {ends == ListEnds::Stay ? 0 : -1};
        return {current < 0 ? 0 : current - 1};
    case NameMove::Next: return {current < 0 ? 0 : std::min(current + 1, count - 1)};
    case NameMove::Last: return {count - 1};
    }
    return {};
}

std::optional<int> EmployeeList::moveTarget(int key, const std::function<void(const QString&)>& tell) const {
    const std::optional<NameMove> move = NameMoveOfKey(key);
    if (!move)
        return std::nullopt;
    const NameStep step = StepThrough(*move, index_, size(), ListEnds::Tell);
    if (step.edge != ListEdge::None) {
        if (tell)
            tell(ListEdgeMessage(step.edge));
        return std::nullopt;
    }
    return step.target;
}

QString ListEdgeMessage(ListEdge edge) {
    switch (edge) {
    case ListEdge::AtFirst: return kMsgAtFirst;
    case ListEdge::AtLast: return kMsgAtLast;
    case ListEdge::None: break;
    }
    return {};
}

}  // namespace pelkan
