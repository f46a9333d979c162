#pragma once
// What users type with the input method on, read as what it shows: full-width digits, letters
// and signs, and the ideographic space, as their ASCII counterparts.
#include <QString>

namespace pelkan::text {

// Every other character unchanged.
QString narrowAscii(QStringView s);

}  // namespace pelkan::text
