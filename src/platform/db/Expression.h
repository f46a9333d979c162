#pragma once
// Jet expressions evaluated directly (stored pay-item and tax formulas): a formula can only
// compute a value over the names its caller gives; it never reaches a database.
#include "platform/db/JetError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace jet {

struct ExprNode;

class Expression {
public:
    // Parses a formula; syntax errors, subqueries and statement separators throw JetError.
    static Expression parse(const QString& text);
    // The same, for a stored formula evaluated row after row: each text is parsed once per
    // thread. A text that does not parse throws every time, as parse does.
    static Expression parseOnce(const QString& text);
    Expression();
    bool isValid() const;
    QString text() const;
    QStringList names() const;  // the names the formula refers to

    // Looks a name up (case-insensitively as Jet); an unknown name throws JetError.
    using Resolver = std::function<std::optional<QVariant>(const QString&)>;
    QVariant evaluate(const Resolver& names) const;
    QVariant evaluate(const QHash<QString, QVariant>& names) const;  // keys upper-case-insensitive

    // The value as an exact fraction, for a formula of numbers, names, signs, + − × ÷ \ Mod,
    // comparisons, And Or Xor Not, IIf, Int, Fix, Abs, Sgn, Round, CCur, CLng and CInt: a real
    // literal or value counts as the decimal it was written as (its shortest text), so no product
    // goes through binary fractions; each rounding is the engine's (a half to the even neighbour
    // in Round, CCur, CLng, CInt and the operands of \, Mod and the bitwise operators). None for
    // anything else, a Null, an error (a quotient by 0, a conversion out of range); the caller
    // then evaluates as the engine does.
    struct Ratio {
        __int128 num = 0;
        __int128 den = 1;  // > 0
        qint64 floor() const;
    };
    std::optional<Ratio> evaluateExact(const Resolver& names) const;
    std::optional<Ratio> evaluateExact(const QHash<QString, QVariant>& names) const;
    // The value rounded down to a whole number: exactly where evaluateExact takes the formula,
    // else the engine's value read to four places first. None for a Null or a value that is no
    // number; the engine's errors throw JetError.
    std::optional<qint64> evaluateFloor(const Resolver& names) const;

private:
    std::shared_ptr<const ExprNode> root_;
    QString text_;
};

// Checks a formula against the names it may use; returns an empty text when it is good,
// otherwise the reason in Japanese.
QString checkFormula(const QString& text, const QStringList& allowedNames);

}  // namespace jet
