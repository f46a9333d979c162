#pragma once
// What the files of the registration screen's widgets share among themselves.
#include "staff/SyokuinRecord.h"

#include <QString>

namespace pelkan::staff::tou0 {

// The number box's text names an employee number.
inline bool isNumber(const QString& t) { return ParseSyokuinId(t).has_value(); }

}  // namespace pelkan::staff::tou0
