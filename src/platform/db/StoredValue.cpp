#include "platform/db/StoredValue.h"

#include "platform/db/NumberKind.h"
#include "platform/db/Types.h"

namespace jet {

namespace {

bool isNumber(const QVariant& v) { return numberKindOf(v) != NumberKind::None; }

// A Boolean compares as the whole number it reads as.
bool isWhole(const QVariant& v) {
    const NumberKind k = numberKindOf(v);
    return k == NumberKind::Whole || k == NumberKind::Logical;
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
