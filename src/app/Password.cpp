#include "app/Password.h"

#include "app/MasterCode.h"
#include "platform/text/HalfWidth.h"

#include <QRegularExpression>
#include <cmath>

namespace pelkan::app {

std::optional<double> PasswordNumber(const QString& typed) {
    // Full-width digits are the digits they show.
    const QString text = text::narrowAscii(typed);
    static const QRegularExpression re(QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+) *$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return QString(text).remove(u' ').toDouble();
}

namespace {
// A hashed code is a whole number; a fraction can never equal it.
bool matchesHash(const QString& hash, double number) {
    return std::floor(number) == number && std::abs(number) < 1e15 && MatchesMasterCode(hash, static_cast<qint64>(number));
}
}  // namespace

bool CheckPassword(double number, SharedSettings& s) { return CheckPassword(number, s, RunPassCodeHashes()); }

bool CheckPassword(double number, SharedSettings& s, const PassCodeHashes& hashes) {
    for (int i = 0; i < PassSlotCount; ++i) {
        if (!s.PassSlotUsable[i])
            continue;
        if (hashes[i].isEmpty() ? s.PassCodeTable[i] == number : matchesHash(hashes[i], number)) {
            s.PassLevel = s.PassLevelTable[i];
            return true;
        }
    }
    return false;
}

bool CheckStartCode(const QString& typed, SharedSettings& s) { return CheckStartCode(typed, s, RunPassCodeHashes()); }

bool CheckStartCode(const QString& typed, SharedSettings& s, const PassCodeHashes& hashes) {
    const auto number = PasswordNumber(typed);
    if (!number)
        return false;
    if (!s.MasterCodeHash.isEmpty() && matchesHash(s.MasterCodeHash, *number)) {
        s.PassLevel = 0;
        return true;
    }
    return CheckPassword(*number, s, hashes);
}

}  // namespace pelkan::app
