#pragma once
// Unit-price rules written as the clerk types them: the decimals of 数値1..数値4 and 端数.
#include "common/SharedSettings.h"

#include <array>

namespace pelkan::test {

inline TankaJoken tankaRule(std::array<const char*, 4> n, int hasu) {
    TankaJoken r;
    for (size_t i = 0; i < n.size(); ++i)
        r.n[i] = currencyOfText(QString::fromLatin1(n[i])).value();
    r.hasu = hasu;
    return r;
}

}  // namespace pelkan::test
