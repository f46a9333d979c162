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

private:
    std::shared_ptr<const ExprNode> root_;
    QString text_;
};

// Checks a formula against the names it may use; returns an empty text when it is good,
// otherwise the reason in Japanese.
QString checkFormula(const QString& text, const QStringList& allowedNames);

}  // namespace jet
