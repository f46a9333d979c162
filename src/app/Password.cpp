#include "app/Password.h"

#include "app/MasterCode.h"

#include <QRegularExpression>
#include <cmath>

namespace pelkan::app {

std::optional<double> PasswordNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+) *$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return QString(text).remove(u' ').toDouble();
}

bool CheckPassword(double number, SharedSettings& s) {
    for (int i = 0; i < PassSlotCount; ++i) {
        if (s.PassSlotUsable[i] && s.PassCodeTable[i] == number) {
            s.PassLevel = s.PassLevelTable[i];
            return true;
        }
    }
    return false;
}

bool CheckStartCode(const QString& typed, SharedSettings& s) {
    const auto number = PasswordNumber(typed);
    if (!number)
        return false;
    // The master code is a whole number; a fraction can never equal it.
    if (!s.MasterCodeHash.isEmpty() && std::floor(*number) == *number && std::abs(*number) < 1e15
        && MatchesMasterCode(s.MasterCodeHash, static_cast<qint64>(*number))) {
        s.PassLevel = 0;
        return true;
    }
    return CheckPassword(*number, s);
}

}  // namespace pelkan::app
