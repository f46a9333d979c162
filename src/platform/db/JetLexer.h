#pragma once
// The tokens of Jet SQL and of Jet expressions: names (bracketed or not), numbers, strings,
// #date# literals, symbols and parameter markers, and the reserved words among the names.
#include <QString>
#include <QVariant>
#include <vector>

namespace jet::ast {

struct Token {
    enum Type { End, Ident, Number, String, Date, Sym, Param };
    Type type = End;
    QString text;
    bool bracketed = false;
    QVariant value;
    int pos = 0;
};

// What the text could not be read as, and where (a character index).
struct LexFailure {
    QString detail;
    int pos = 0;
};

// The tokens of s, closed by an End token at its length; unreadable text throws LexFailure.
std::vector<Token> tokenize(const QString& s);

// Unbracketed name tokens: the given word; any reserved word; a word that begins a statement.
bool isWord(const Token& t, const char* kw);
bool isReserved(const Token& t);
bool isStatementWord(const Token& t);

}  // namespace jet::ast
