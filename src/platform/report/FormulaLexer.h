#pragma once
// The tokens of a report formula: numbers, 'texts' and "texts", #dates#, {table.field},
// {@Name}, names and symbols; blanks and // comments between them are skipped.
#include <QString>
#include <QVariant>

namespace report::formula {

struct Token {
    enum class Kind { End, Number, String, DateLit, Field, FormulaRef, Ident, Sym };
    Kind kind = Kind::End;
    QString text;   // name (lower-cased in `lower`), symbol, literal contents; a field's table
    QString lower;  // a field's field name
    QVariant value;
    qsizetype pos = 0;
};

class Lexer {
public:
    explicit Lexer(const QString& text) : s_(text) {}
    // The next token (End at the end of the text); unreadable text throws Fault.
    Token next();

private:
    void skipBlanks();
    static QVariant parseDateLiteral(const QString& body);

    const QString& s_;
    qsizetype i_ = 0;
};

}  // namespace report::formula
