#pragma once
// Tokenizer and parser of Jet SQL and of Jet expressions.
#include "platform/db/JetAst.h"
#include "platform/db/JetError.h"

#include <QString>

namespace jet::ast {

// Deepest expression tree accepted: keeps recursion bounded on hostile input.
inline constexpr int kMaxDepth = 200;

// One statement, an optional ';' at its end; a syntax error throws JetError. Names in
// parameterNames are parameters as if declared by a PARAMETERS clause.
Statement parseStatement(const QString& sql, const QStringList& parameterNames = {});

// One expression and nothing after it. A formula refuses what cannot compute a value from the
// names alone: subqueries, parameters, '*', statement separators and SQL words.
ExprPtr parseExpression(const QString& text, bool formula);

// The last part of a name as Jet would show it as a column caption.
QString displayName(const Expr& e);

}  // namespace jet::ast
