/*
 * Turns text into a flat list of tokens in one pass from left to right, choosing the kind of each
 * token by its first characters. Literals are converted to values on the spot, so the parser works
 * with values and not with spelling. The order of the tests matters: numbers come before words
 * because a name may start with digits, and radix numbers before symbols because both start with
 * &. Text that fits no case leaves through fail as a LexFailure. The word tests work on finished
 * tokens.
 */
#include "platform/db/JetLexer.h"

#include "platform/db/JetValue.h"

namespace jet::ast {

namespace {

[[noreturn]] void fail(const QString& detail, int pos) { throw LexFailure{detail, pos}; }

// The blanks outside ASCII are listed here because isWordChar takes every other code unit from
// 0x80 up as part of a name; one left out would glue two names together.
bool isSpace(char16_t u) {
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\f' || u == u'\v' ||
           u == 0x3000 || u == 0x00A0 || u == 0xFEFF;
}

// A $ counts as part of the word, which keeps Left$ one token; parseCall drops it later.
bool isWordChar(char16_t u) {
    if (u >= 0x80) return !isSpace(u);
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           u == u'_' || u == u'$';
}

bool isDigit(char16_t u) { return u >= u'0' && u <= u'9'; }

// The end of a &H (hexadecimal) or &O (octal) number starting at i, or i when there is none:
// the digits must run to the end of the word.
qsizetype radixLiteralEnd(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    if (i + 2 >= n || s[i] != u'&') return i;
    const char16_t r = s[i + 1].unicode();
    const bool hex = r == u'H' || r == u'h';
    if (!hex && r != u'O' && r != u'o') return i;
    qsizetype j = i + 2;
    auto digit = [hex](char16_t u) {
        return hex ? (isDigit(u) || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f')) : (u >= u'0' && u <= u'7');
    };
    while (j < n && digit(s[j].unicode())) ++j;
    // &H1F ends after the F. In &Hello the run stops at the first l, a word character, so i is
    // returned and the & is left to be read as an operator before the name Hello. &O18 fails the
    // same way at the 8.
    if (j == i + 2 || (j < n && isWordChar(s[j].unicode()))) return i;
    return j;
}

const char* const kReserved[] = {
    "SELECT", "FROM", "WHERE", "GROUP", "BY", "HAVING", "ORDER", "UNION", "ALL", "DISTINCT",
    "DISTINCTROW", "TOP", "AS", "ON", "INNER", "LEFT", "RIGHT", "OUTER", "JOIN", "INTO",
    "INSERT", "VALUES", "UPDATE", "SET", "DELETE", "CREATE", "ALTER", "DROP", "TABLE", "INDEX",
    "AND", "OR", "NOT", "XOR", "EQV", "IMP", "MOD", "LIKE", "BETWEEN", "IN", "IS", "NULL",
    "TRUE", "FALSE", "EXISTS", "PARAMETERS", "TRANSFORM", "PIVOT", "PROCEDURE", "CONSTRAINT",
};

// Words that begin statements: a formula naming one is refused outright.
const char* const kStatementWords[] = {
    "SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP", "FROM", "WHERE", "INTO",
    "UNION", "PARAMETERS", "TRANSFORM", "PROCEDURE", "EXEC", "EXECUTE", "SET",
};

}  // namespace

// Brackets take away a word's special meaning: [Select] is a plain name here, while select and
// SELECT match alike.
bool isWord(const Token& t, const char* kw) {
    return t.type == Token::Ident && !t.bracketed && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

bool isReserved(const Token& t) {
    if (t.type != Token::Ident || t.bracketed) return false;
    for (const char* w : kReserved)
        if (isWord(t, w)) return true;
    return false;
}

bool isStatementWord(const Token& t) {
    if (t.type != Token::Ident || t.bracketed) return false;
    for (const char* w : kStatementWords)
        if (isWord(t, w)) return true;
    return false;
}

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> toks;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // The returned pointer serves only to fill in the token just added; the next push may move the
    // vector's storage and leave it dangling.
    auto push = [&](Token::Type type, QString text, qsizetype pos) {
        Token t;
        t.type = type;
        t.text = std::move(text);
        t.pos = int(pos);
        toks.push_back(std::move(t));
        return &toks.back();
    };
    while (i < n) {
        char16_t c = s[i].unicode();
        if (isSpace(c)) {
            ++i;
            continue;
        }
        qsizetype start = i;
        if (c == u'[') {
            qsizetype j = s.indexOf(u']', i + 1);
            if (j < 0) fail(QStringLiteral("']' がありません。"), int(i));
            if (j == i + 1) fail(QStringLiteral("名前が空です。"), int(i));
            push(Token::Ident, s.mid(i + 1, j - i - 1), start)->bracketed = true;
            i = j + 1;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            qsizetype j = i + 1;
            // A doubled quote of the opening kind stands for one: 'It''s' gives It's. The other
            // kind of quote is ordinary text.
            for (;;) {
                if (j >= n) fail(QStringLiteral("文字列が閉じていません。"), int(i));
                if (s[j] == QChar(c)) {
                    if (j + 1 < n && s[j + 1] == QChar(c)) {
                        text.append(QChar(c));
                        j += 2;
                        continue;
                    }
                    break;
                }
                text.append(s[j++]);
            }
            push(Token::String, text, start)->value = text;
            i = j + 1;
        } else if (c == u'#') {
            qsizetype j = s.indexOf(u'#', i + 1);
            if (j < 0) fail(QStringLiteral("日付の '#' が閉じていません。"), int(i));
            auto d = detail::parseDateText(QStringView(s).mid(i + 1, j - i - 1), true);
            if (!d) fail(QStringLiteral("日付 %1 を読めません。").arg(s.mid(i, j - i + 1)), int(i));
            push(Token::Date, s.mid(i, j - i + 1), start)->value = *d;
            // A point starts a number only before a digit and not after a name or a closing
            // parenthesis, where it separates names: .5 is a number, but in T.5 the point is a
            // symbol.
            i = j + 1;
        } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1].unicode()) &&
                                  (toks.empty() || !(toks.back().type == Token::Ident ||
                                                      (toks.back().type == Token::Sym && toks.back().text == u")"))))) {
            // A number, unless letters follow: names may begin with digits (2013給与甲欄税率表).
            qsizetype j = i;
            while (j < n && isDigit(s[j].unicode())) ++j;
            bool real = false;
            // In 2013.Name a letter follows the point, so the point stays out of the number and
            // becomes a symbol. In 1.5, and in 1. before a blank, it belongs to the number.
            if (j < n && s[j] == u'.' && (j == i || (j + 1 < n && isDigit(s[j + 1].unicode())) ||
                                          !(j + 1 < n && isWordChar(s[j + 1].unicode())))) {
                if (j + 1 < n && isDigit(s[j + 1].unicode())) {
                    real = true;
                    ++j;
                    while (j < n && isDigit(s[j].unicode())) ++j;
                } else if (j > i) {
                    real = true;
                    ++j;  // "1." is a number
                }
            }
            // The exponent is taken only when it has digits and no word character comes after
            // them. 1E5 is a number; 1E5X leaves j at the E, and the step below reads it all as a
            // name.
            if (j < n && (s[j] == u'E' || s[j] == u'e')) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                if (k < n && isDigit(s[k].unicode())) {
                    while (k < n && isDigit(s[k].unicode())) ++k;
                    if (!(k < n && isWordChar(s[k].unicode()))) {
                        real = true;
                        j = k;
                    }
                }
            }
            if (!real && j < n && isWordChar(s[j].unicode())) {
                while (j < n && isWordChar(s[j].unicode())) ++j;
                push(Token::Ident, s.mid(i, j - i), start);
                i = j;
                continue;
            }
            // Only a number with a point gets here with letters behind it, such as 1.5kg, since
            // plain digits with letters became a name above.
            if (j < n && isWordChar(s[j].unicode())) fail(QStringLiteral("数値の後に文字があります。"), int(j));
            QString text = s.mid(i, j - i);
            Token* t = push(Token::Number, text, start);
            auto num = detail::parseNumberText(text);
            if (!num) fail(QStringLiteral("数値 %1 を読めません。").arg(text), int(i));
            // Whole numbers beyond the Long range are Doubles in Jet.
            if (num->isInt && (num->i > 2147483647LL || num->i < -2147483648LL)) *num = detail::Num::ofReal(double(num->i));
            t->value = detail::fromNum(*num);
            i = j;
        } else if (qsizetype end = radixLiteralEnd(s, i); end > i) {
            // &H1F and &O17 are numbers as the language writes them (a name after & needs a blank
            // only when it reads as such a number).
            const QString text = s.mid(i, end - i);
            auto num = detail::parseNumberText(text);
            if (!num) fail(QStringLiteral("数値 %1 を読めません。").arg(text), int(i));
            push(Token::Number, text, start)->value = detail::fromNum(*num);
            i = end;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j].unicode())) ++j;
            push(Token::Ident, s.mid(i, j - i), start);
            i = j;
        } else {
            QString op;
            if (i + 1 < n) {
                QString two = s.mid(i, 2);
                if (two == u"<>" || two == u"<=" || two == u">=" || two == u"=<" || two == u"=>" || two == u"><") op = two;
            }
            if (op.isEmpty()) {
                static const QString singles = QStringLiteral("(),.;*+-/\\^&=<>!?");
                if (!singles.contains(QChar(c))) fail(QStringLiteral("使えない文字 '%1' があります。").arg(QChar(c)), int(i));
                op = QString(QChar(c));
            }
            // Reversed spellings are folded into one, so the parser knows a single form of each.
            // Both forms have two characters, which keeps the step by op.size() right.
            if (op == u"=<") op = QStringLiteral("<=");
            if (op == u"=>") op = QStringLiteral(">=");
            if (op == u"><") op = QStringLiteral("<>");
            push(op == u"?" ? Token::Param : Token::Sym, op, start);
            i += op.size();
        }
    }
    // This token means the list is never empty; the parser clamps its lookahead to it.
    Token end;
    end.type = Token::End;
    end.pos = int(n);
    toks.push_back(end);
    return toks;
}

}  // namespace jet::ast
