#pragma once
// Whether two stored values are the same: a save compares by it the row it loaded with the row
// stored now.
#include <QVariant>

namespace jet {

// Null only as Null, numbers by their value, texts exactly (a change of case is a change).
bool sameStoredValue(const QVariant& a, const QVariant& b);

}  // namespace jet
