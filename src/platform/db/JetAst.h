#pragma once
// Syntax tree of Jet SQL statements and expressions, made by JetParser.
#include "platform/db/Types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace jet::ast {

enum class Op {
    Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat,
    Eq, Ne, Lt, Le, Gt, Ge,
    And, Or, Xor, Eqv, Imp,
};

inline bool isComparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }
inline bool isLogical(Op op) { return op >= Op::And; }

struct Select;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    enum class Kind {
        Literal,   // value: Null, qint64, double, QString, QDateTime
        Name,      // parts: [db.][table.]column
        Star,      // parts: the qualifier of t.* (empty for *)
        Param,     // index (0-based)
        Neg, Not,  // args[0]
        Binary,    // op, args[0..1]
        IsNull,    // args[0]; negated: Is Not Null
        Between,   // args[0..2]
        InList,    // args[0] In (args[1..])
        InSelect,  // args[0] In (sub)
        Like,      // args[0] Like args[1]
        Call,      // name (upper case, without "$"), args
        Subquery,  // sub
        Exists,    // sub
    };
    Kind kind = Kind::Literal;
    QVariant value;
    QStringList parts;
    QString name;
    Op op = Op::Add;
    bool negated = false;
    bool dateLiteral = false;
    int index = 0;
    int depth = 1;  // height of the tree below: bounds recursion
    int function = -1;  // index into the function table for Call
    std::vector<ExprPtr> args;
    std::shared_ptr<Select> sub;
};

struct TableRef;
using TableRefPtr = std::unique_ptr<TableRef>;

struct TableRef {
    enum class Kind { Table, Subquery, Join } kind = Kind::Table;
    QStringList name;        // Table: qualified name parts
    QString inPath;          // IN '<path>'
    QString inConnect;       // IN '<path>' '<connect>' (e.g. "Text;HDR=YES")
    bool hasIn = false;
    QString alias;
    std::shared_ptr<Select> sub;
    enum class JoinType { Inner, Left, Right } joinType = JoinType::Inner;
    TableRefPtr left, right;
    ExprPtr on;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

struct Select {
    bool distinct = false;
    bool distinctRow = false;
    std::optional<qint64> top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    QStringList into;  // SELECT ... INTO
    QString intoPath;
    bool intoHasIn = false;
    std::vector<TableRefPtr> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OrderItem> orderBy;  // of the whole union when this is its first select
    std::shared_ptr<Select> unionNext;
    bool unionAll = false;
};

struct Assignment {
    QStringList column;
    ExprPtr value;
};

struct Statement {
    enum class Kind {
        Select, Insert, Update, Delete,
        CreateTable, CreateIndex, AlterAdd, AlterDrop, AlterColumn, AddConstraint, DropConstraint,
        DropTable, DropIndex,
    } kind = Kind::Select;
    QStringList parameterNames;        // PARAMETERS clause
    std::shared_ptr<Select> select;     // Select; Insert ... SELECT
    QStringList target;                 // Insert/Update/Delete/DDL table
    QString targetPath;                 // INSERT INTO t IN '<path>'
    bool targetHasIn = false;
    QStringList columns;                // Insert (cols)
    std::vector<std::vector<ExprPtr>> values;  // Insert VALUES rows
    std::vector<Assignment> assignments;       // Update
    std::vector<TableRefPtr> from;      // Update/Delete sources (joins)
    QStringList deleteTarget;           // DELETE t.* FROM ...
    ExprPtr where;
    TableDef table;                     // CreateTable
    IndexDef index;                     // CreateIndex / AddConstraint
    FieldDef field;                     // AlterAdd / AlterColumn
    QString name;                       // AlterDrop column, DropIndex / DropConstraint name
    int parameterCount = 0;
};

}  // namespace jet::ast
