/*
 * Splits SQLite text into tokens and walks them once to outline a SELECT or an INSERT, without
 * building a tree. Both scans work on the list from tokenize, where quotes and comments are
 * already resolved and each token carries its parenthesis depth, so a keyword inside a nested
 * query can be told from one of the outer statement. Positions in the results are offsets into the
 * string passed in and fit only that string. A statement that starts with another keyword comes
 * back with ok false and the other fields at their defaults.
 */
#include "platform/db/SqlShape.h"

#include "platform/db/SqliteSupport.h"

#include <QSet>

namespace jet::shape {

namespace {

struct Token {
    enum Kind { Word, Quoted, String, Number, Punct } kind;
    QString text;  // words upper-cased; quoted identifiers unquoted
    int pos;
    int depth;     // parenthesis depth before the token
};

// An opening parenthesis is stored with the depth before it and its closing one with the depth
// after it, so both ends of a group carry the same number. In "f(a)" the tokens f, ( and ) have
// depth 0 and a has depth 1.
QList<Token> tokenize(const QString& s) {
    QList<Token> out;
    int depth = 0;
    const int n = int(s.size());
    int i = 0;
    auto closing = [&](QChar open) -> QChar {
        if (open == u'[') return u']';
        return open;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = closing(c);
            int start = i++;
            QString text;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled quote stands for one quote character inside the text, so 'it''s'
                    // gives it's. Brackets have no such escape and end at the first ].
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out.append({c == u'\'' ? Token::String : Token::Quoted, text, start, depth});
        } else if (c.isLetter() || c == u'_' || c.unicode() > 127) {
            int start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$' || s[i].unicode() > 127) &&
                   !s[i].isSpace())
                ++i;
            out.append({Token::Word, s.mid(start, i - start), start, depth});
        } else if (c.isDigit()) {
            int start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.')) ++i;
            out.append({Token::Number, s.mid(start, i - start), start, depth});
        } else {
            // A surplus ) leaves the depth at 0 instead of driving it negative, where the depth-0
            // tests would miss later keywords.
            if (c == u')') depth = std::max(0, depth - 1);
            out.append({Token::Punct, QString(c), i, depth});
            if (c == u'(') ++depth;
            ++i;
        }
    }
    return out;
}

// Only unquoted words match, so a column written "from" is not taken for the keyword. Case is
// ignored because the tokenizer stores words as written.
bool isWord(const Token& t, const char* w) {
    return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, char c) { return t.kind == Token::Punct && t.text[0] == QLatin1Char(c); }

// In "FROM a LEFT JOIN b" this stops LEFT from being read as the alias of a. Quoting lifts the
// restriction: [Order] is a name.
bool isIdentifier(const Token& t) {
    static const QSet<QString> reserved = {
        QStringLiteral("ON"),     QStringLiteral("USING"),   QStringLiteral("JOIN"),   QStringLiteral("INNER"),
        QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),   QStringLiteral("FULL"),   QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"), QStringLiteral("OUTER"),  QStringLiteral("WHERE"),  QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),  QStringLiteral("HAVING"),  QStringLiteral("LIMIT"),  QStringLiteral("UNION"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("WINDOW"), QStringLiteral("INDEXED"),
        QStringLiteral("NOT"),    QStringLiteral("AS"),      QStringLiteral("SELECT"), QStringLiteral("FROM"),
        QStringLiteral("VALUES"), QStringLiteral("SET"),     QStringLiteral("RETURNING"),
    };
    if (t.kind == Token::Quoted) return true;
    return t.kind == Token::Word && !reserved.contains(t.text.toUpper());
}

bool endsFrom(const Token& t) {
    return t.depth == 0 &&
           (isWord(t, "WHERE") || isWord(t, "GROUP") || isWord(t, "HAVING") || isWord(t, "ORDER") ||
            isWord(t, "LIMIT") || isWord(t, "UNION") || isWord(t, "EXCEPT") || isWord(t, "INTERSECT") ||
            isWord(t, "WINDOW") || isPunct(t, ';'));
}

bool isJoinWord(const Token& t) {
    return isWord(t, "JOIN") || isWord(t, "INNER") || isWord(t, "LEFT") || isWord(t, "RIGHT") ||
           isWord(t, "FULL") || isWord(t, "CROSS") || isWord(t, "NATURAL");
}

// Index after the parenthesis group opened at tokens[i].
int skipGroup(const QList<Token>& toks, int i) {
    // toks[i] must be the opening parenthesis. For an unclosed group the result is size + 1, so
    // callers test the index before using it.
    const int depth = toks[i].depth;
    ++i;
    while (i < toks.size() && !(isPunct(toks[i], ')') && toks[i].depth == depth)) ++i;
    return i + 1;
}

}  // namespace

QString TableRef::qualifier() const {
    // An alias replaces the table name for column references in SQLite, so it is used alone,
    // without the schema.
    if (!alias.isEmpty()) return lite::quoteId(alias);
    if (!schema.isEmpty()) return lite::quoteId(schema) + u'.' + lite::quoteId(name);
    return lite::quoteId(name);
}

