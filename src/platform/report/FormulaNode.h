#pragma once
// The tree a report formula is read into, shared by its parser, its evaluator and what reads a
// selection as a whole; and the fault that a formula turns into a ReportError naming itself.
#include "platform/report/Formula.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace report {

enum class Func { ToNumber, ToText, Round, Date, IsNull, Trim, Left, Right, Mid, Len, Year, Month, Day };

struct FormulaNode {
    enum class Op {
        Const, Field, FormulaRef, Special, Neg, Not, Add, Sub, Mul, Div, Concat,
        Eq, Ne, Lt, Gt, Le, Ge, And, Or, In, If, Call, List,
    };
    Op op = Op::Const;
    QVariant value;
    FieldKey key;
    QString name;
    Special special = Special::PageNumber;
    Func func = Func::ToNumber;
    // Of a bound formula (Formula::bound): the field's column, the named formula's number; -1
    // while looked up by name.
    int place = -1;
    std::vector<std::unique_ptr<FormulaNode>> kids;
};

using Node = FormulaNode;
using NodePtr = std::unique_ptr<FormulaNode>;

namespace formula {

// An error inside one formula; the formula adds its own name to it.
struct Fault {
    QString reason;
};

// A fault at a character of the text (counted from 0, shown from 1).
[[noreturn]] inline void failAt(const QString& reason, qsizetype pos) {
    throw Fault{QStringLiteral("%1（%2 文字目）").arg(reason).arg(pos + 1)};
}

}  // namespace formula
}  // namespace report
