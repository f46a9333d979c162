#pragma once
// The outline of an SQLite statement as the layer needs it: where the select list ends, which
// tables the FROM clause names under which qualifier, where an INSERT's source begins. A scan
// of the translated text (quotes, comments and parentheses respected); it does not validate.
#include <QList>
#include <QString>
#include <QStringList>

namespace jet::shape {

struct TableRef {
    QString schema;  // empty when unqualified
    QString name;
    QString alias;   // empty when none
    QString qualifier() const;  // what a column reference of this source is written with
};

struct SelectShape {
    bool ok = false;          // a plain SELECT we understood
    bool distinct = false;
    bool grouped = false;     // GROUP BY or HAVING
    bool compound = false;    // UNION, EXCEPT, INTERSECT
    int fromPos = -1;         // offset of the top-level FROM; -1 when none
    QList<TableRef> tables;   // the tables (not subqueries) of the FROM clause
};

SelectShape scanSelect(const QString& sql);

struct InsertShape {
    bool ok = false;
    TableRef target;       // the table written
    QStringList columns;   // the column list; empty when the statement has none
    int sourcePos = -1;  // offset of the VALUES or SELECT that gives the rows
    bool values = false; // the source is a VALUES list
};

InsertShape scanInsert(const QString& sql);

}  // namespace jet::shape