SelectShape scanSelect(const QString& sql) {
    SelectShape shape;
    const QList<Token> toks = tokenize(sql);
    if (toks.isEmpty() || !isWord(toks[0], "SELECT")) return shape;
    int i = 1;
    if (i < toks.size() && isWord(toks[i], "DISTINCT")) shape.distinct = true;
    // Only a FROM at depth 0 counts; one in a scalar subquery of the select list lies deeper. For
    // "SELECT a FROM t" fromPos becomes 9.
    while (i < toks.size() && !(toks[i].depth == 0 && isWord(toks[i], "FROM"))) {
        if (toks[i].depth == 0 && (isWord(toks[i], "UNION") || isWord(toks[i], "EXCEPT") ||
                                   isWord(toks[i], "INTERSECT")))
            shape.compound = true;
        ++i;
    }
    // A SELECT without FROM, such as "SELECT 1", is still ok, with fromPos -1 and no tables.
    shape.ok = true;
    if (i >= toks.size()) return shape;
    shape.fromPos = toks[i].pos;
    ++i;
    // True where a table may begin: after FROM, a comma or JOIN. Once a source has been read it
    // turns false, and words such as LEFT or INNER are passed over until the next separator.
    bool expectTable = true;
    while (i < toks.size() && !endsFrom(toks[i])) {
        const Token& t = toks[i];
        if (expectTable) {
            if (isPunct(t, '(')) {
                if (i + 1 < toks.size() && (isWord(toks[i + 1], "SELECT") || isWord(toks[i + 1], "WITH") ||
                                            isWord(toks[i + 1], "VALUES"))) {
                    i = skipGroup(toks, i);  // a subquery: its columns are not written back
                    if (i < toks.size() && isWord(toks[i], "AS")) ++i;
                    if (i < toks.size() && isIdentifier(toks[i])) ++i;
                    expectTable = false;
                } else {
                    ++i;  // a parenthesised join
                }
                continue;
            }
            if (!isIdentifier(t)) {
                ++i;
                continue;
            }
            TableRef ref;
            ref.name = t.text;
            ++i;
            // "main.t" first puts main into name, then moves it to schema.
            if (i + 1 < toks.size() && isPunct(toks[i], '.') && isIdentifier(toks[i + 1])) {
                ref.schema = ref.name;
                ref.name = toks[i + 1].text;
                i += 2;
            }
            if (i < toks.size() && isPunct(toks[i], '(')) {  // a table-valued function
                // The function adds no TableRef; an alias after it is passed over by the last
                // branch below.
                i = skipGroup(toks, i);
                expectTable = false;
                continue;
            }
            if (i < toks.size() && isWord(toks[i], "AS")) ++i;
            if (i < toks.size() && isIdentifier(toks[i])) ref.alias = toks[i++].text;
            shape.tables << ref;
            expectTable = false;
            continue;
        }
        if (isPunct(t, ',') || isWord(t, "JOIN")) {
            expectTable = true;
            ++i;
        } else if (isWord(t, "ON")) {
            // In "(a JOIN b ON a.x = b.x)" ON has depth 1 and the closing parenthesis 0, which
            // ends the condition together with the group.
            const int depth = t.depth;
            ++i;
            while (i < toks.size() && !endsFrom(toks[i])) {
                const Token& u = toks[i];
                if (u.depth < depth || (isPunct(u, ')') && u.depth == depth)) break;
                if (u.depth == depth && (isJoinWord(u) || isPunct(u, ','))) break;
                ++i;
            }
        } else if (isWord(t, "USING") && i + 1 < toks.size() && isPunct(toks[i + 1], '(')) {
            // Skipped as a whole, so the commas between its columns do not announce tables.
            i = skipGroup(toks, i + 1);
        } else {
            ++i;
        }
    }
    for (; i < toks.size(); ++i) {
        if (toks[i].depth != 0) continue;
        if (isWord(toks[i], "GROUP") || isWord(toks[i], "HAVING")) shape.grouped = true;
        if (isWord(toks[i], "UNION") || isWord(toks[i], "EXCEPT") || isWord(toks[i], "INTERSECT"))
            shape.compound = true;
    }
    return shape;
}

InsertShape scanInsert(const QString& sql) {
    InsertShape shape;
    const QList<Token> toks = tokenize(sql);
    if (toks.isEmpty() || !isWord(toks[0], "INSERT")) return shape;
    int i = 1;
    while (i < toks.size() && !isWord(toks[i], "INTO")) ++i;
    // Words before INTO, such as OR REPLACE, have been skipped. Without INTO the index passes the
    // end and the next test returns.
    ++i;
    if (i >= toks.size() || !isIdentifier(toks[i])) return shape;
    shape.target.name = toks[i++].text;
    if (i + 1 < toks.size() && isPunct(toks[i], '.') && isIdentifier(toks[i + 1])) {
        shape.target.schema = shape.target.name;
        shape.target.name = toks[i + 1].text;
        i += 2;
    }
    if (i < toks.size() && isWord(toks[i], "AS") && i + 1 < toks.size()) {
        shape.target.alias = toks[i + 1].text;
        i += 2;
    }
    if (i < toks.size() && isPunct(toks[i], '(')) {
        const int depth = toks[i].depth;
        for (++i; i < toks.size() && !(isPunct(toks[i], ')') && toks[i].depth == depth); ++i)
            if (toks[i].kind == Token::Quoted || toks[i].kind == Token::Word) shape.columns << toks[i].text;
        ++i;
    }
    for (; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.depth != 0) continue;
        if (isWord(t, "VALUES") || isWord(t, "SELECT") || isWord(t, "WITH")) {
            // ok turns true only here, once the row source is found. In "INSERT INTO t (a) VALUES
            // (1)" sourcePos is 18.
            shape.ok = true;
            shape.sourcePos = t.pos;
            shape.values = isWord(t, "VALUES");
            return shape;
        }
        // Returning here keeps the VALUES after DEFAULT from being taken for a row list; the
        // target stays filled in and ok stays false.
        if (isWord(t, "DEFAULT")) return shape;  // INSERT ... DEFAULT VALUES
    }
    return shape;
}

}  // namespace jet::shape
