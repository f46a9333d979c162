#pragma once
// The report formula language that report files, text formulas and record selections are
// written in: {table.field}, {@Name}, numbers, 'texts' and "texts", dates Date(y,m,d) and
// #yyyy/mm/dd#, arithmetic, & (joining texts), comparisons, and, or, not, in [..],
// If .. Then .. Else .., functions (ToNumber, ToText, Round, ...) and the page values
// (PageNumber, TotalPageCount, PrintDate, PrintTime). Keywords and names ignore case.
// A formula computes a value over the current record; it never reaches a database.
#include "platform/report/ReportError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace report {

// An exact number of a currency or whole-number column, in ten-thousandths: the formulas add,
// subtract and total such numbers without a binary fraction. Every other number is a real.
struct Decimal {
    static constexpr qint64 kScale = 10000;
    qint64 raw = 0;
};
bool isDecimal(const QVariant& v);
Decimal decimalOf(const QVariant& v);  // of a value isDecimal says holds one
QVariant decimalValue(qint64 raw);
// The real nearest the decimal: what reading its text gives.
double realOf(Decimal d);
// A number as a real (a decimal as its nearest real).
double realOf(const QVariant& v);
// The decimal of at most four places whose nearest real d is; none for a real with more places,
// or beyond what a decimal holds.
std::optional<Decimal> decimalOfReal(double d);

enum class Special { PageNumber, TotalPageCount, PrintDate, PrintTime };

struct FieldKey {
    QString table;
    QString field;
    QString text() const { return QLatin1Char('{') + table + QLatin1Char('.') + field + QLatin1Char('}'); }
    bool operator==(const FieldKey& o) const {
        return table.compare(o.table, Qt::CaseInsensitive) == 0 && field.compare(o.field, Qt::CaseInsensitive) == 0;
    }
};

// What a formula reads while it is evaluated.
class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    // The field of the current record. raw keeps a Null as Null (for IsNull); otherwise a Null
    // reads as its column's empty value (0, '' ), as payroll reports expect of empty columns.
    virtual QVariant fieldValue(const FieldKey& key, bool raw) = 0;
    virtual QVariant namedFormula(const QString& name) = 0;
    virtual QVariant special(Special which) = 0;
    // What a bound formula reads by place (Formula::bound); only a context that binds its
    // formulas is asked.
    virtual QVariant fieldAt(int column, bool raw);
    virtual QVariant namedFormulaAt(int index);
};

struct FormulaNode;

class Formula {
public:
    // Parses a formula; what it cannot read throws ReportError (ErrFormula) naming `name`.
    static Formula parse(const QString& text, const QString& name);
    Formula();

    bool isEmpty() const { return !root_; }
    const QString& name() const { return name_; }
    const QString& text() const { return text_; }
    const QList<FieldKey>& fields() const { return fields_; }         // {table.field} read
    const QStringList& formulaNames() const { return formulaNames_; }  // {@Name} read
    bool uses(Special which) const;
    // A constant or a field as it is: nothing computed, so nothing that can fail.
    bool isPlainValue() const;

    // The same formula with its fields and named formulas resolved to places, so that a run
    // reads them without a look-up by name: column(key) and formula(name) give the place, or -1
    // for one still looked up by name.
    Formula bound(const std::function<int(const FieldKey&)>& column, const std::function<int(const QString&)>& formula) const;

    // Evaluates over the context; an error (types, division by zero ...) throws ReportError.
    QVariant evaluate(FormulaContext& context) const;
    // A record selection or condition: true only for a true result; Null counts as false.
    bool isTrue(FormulaContext& context) const;

private:
    std::shared_ptr<const FormulaNode> root_;
    QString name_, text_;
    QList<FieldKey> fields_;
    QStringList formulaNames_;
    unsigned specials_ = 0;
    friend class FormulaParser;
};

// Splits a text formula of the report control, "Name=formula text" (for example
// "Jigyosyo='ハルモ商事'"), at its first "="; false when it has no name.
bool splitTextFormula(const QString& slot, QString* name, QString* text);

// A text as a string literal of the formula language ('…' with any ' doubled).
QString formulaLiteral(const QString& text);

}  // namespace report

Q_DECLARE_METATYPE(report::Decimal)
