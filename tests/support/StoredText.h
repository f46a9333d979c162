#pragma once
// A stored value as the tests compare it: a real (the currency and double columns) in plain
// decimals, never with an exponent (2000000, not 2e+06), its trailing zeros dropped.
#include <QString>
#include <QVariant>

namespace pelkan::test {

inline QString storedText(const QVariant& v) {
    if (v.typeId() != QMetaType::Double) return v.toString();
    QString t = QString::number(v.toDouble(), 'f', 4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

}  // namespace pelkan::test
