#pragma once
// Reading the columns of the item, layout, staff and master rows: a Null or a value that is no
// number reads as 0, a Null text as empty, so no Null stops a loader half way.
#include "platform/db/Bulk.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace pelkan::monthly::fields {

inline int intOf(const QVariant& v) {
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? int(n) : 0;
}

inline QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// stem followed by n ("単価金額1"), kept in names: every row's load asks for the same, and a
// name held still is found again by a reader without hashing it.
inline const QString& numbered(std::vector<QString>& names, const QString& stem, int n) {
    while (int(names.size()) <= n) names.push_back(stem + QString::number(names.size()));
    return names[size_t(n)];
}

// A reader's field i as a whole number: one stored as such in a whole-number column is taken
// from the engine as it is, without a variant made and converted; any other value reads as
// `read` reads it. absent: what a missing field (i < 0) or a Null gives.
template <class Read>
qint64 wholeFieldAt(const jet::Reader& rs, int i, qint64 absent, Read read) {
    if (i < 0)
        return absent;
    qint64 n = 0;
    switch (rs.held(i, &n)) {
    case jet::Reader::Held::Null: return absent;
    case jet::Reader::Held::Whole:
        // Beyond this the currency type cannot hold the amount: left to the variant's reading.
        if (n >= -100000000000000 && n <= 100000000000000)
            return n;
        break;
    case jet::Reader::Held::Other: break;
    }
    return read(rs.value(i));
}

}  // namespace pelkan::monthly::fields
