#include "platform/db/Convert.h"

#include "platform/db/JetValue.h"

#include <cmath>

namespace jet {

using detail::Kind;

static const QString kFieldTooSmall = QStringLiteral(
    "フィールドが小さすぎて、追加しようとしたデータを全部入れることができません。"
    "より小さいデータを挿入または貼り付けてください。");

// Yes/No from text as the engine reads it: words or numbers.
static qint64 booleanOf(const QVariant& v) {
    if (detail::kindOf(v) == Kind::Text) {
        const QString s = v.toString().trimmed();
        for (auto w : {u"True", u"Yes", u"On"})
            if (s.compare(w, Qt::CaseInsensitive) == 0) return -1;
        for (auto w : {u"False", u"No", u"Off"})
            if (s.compare(w, Qt::CaseInsensitive) == 0) return 0;
    }
    return detail::toReal(v) != 0 ? -1 : 0;
}

QVariant coerceToField(const QVariant& v, FieldType type, int size) {
    Kind k = detail::kindOf(v);
    if (k == Kind::Null) return {};
    switch (type) {
    case FieldType::Boolean: return QVariant(booleanOf(v));
    case FieldType::Byte: return QVariant(detail::toWhole(v, 0, 255));
    case FieldType::Integer: return QVariant(detail::toWhole(v, -32768, 32767));
    case FieldType::Long: return QVariant(detail::toWhole(v, -2147483648LL, 2147483647LL));
    case FieldType::Currency: {
        double d = detail::roundHalfEven(detail::toReal(v), 4);
        if (!(std::fabs(d) <= 922337203685477.5807)) detail::raise(ErrOverflow);
        return QVariant(d);
    }
    case FieldType::Single: {
        double d = detail::toReal(v);
        if (std::fabs(d) > 3.402823466e38) detail::raise(ErrOverflow);
        return QVariant(double(float(d)));
    }
    case FieldType::Double: return QVariant(detail::toReal(v));
    case FieldType::Date: return QVariant(detail::storageText(detail::toDate(v)));
    case FieldType::Text:
    case FieldType::Memo: {
        QString s = detail::toText(v);
        int limit = type == FieldType::Text ? (size > 0 ? size : 255) : (size > 0 ? size : 65535);
        if (s.size() > limit) throw JetError(ErrFieldTooSmall, kFieldTooSmall);
        return QVariant(s);
    }
    case FieldType::LongBinary:
        if (k == Kind::Blob) return v;
        return QVariant(detail::toText(v).toUtf8());
    }
    return v;
}

QVariant toNumber(const QVariant& v) {
    if (detail::kindOf(v) == Kind::Null) return {};
    return detail::fromNum(detail::toNum(v));
}

double roundHalfEven(double x, int decimals) { return detail::roundHalfEven(x, decimals); }

QVariant toDateTime(const QVariant& v) {
    if (detail::kindOf(v) == Kind::Null) return {};
    return QVariant(detail::toDate(v));
}

QString dateTimeStorageText(const QVariant& v) {
    if (detail::kindOf(v) == Kind::Null) return QString();
    return detail::storageText(detail::toDate(v));
}

}  // namespace jet
