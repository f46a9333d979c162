#include "yearend/rules/ModuleKyoju.h"

#include "common/Currency.h"
#include "platform/db/Convert.h"

namespace pelkan::yearend {

namespace {

// The number a column value stands for, as the decimal stored; none for Null and text that is
// no number.
std::optional<Currency> numberOf(const QVariant& value) {
    try {
        const QVariant n = jet::toNumber(value);
        if (n.isNull() || !n.isValid())
            return std::nullopt;
        return currencyOf(n);
    } catch (const jet::JetError&) {
        return std::nullopt;
    }
}

}  // namespace

int GetKyojuKubun(const QVariant& value) {
    const std::optional<Currency> n = numberOf(value);
    for (int code = 1; code <= 4; ++code) {
        if (n && *n == Currency::fromYen(code))
            return code;
    }
    return -1;
}

QString GetKyojuMark(const QVariant& value) {
    static const QString marks[] = {QStringLiteral("住"), QStringLiteral("増"), QStringLiteral("認"),
                                    QStringLiteral("震")};
    const int code = GetKyojuKubun(value);
    return code > 0 ? marks[code - 1] : QString();
}

int GetOptionIndex(const QList<std::optional<bool>>& options) {
    for (int i = 0; i < options.size(); ++i) {
        if (options[i] && *options[i])
            return i + 1;
    }
    return -1;
}

}  // namespace pelkan::yearend
