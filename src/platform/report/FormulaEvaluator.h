#pragma once
// Computes a report formula's tree over the current record of a context: the types of values,
// Null passing through, and the functions.
#include "platform/report/FormulaNode.h"

namespace report::formula {

// The value of n; a type error, a division by zero and the like throw Fault.
QVariant evaluate(const Node& n, FormulaContext& context);

// A Null (no value); a truth value; a value's type as the messages name it ("数値", "文字列" ...).
bool isNull(const QVariant& v);
bool isBool(const QVariant& v);
QString typeName(const QVariant& v);

}  // namespace report::formula
