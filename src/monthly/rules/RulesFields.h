#pragma once
// Reading the columns of the item, layout, staff and master rows: a Null or a value that is no
// number reads as 0, a Null text as empty, so no Null stops a loader half way.
#include <QString>
#include <QVariant>

namespace pelkan::monthly::fields {

inline int intOf(const QVariant& v) {
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? int(n) : 0;
}

inline QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace pelkan::monthly::fields
