#include "platform/db/StoredValue.h"

#include "platform/db/Types.h"

namespace jet {

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool isWhole(const QVariant& v) {
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

}  // namespace

bool sameStoredValue(const QVariant& a, const QVariant& b) {
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb) return na == nb;
    if (isNumber(a) && isNumber(b)) {
        if (isWhole(a) && isWhole(b)) return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) return a.toString() == b.toString();
    return a == b;
}

}  // namespace jet
