// The parser of Jet SQL statements and Jet expressions over the lexer's tokens.
#include "platform/db/JetParser.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/JetLexer.h"
#include "platform/db/JetValue.h"

#include <algorithm>

namespace jet::ast {

namespace {

// Recursive descent over the token list: a parse method starts with the cursor p_ on the first
// token of its construct and leaves it just behind the last. The statement methods fill a
// Statement and call expr() for conditions and values; expr() works down from the loosest operator
// to single values. Nothing is undone on failure, since a throw ends the use of the object. A
// parser serves one text once: the cursor is not reset, and parameter numbers are handed out while
// reading.
class Parser {
public:
    Parser(const QString& src, bool formula, bool expression)
        : src_(src), formula_(formula), expression_(expression) {
        // The lexer's failure is turned into the same JetError as a parse failure. toks_ is still
        // empty then, so a position must be passed: without one, fail would call peek, which needs
        // at least one token.
        try {
            toks_ = tokenize(src_);
        } catch (const LexFailure& f) {
            fail(f.detail, f.pos);
        }
    }

    Statement statement();
    ExprPtr wholeExpression();

private:
    // ---- errors
    [[noreturn]] void fail(const QString& detail, int pos = -1) const {
        // Without a position the current token is blamed. Positions count from 0 and are shown
        // from 1. The wording depends on the mode, and also on exprNest_: a mistake inside an
        // expression of a statement is reported as an expression error with the first 200
        // characters of the text, one outside as a statement error.
        if (pos < 0) pos = peek().pos;
        QString where = QStringLiteral("（%1 文字目付近）").arg(pos + 1);
        if (formula_) throw JetError(ErrSyntax, QStringLiteral("式の構文が正しくありません: ") + detail + where);
        if (expression_ || exprNest_ > 0)
            throw JetError(ErrSyntax, QStringLiteral("クエリ式 '%1' の構文エラーです: ").arg(src_.left(200)) + detail + where);
        throw JetError(ErrSqlSyntax, QStringLiteral("SQL ステートメントの構文エラーです: ") + detail + where);
    }
    [[noreturn]] void refuse(const QString& reason) const { throw JetError(ErrSyntax, reason); }

    // ---- tokens
    const Token& peek(int k = 0) const {
        size_t i = std::min(p_ + size_t(k), toks_.size() - 1);
        return toks_[i];
    }
    const Token& next() {
        const Token& t = toks_[p_];
        // The cursor stops on the End token. References handed out stay valid after moving on,
        // because toks_ doesn't change once the constructor is done; several methods hold one
        // across next().
        if (p_ + 1 < toks_.size()) ++p_;
        return t;
    }
    bool atSym(const char* s, int k = 0) const {
        const Token& t = peek(k);
        return t.type == Token::Sym && t.text == QLatin1String(s);
    }
    bool acceptSym(const char* s) {
        if (!atSym(s)) return false;
        next();
        return true;
    }
    void expectSym(const char* s) {
        if (!acceptSym(s)) fail(QStringLiteral("'%1' がありません。").arg(QLatin1String(s)));
    }
    bool atWord(const char* kw, int k = 0) const { return isWord(peek(k), kw); }
    bool acceptWord(const char* kw) {
        if (!atWord(kw)) return false;
        next();
        return true;
    }
    void expectWord(const char* kw) {
        if (!acceptWord(kw)) fail(QStringLiteral("%1 がありません。").arg(QLatin1String(kw)));
    }
    QString expectName() {
        const Token& t = peek();
        // A reserved word passes only in brackets, so a name missing before WHERE is noticed and
        // WHERE isn't taken for it.
        if (t.type != Token::Ident || isReserved(t)) fail(QStringLiteral("名前がありません。"));
        return next().text;
    }
    QStringList qualifiedName() {
        QStringList parts{expectName()};
        while (atSym(".") || atSym("!")) {
            if (peek(1).type != Token::Ident) break;
            next();
            parts << expectName();
        }
        return parts;
    }
    QString expectString() {
        if (peek().type != Token::String) fail(QStringLiteral("文字列がありません。"));
        return next().text;
    }

    // ---- recursion bound
    struct Nest {
        Parser& p;
        // Held by methods that recurse, so deep nesting ends in an error and not in a stack
        // overflow. It bounds the open calls; finish bounds the tree, which a long 1+1+1 deepens
        // in a loop without any nesting.
        explicit Nest(Parser& parser) : p(parser) {
            if (++p.nest_ > kMaxDepth) p.fail(QStringLiteral("式の入れ子が深すぎます。"));
        }
        ~Nest() { --p.nest_; }
    };

    // ---- expressions
    ExprPtr make(Expr::Kind k) {
        auto e = std::make_unique<Expr>();
        e->kind = k;
        return e;
    }
    // Nz(x) without a second argument gives Empty, which reads as 0 in arithmetic and as ""
    // beside text: settled here from the operator or function that takes it.
    static void settleNz(Expr& e) {
        // These four may hand an argument on as their result, so they can't tell whether text or a
        // number is wanted; a one-argument Nz inside them is left as it is.
        if (e.kind == Expr::Kind::Call && (e.name == u"IIF" || e.name == u"SWITCH" || e.name == u"CHOOSE" || e.name == u"NZ"))
            return;
        static const char* const textFunctions[] = {"LEN", "LEFT", "RIGHT", "MID", "INSTR", "LTRIM", "RTRIM",
                                                    "TRIM", "UCASE", "LCASE", "FORMAT", "STRCONV", "CSTR",
                                                    "ASC", "ASCW", "STRING"};
        // The parent decides: Nz(x) & "a" and Len(Nz(x)) get "" as the second argument, Nz(x) + 1
        // gets 0. Function names are compared in the form parseCall stores, upper case without a
        // trailing $.
        bool text = (e.kind == Expr::Kind::Binary && e.op == Op::Concat) || e.kind == Expr::Kind::Like;
        if (e.kind == Expr::Kind::Call)
            for (const char* f : textFunctions)
                if (e.name == QLatin1String(f)) text = true;
        for (auto& a : e.args) {
            if (a->kind == Expr::Kind::Call && a->name == u"NZ" && a->args.size() == 1) {
                auto d = std::make_unique<Expr>();
                d->value = text ? QVariant(QString()) : QVariant(qint64(0));
                a->args.push_back(std::move(d));
            }
        }
    }
    // A node with operands must pass through here after its args are filled, because both the Nz
    // settling and the depth read them. Depth is one more than that of the deepest operand; a
    // sub-select isn't in args and doesn't count.
    ExprPtr finish(ExprPtr e) {
        settleNz(*e);
        int d = 0;
        for (auto& a : e->args) d = std::max(d, a->depth);
        e->depth = d + 1;
        if (e->depth > kMaxDepth) fail(QStringLiteral("式が複雑すぎます。"));
        return e;
    }
    ExprPtr binary(Op op, ExprPtr a, ExprPtr b) {
        auto e = make(Expr::Kind::Binary);
        e->op = op;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return finish(std::move(e));
    }
    ExprPtr expr() {
        Nest n(*this);
        ++exprNest_;
        ExprPtr e = parseLevel(0);
        --exprNest_;
        return e;
    }
    // Binary operators from the loosest: Imp, Eqv, Xor, Or, And, (Not, comparisons), &, + -, Mod, \, * /.
    struct Level {
        const char* first;
        Op firstOp;
        const char* second;  // nullptr: one operator only
        Op secondOp;
        bool words;
    };
    // The index of the & entry, that is, the number of logical operators before it. Not and the
    // comparisons sit between AND and &, and parseOperand goes through them at this border; a new
    // logical operator in the table must raise this number.
    static constexpr int kLogicalLevels = 5;
    static constexpr Level kLevels[] = {
        {"IMP", Op::Imp, nullptr, Op::Imp, true},   {"EQV", Op::Eqv, nullptr, Op::Eqv, true},
        {"XOR", Op::Xor, nullptr, Op::Xor, true},   {"OR", Op::Or, nullptr, Op::Or, true},
        {"AND", Op::And, nullptr, Op::And, true},   {"&", Op::Concat, nullptr, Op::Concat, false},
        {"+", Op::Add, "-", Op::Sub, false},        {"MOD", Op::Mod, nullptr, Op::Mod, true},
        {"\\", Op::IntDiv, nullptr, Op::IntDiv, false}, {"*", Op::Mul, "/", Op::Div, false},
    };
    ExprPtr parseOperand(int level) {
        if (level + 1 == kLogicalLevels) return parseNot();
        if (level + 1 == int(std::size(kLevels))) return parseUnary();
        return parseLevel(level + 1);
    }
    ExprPtr parseLevel(int level) {
        const Level& l = kLevels[level];
        ExprPtr e = parseOperand(level);
        for (;;) {
            auto accept = [&](const char* t) { return t && (l.words ? acceptWord(t) : acceptSym(t)); };
            // Folding into e groups the operators of a level to the left: 10-3-2 becomes (10-3)-2.
            // Parsing the right side doesn't touch e, so the order in which the arguments are
            // evaluated doesn't matter.
            if (accept(l.first)) e = binary(l.firstOp, std::move(e), parseOperand(level));
            else if (accept(l.second)) e = binary(l.secondOp, std::move(e), parseOperand(level));
            else return e;
        }
    }
    ExprPtr parseNot() {
        // NOT stands above the comparisons, so NOT a = b negates a = b as a whole. The method
        // calls itself to allow NOT NOT a.
        if (acceptWord("NOT")) {
            Nest n(*this);
            auto e = make(Expr::Kind::Not);
            e->args.push_back(parseNot());
            return finish(std::move(e));
        }
        return parseCompare();
    }
    ExprPtr parseCompare();
    ExprPtr parseConcat() { return parseLevel(kLogicalLevels); }
    ExprPtr negate(ExprPtr operand) {
        // A sign before a plain number is worked into the literal, so -5 is one Literal without a
        // Neg node. A date literal is excluded even if its value is of a numeric kind, and text
        // gets a Neg node.
        if (operand->kind == Expr::Kind::Literal && !operand->dateLiteral) {
            detail::Kind k = detail::kindOf(operand->value);
            if (k == detail::Kind::Int || k == detail::Kind::Double) {
                operand->value = detail::negate(operand->value);
                return operand;
            }
        }
        auto e = make(Expr::Kind::Neg);
        e->args.push_back(std::move(operand));
        return finish(std::move(e));
    }
    ExprPtr parseUnary() {
        Nest n(*this);
        // The sign takes in the whole power behind it: -2^2 is -(2^2), that is -4.
        if (acceptSym("-")) return negate(parseUnary());
        if (acceptSym("+")) return parseUnary();
        return parsePower();
    }
    // Signs are allowed right after ^, as in 2^-1, but a further ^ isn't read here. The loop in
    // parsePower takes it, so 2^3^2 is (2^3)^2, or 64.
    ExprPtr parseExponent() {
        Nest n(*this);
        if (acceptSym("-")) return negate(parseExponent());
        if (acceptSym("+")) return parseExponent();
        return parsePrimary();
    }
    ExprPtr parsePower() {
        ExprPtr e = parsePrimary();
        while (acceptSym("^")) e = binary(Op::Pow, std::move(e), parseExponent());
        return e;
    }
    ExprPtr parsePrimary();
    ExprPtr parseCall(const QString& name, int pos);

    // ---- statements
    std::shared_ptr<Select> parseSelect();
    std::shared_ptr<Select> parseSelectCore();
    void parseSelectItems(Select& s);
    TableRefPtr parseFromItem();
    TableRefPtr parseTablePrimary();
    void parseIn(QString& path, QString& connect, bool& hasIn);
    void parseFromList(std::vector<TableRefPtr>& out) {
        out.push_back(parseFromItem());
        while (acceptSym(",")) out.push_back(parseFromItem());
    }
    // An alias without AS must not be a reserved word, or the WHERE or ON after a table would be
    // swallowed. An empty result means there is no alias, and nothing was consumed.
    QString parseAlias() {
        if (acceptWord("AS")) {
            if (peek().type == Token::String) return next().text;
            return expectName();
        }
        const Token& t = peek();
        if (t.type == Token::Ident && !isReserved(t)) return next().text;
        return QString();
    }
    void parseParameters(Statement& st);
    void parseInsert(Statement& st);
    void parseUpdate(Statement& st);
    void parseDelete(Statement& st);
    void parseCreate(Statement& st);
    void parseAlter(Statement& st);
    void parseDrop(Statement& st);
    FieldDef parseColumnDef(TableDef* table);
    void parseType(FieldDef& f);
    QStringList parseColumnList(bool allowOrder);
    void endOfStatement() {
        // One closing semicolon is allowed; whatever follows it, even a second statement, is an
        // error.
        acceptSym(";");
        if (peek().type != Token::End) {
            if (formula_ || expression_) fail(QStringLiteral("式の後に余分な文字があります。"));
            throw JetError(3142, QStringLiteral("SQL ステートメントの後に文字が見つかりました。"));
        }
    }

    QString src_;
    bool formula_;
    bool expression_;
    std::vector<Token> toks_;
    size_t p_ = 0;
    int nest_ = 0;
    int exprNest_ = 0;
    QStringList params_;      // PARAMETERS clause
    QStringList implicit_;    // names the caller says are parameters
    QStringList paramNames_;  // per marker index; "" for '?'
public:
    // Must be called before statement(), because names are matched against this list while
    // parsing.
    void setImplicitParameters(const QStringList& names) { implicit_ = names; }
};

ExprPtr Parser::parseCompare() {
    // Operands are read at the & level, so comparisons bind looser than arithmetic and &. The loop
    // groups to the left: a = b = c compares the result of a = b with c.
    ExprPtr e = parseConcat();
    for (;;) {
        const Token& t = peek();
        if (t.type == Token::Sym) {
            Op op;
            if (t.text == u"=") op = Op::Eq;
            else if (t.text == u"<>") op = Op::Ne;
            else if (t.text == u"<") op = Op::Lt;
            else if (t.text == u"<=") op = Op::Le;
            else if (t.text == u">") op = Op::Gt;
            else if (t.text == u">=") op = Op::Ge;
            else return e;
            next();
            e = binary(op, std::move(e), parseConcat());
            continue;
        }
        bool negated = false;
        // Both words are checked before NOT is consumed. The flag then goes into the node, so a
        // NOT LIKE b is one negated Like and not a Like inside a Not.
        if (atWord("NOT") && (atWord("LIKE", 1) || atWord("BETWEEN", 1) || atWord("IN", 1))) {
            next();
            negated = true;
        }
        if (acceptWord("IS")) {
            auto n = make(Expr::Kind::IsNull);
            n->negated = acceptWord("NOT");
            expectWord("NULL");
            n->args.push_back(std::move(e));
            e = finish(std::move(n));
        } else if (acceptWord("LIKE")) {
            auto n = make(Expr::Kind::Like);
            n->negated = negated;
            n->args.push_back(std::move(e));
            n->args.push_back(parseConcat());
            e = finish(std::move(n));
        } else if (acceptWord("BETWEEN")) {
            auto n = make(Expr::Kind::Between);
            n->negated = negated;
            n->args.push_back(std::move(e));
            // The bounds are read at the & level and not with expr(), which would take the AND
            // between them as the logical operator. args holds the value, the lower and the upper
            // bound, in that order.
            n->args.push_back(parseConcat());
            expectWord("AND");
            n->args.push_back(parseConcat());
            e = finish(std::move(n));
        } else if (acceptWord("IN")) {
            expectSym("(");
            // args[0] is the tested value in both forms. The list may hold full expressions, as
            // commas and the parenthesis mark their ends; an empty list fails in expr().
            if (atWord("SELECT")) {
                if (formula_) refuse(QStringLiteral("サブクエリは計算式に使えません。"));
                auto n = make(Expr::Kind::InSelect);
                n->negated = negated;
                n->args.push_back(std::move(e));
                n->sub = parseSelect();
                expectSym(")");
                e = finish(std::move(n));
            } else {
                auto n = make(Expr::Kind::InList);
                n->negated = negated;
                n->args.push_back(std::move(e));
                n->args.push_back(expr());
                while (acceptSym(",")) n->args.push_back(expr());
                expectSym(")");
                e = finish(std::move(n));
            }
        } else {
            if (negated) fail(QStringLiteral("NOT の後が正しくありません。"));
            return e;
        }
    }
}

ExprPtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.type) {
    case Token::Number:
    case Token::String: {
        auto e = make(Expr::Kind::Literal);
        e->value = next().value;
        return e;
    }
    case Token::Date: {
        auto e = make(Expr::Kind::Literal);
        e->value = next().value;
        e->dateLiteral = true;
        return e;
    }
    case Token::Param: {
        if (formula_) refuse(QStringLiteral("パラメータ '?' は計算式に使えません。"));
        next();
        auto e = make(Expr::Kind::Param);
        // Each ? gets a place of its own. The empty name pushed here keeps that place taken, so a
        // new named parameter found later gets the next number.
        e->index = int(paramNames_.size());
        paramNames_ << QString();
        return e;
    }
    case Token::Sym:
        if (t.text == u"(") {
            next();
            if (atWord("SELECT")) {
                if (formula_) refuse(QStringLiteral("サブクエリは計算式に使えません。"));
                auto e = make(Expr::Kind::Subquery);
                e->sub = parseSelect();
                expectSym(")");
                return e;
            }
            ExprPtr e = expr();
            expectSym(")");
            return e;
        }
        if (t.text == u";" && formula_) refuse(QStringLiteral("計算式に ';' は使えません。"));
        if (t.text == u"*" && formula_) fail(QStringLiteral("'*' の前に値がありません。"));
        fail(QStringLiteral("'%1' の前に値がありません。").arg(t.text));
    case Token::End:
        fail(QStringLiteral("式が途中で終わっています。"));
    case Token::Ident:
        break;
    }
    // Tested before the reserved words, so a formula that names SELECT gets this message and not
    // the general one about reserved words. In brackets the word is an ordinary name.
    if (formula_ && isStatementWord(t))
        refuse(QStringLiteral("'%1' は計算式に使えない語です。").arg(t.text));
    if (!t.bracketed) {
        if (isWord(t, "TRUE") || isWord(t, "FALSE")) {
            auto e = make(Expr::Kind::Literal);
            e->value = QVariant(qint64(isWord(next(), "TRUE") ? -1 : 0));
            return e;
        }
        if (isWord(t, "NULL")) {
            next();
            return make(Expr::Kind::Literal);
        }
        if (isWord(t, "EXISTS")) {
            if (formula_) refuse(QStringLiteral("サブクエリは計算式に使えません。"));
            next();
            expectSym("(");
            if (!atWord("SELECT")) fail(QStringLiteral("EXISTS の後に SELECT がありません。"));
            auto e = make(Expr::Kind::Exists);
            e->sub = parseSelect();
            expectSym(")");
            return e;
        }
        // Left and Right are join words and functions alike.
        bool leftRight = (isWord(t, "LEFT") || isWord(t, "RIGHT")) && atSym("(", 1);
        if (isReserved(t) && !leftRight) fail(QStringLiteral("予約語 '%1' の使い方が正しくありません。").arg(t.text));
        // Only an unbracketed name directly before ( is a call. The position is kept because
        // parseCall learns of a wrong argument count when the cursor is already beyond the
        // arguments.
        if (atSym("(", 1)) {
            int pos = t.pos;
            QString name = next().text;
            return parseCall(name, pos);
        }
    }
    auto e = make(Expr::Kind::Name);
    e->parts << next().text;
    // After a separator any name token will do, even an unbracketed reserved word, so T.Order
    // works here, unlike in qualifiedName. T.* becomes a Star node that keeps T in parts.
    while (atSym(".") || atSym("!")) {
        next();
        if (atSym("*")) {
            if (formula_) fail(QStringLiteral("'*' は計算式に使えません。"));
            next();
            e->kind = Expr::Kind::Star;
            return e;
        }
        const Token& part = peek();
        if (part.type != Token::Ident) fail(QStringLiteral("'.' の後に名前がありません。"));
        e->parts << next().text;
    }
    // Only a name of one part, bracketed or not, can be a parameter, and it then wins over a
    // column of the same name; T.p stays a name. Repeated uses share one number: with p as an
    // implicit parameter, p + ? + p gives 0, 1, 0.
    if (e->parts.size() == 1 && (params_.contains(e->parts[0], Qt::CaseInsensitive) ||
                                 implicit_.contains(e->parts[0], Qt::CaseInsensitive))) {
        // A declared parameter keeps its place; another takes the next one where it first appears.
        auto p = make(Expr::Kind::Param);
        p->name = e->parts[0];
        qsizetype i = 0;
        while (i < paramNames_.size() && paramNames_[i].compare(p->name, Qt::CaseInsensitive) != 0) ++i;
        if (i == paramNames_.size()) paramNames_ << p->name;
        p->index = int(i);
        return p;
    }
    return e;
}

// Left$ and left both end up as LEFT. Aggregates get no function index. An unknown name, or an
// aggregate in a formula, is refused before its arguments are read, so that error comes ahead of
// mistakes in the arguments.
ExprPtr Parser::parseCall(const QString& rawName, int pos) {
    QString name = rawName.toUpper();
    if (name.endsWith(u'$')) name.chop(1);
    auto e = make(Expr::Kind::Call);
    e->name = name;
    bool aggregate = fn::isAggregate(name);
    if (!aggregate) e->function = fn::indexOf(name);
    if ((aggregate && formula_) || (!aggregate && e->function < 0)) {
        QString text = QStringLiteral("式に未定義関数 '%1' があります。").arg(rawName);
        throw JetError(detail::ErrUndefinedFunction, text);
    }
    expectSym("(");
    if (!acceptSym(")")) {
        for (;;) {
            if (aggregate && atSym("*")) {
                next();
                e->args.push_back(make(Expr::Kind::Star));
            } else {
                e->args.push_back(expr());
            }
            if (acceptSym(")")) break;
            expectSym(",");
        }
    }
    int n = int(e->args.size());
    // Aggregates take exactly one argument, which may be a star. For the others a negative maxArgs
    // lifts the upper limit, so only minArgs is checked.
    if (aggregate) {
        if (n != 1) fail(QStringLiteral("関数 '%1' の引数の数が正しくありません。").arg(rawName), pos);
    } else {
        const fn::Function& f = fn::at(e->function);
        if (n < f.minArgs || (f.maxArgs >= 0 && n > f.maxArgs))
            fail(QStringLiteral("関数 '%1' の引数の数が正しくありません。").arg(rawName), pos);
    }
    return finish(std::move(e));
}

// ---- SELECT

std::shared_ptr<Select> Parser::parseSelect() {
    // The members of a union form a chain through unionNext. unionAll sits on the member before
    // the join: in A UNION ALL B UNION C it is true on A and false on B. Members are read with
    // parseSelectCore, so the last one doesn't take a closing ORDER BY; that is stored on the
    // first Select, the one returned.
    Nest n(*this);
    std::shared_ptr<Select> first = parseSelectCore();
    Select* last = first.get();
    while (acceptWord("UNION")) {
        bool all = acceptWord("ALL");
        bool paren = acceptSym("(");
        if (!atWord("SELECT")) fail(QStringLiteral("UNION の後に SELECT がありません。"));
        last->unionAll = all;
        last->unionNext = parseSelectCore();
        if (paren) expectSym(")");
        last = last->unionNext.get();
    }
    if (acceptWord("ORDER")) {
        expectWord("BY");
        do {
            OrderItem item;
            item.expr = expr();
            if (acceptWord("DESC")) item.desc = true;
            else acceptWord("ASC");
            first->orderBy.push_back(std::move(item));
        } while (acceptSym(","));
    }
    return first;
}

void Parser::parseSelectItems(Select& s) {
    do {
        SelectItem item;
        // A bare * is caught here because expr() would reject it; T.* comes back from expr() as a
        // Star. Without AS, a following word isn't taken as an alias.
        if (acceptSym("*")) {
            item.expr = make(Expr::Kind::Star);
        } else {
            item.expr = expr();
            if (acceptWord("AS")) {
                if (peek().type == Token::String) item.alias = next().text;
                else item.alias = expectName();
            }
        }
        s.items.push_back(std::move(item));
    } while (acceptSym(","));
}

std::shared_ptr<Select> Parser::parseSelectCore() {
    expectWord("SELECT");
    auto s = std::make_shared<Select>();
    for (;;) {
        if (acceptWord("ALL")) continue;
        if (acceptWord("DISTINCT")) { s->distinct = true; continue; }
        if (acceptWord("DISTINCTROW")) { s->distinctRow = true; continue; }
        if (atWord("TOP")) {
            next();
            const Token& t = peek();
            // The lexer makes whole numbers beyond the Long range Doubles, so TOP 3000000000 is
            // refused here along with TOP 1.5 and TOP 0.
            if (t.type != Token::Number || detail::kindOf(t.value) != detail::Kind::Int || t.value.toLongLong() < 1)
                fail(QStringLiteral("TOP の後に正の整数がありません。"));
            s->top = next().value.toLongLong();
            // PERCENT isn't reserved, so right behind TOP n it is read as the keyword; a column of
            // that name must be in brackets there.
            if (acceptWord("PERCENT")) s->topPercent = true;
            continue;
        }
        break;
    }
    parseSelectItems(*s);
    if (acceptWord("INTO")) {
        s->into = qualifiedName();
        QString connect;
        parseIn(s->intoPath, connect, s->intoHasIn);
    }
    if (acceptWord("FROM")) parseFromList(s->from);
    // The clauses are tested once, in this order. One out of place isn't noticed here but stays
    // unread, and a later check fails on it. HAVING is accepted without GROUP BY.
    if (acceptWord("WHERE")) s->where = expr();
    if (atWord("GROUP")) {
        next();
        expectWord("BY");
        do s->groupBy.push_back(expr());
        while (acceptSym(","));
    }
    if (acceptWord("HAVING")) s->having = expr();
    return s;
}

// Without IN the three outputs keep their values; hasIn tells an IN with an empty path from no IN
// at all. A bracketed name counts as connect text only with a ; in it. Otherwise it is left for
// the alias, as in T IN 'x' [t].
void Parser::parseIn(QString& path, QString& connect, bool& hasIn) {
    if (!atWord("IN")) return;
    next();
    hasIn = true;
    path = expectString();
    if (peek().type == Token::String) connect = next().text;  // IN '<folder>' 'Text;HDR=YES'
    else if (peek().type == Token::Ident && peek().bracketed && peek().text.contains(u';'))
        connect = next().text;  // IN '' [Text;DATABASE=<folder>] or IN '' [;DATABASE=<path>]
}

TableRefPtr Parser::parseTablePrimary() {
    Nest n(*this);
    auto ref = std::make_unique<TableRef>();
    // A parenthesis holds either a subquery or a whole join tree. In the second case ref is
    // dropped and the inner tree returned, so extra parentheses add no node.
    if (acceptSym("(")) {
        if (atWord("SELECT")) {
            ref->kind = TableRef::Kind::Subquery;
            ref->sub = parseSelect();
            expectSym(")");
            ref->alias = parseAlias();
            return ref;
        }
        TableRefPtr inner = parseFromItem();
        expectSym(")");
        // A join takes no alias of its own. A table inside parentheses may get one behind them, as
        // in (T) AS a, unless it has one already.
        if (inner->kind != TableRef::Kind::Join) {
            if (inner->alias.isEmpty()) inner->alias = parseAlias();
        }
        return inner;
    }
    const Token& t = peek();
    if (t.type != Token::Ident || isReserved(t)) fail(QStringLiteral("テーブル名がありません。"));
    ref->name = qualifiedName();
    parseIn(ref->inPath, ref->inConnect, ref->hasIn);
    ref->alias = parseAlias();
    return ref;
}

TableRefPtr Parser::parseFromItem() {
    Nest n(*this);
    TableRefPtr left = parseTablePrimary();
    // Joins nest to the left: in A JOIN B ON x JOIN C ON y, the join of A and B is the left side
    // of the second. The right side is a single table or a parenthesis. A bare JOIN means Inner
    // and is only looked at, since expectWord below consumes it.
    for (;;) {
        TableRef::JoinType type;
        if (acceptWord("INNER")) type = TableRef::JoinType::Inner;
        else if (acceptWord("LEFT")) type = TableRef::JoinType::Left;
        else if (acceptWord("RIGHT")) type = TableRef::JoinType::Right;
        else if (atWord("JOIN")) type = TableRef::JoinType::Inner;
        else return left;
        acceptWord("OUTER");
        expectWord("JOIN");
        auto j = std::make_unique<TableRef>();
        j->kind = TableRef::Kind::Join;
        j->joinType = type;
        j->left = std::move(left);
        j->right = parseTablePrimary();
        expectWord("ON");
        j->on = expr();
        left = std::move(j);
    }
}

// ---- other statements

void Parser::parseParameters(Statement& st) {
    do {
        QString name = expectName();
        // the type: a word with an optional size, all of which binding ignores
        if (peek().type == Token::Ident && !atSym(",")) {
            next();
            if (acceptSym("(")) {
                while (!atSym(")") && peek().type != Token::End) next();
                expectSym(")");
            }
        }
        st.parameterNames << name;
    } while (acceptSym(","));
    expectSym(";");
    // Two copies with different jobs: params_ is what parsePrimary checks names against,
    // paramNames_ fixes the numbers. After PARAMETERS a Long, b Text; the name b is number 1 even
    // if the statement uses only b, and a later ? gets 2.
    params_ = st.parameterNames;
    paramNames_ = st.parameterNames;
}

void Parser::parseInsert(Statement& st) {
    expectWord("INTO");
    st.target = qualifiedName();
    QString connect;
    parseIn(st.targetPath, connect, st.targetHasIn);
    if (acceptSym("(")) {
        // Only the last part is kept, so T.Code and Code name the same column.
        do st.columns << qualifiedName().last();
        while (acceptSym(","));
        expectSym(")");
    }
    if (acceptWord("VALUES")) {
        expectSym("(");
        std::vector<ExprPtr> row;
        do row.push_back(expr());
        while (acceptSym(","));
        expectSym(")");
        // Checked only when columns are listed; without a list, or with a SELECT, the numbers
        // aren't compared here.
        if (!st.columns.isEmpty() && qsizetype(row.size()) != st.columns.size())
            fail(QStringLiteral("列の数と値の数が一致しません。"));
        st.values.push_back(std::move(row));
    } else if (atWord("SELECT") || atSym("(")) {
        bool paren = acceptSym("(");
        st.select = parseSelect();
        if (paren) expectSym(")");
    } else {
        fail(QStringLiteral("VALUES または SELECT がありません。"));
    }
}

void Parser::parseUpdate(Statement& st) {
    acceptWord("DISTINCTROW");
    parseFromList(st.from);
    expectWord("SET");
    do {
        Assignment a;
        a.column = qualifiedName();
        // The first = belongs to the assignment, a second one is a comparison: SET a = b = c gives
        // a the result of b = c.
        expectSym("=");
        a.value = expr();
        st.assignments.push_back(std::move(a));
    } while (acceptSym(","));
    if (acceptWord("WHERE")) st.where = expr();
}

void Parser::parseDelete(Statement& st) {
    acceptWord("DISTINCTROW");
    if (!atWord("FROM")) {
        do {
            // In a do loop, continue goes to the comma test and not to the top, so further items
            // may follow the star.
            if (acceptSym("*")) continue;
            QStringList name{expectName()};
            while (acceptSym(".")) {
                if (acceptSym("*")) break;
                name << expectName();
            }
            // Of several names only the first is kept as the target, without its star: DELETE T.*
            // gives T.
            if (st.deleteTarget.isEmpty()) st.deleteTarget = name;
        } while (acceptSym(","));
    }
    expectWord("FROM");
    parseFromList(st.from);
    if (acceptWord("WHERE")) st.where = expr();
}

void Parser::parseType(FieldDef& f) {
    const Token& t = peek();
    if (t.type != Token::Ident) fail(QStringLiteral("型名がありません。"));
    QString w = next().text.toUpper();
    struct Map { const char* name; FieldType type; bool counter; };
    // INTEGER and INT map to Long; FieldType::Integer is reached through SHORT, SMALLINT or
    // INTEGER2. NUMERIC and DECIMAL become Double.
    static const Map map[] = {
        {"LONG", FieldType::Long, false}, {"INTEGER", FieldType::Long, false}, {"INT", FieldType::Long, false},
        {"INTEGER4", FieldType::Long, false}, {"LONGINTEGER", FieldType::Long, false},
        {"SHORT", FieldType::Integer, false}, {"SMALLINT", FieldType::Integer, false},
        {"INTEGER2", FieldType::Integer, false},
        {"BYTE", FieldType::Byte, false}, {"TINYINT", FieldType::Byte, false}, {"INTEGER1", FieldType::Byte, false},
        {"DOUBLE", FieldType::Double, false}, {"FLOAT", FieldType::Double, false}, {"FLOAT8", FieldType::Double, false},
        {"NUMBER", FieldType::Double, false}, {"NUMERIC", FieldType::Double, false}, {"DECIMAL", FieldType::Double, false},
        {"IEEEDOUBLE", FieldType::Double, false},
        {"SINGLE", FieldType::Single, false}, {"REAL", FieldType::Single, false}, {"FLOAT4", FieldType::Single, false},
        {"IEEESINGLE", FieldType::Single, false},
        {"CURRENCY", FieldType::Currency, false}, {"MONEY", FieldType::Currency, false},
        {"YESNO", FieldType::Boolean, false}, {"BIT", FieldType::Boolean, false}, {"LOGICAL", FieldType::Boolean, false},
        {"LOGICAL1", FieldType::Boolean, false}, {"BOOLEAN", FieldType::Boolean, false},
        {"DATETIME", FieldType::Date, false}, {"DATE", FieldType::Date, false}, {"TIME", FieldType::Date, false},
        {"TIMESTAMP", FieldType::Date, false},
        {"TEXT", FieldType::Text, false}, {"VARCHAR", FieldType::Text, false}, {"CHAR", FieldType::Text, false},
        {"CHARACTER", FieldType::Text, false}, {"STRING", FieldType::Text, false}, {"NVARCHAR", FieldType::Text, false},
        {"NCHAR", FieldType::Text, false}, {"ALPHANUMERIC", FieldType::Text, false}, {"VARCHAR2", FieldType::Text, false},
        {"MEMO", FieldType::Memo, false}, {"LONGTEXT", FieldType::Memo, false}, {"LONGCHAR", FieldType::Memo, false},
        {"NOTE", FieldType::Memo, false}, {"NTEXT", FieldType::Memo, false},
        {"COUNTER", FieldType::Long, true}, {"AUTOINCREMENT", FieldType::Long, true}, {"IDENTITY", FieldType::Long, true},
        {"LONGBINARY", FieldType::LongBinary, false}, {"OLEOBJECT", FieldType::LongBinary, false},
        {"GENERAL", FieldType::LongBinary, false}, {"IMAGE", FieldType::LongBinary, false},
        {"BINARY", FieldType::LongBinary, false}, {"VARBINARY", FieldType::LongBinary, false},
    };
    const Map* m = nullptr;
    for (const Map& e : map)
        if (w == QLatin1String(e.name)) m = &e;
    if (!m) fail(QStringLiteral("型 '%1' はありません。").arg(t.text));
    f.type = m->type;
    f.autoIncrement = m->counter;
    if (w == u"CHARACTER" && atWord("VARYING")) next();
    // A size is read after whichever type, but kept only for Text: DECIMAL(10,2) parses and both
    // numbers are dropped, TEXT(50) stores 50, and TEXT(300) fails.
    if (acceptSym("(")) {
        const Token& sz = peek();
        if (sz.type != Token::Number || detail::kindOf(sz.value) != detail::Kind::Int) fail(QStringLiteral("サイズがありません。"));
        qint64 size = next().value.toLongLong();
        if (acceptSym(",")) {
            if (peek().type != Token::Number) fail(QStringLiteral("サイズがありません。"));
            next();
        }
        expectSym(")");
        if (f.type == FieldType::Text) {
            if (size < 1 || size > 255) fail(QStringLiteral("テキスト型のサイズは 1 から 255 です。"));
            f.size = int(size);
        }
    }
    if (f.type == FieldType::Text && f.size == 0) f.size = 255;
}

QStringList Parser::parseColumnList(bool allowOrder) {
    QStringList cols;
    expectSym("(");
    do {
        QString c = expectName();
        if (allowOrder) {
            // Descending order is marked by a - before the name, so whoever reads the list must
            // split it off: (a, b DESC) gives a and -b.
            if (acceptWord("DESC")) c.prepend(u'-');
            else acceptWord("ASC");
        }
        cols << c;
    } while (acceptSym(","));
    expectSym(")");
    return cols;
}

// table receives the indexes that PRIMARY KEY and UNIQUE imply. ALTER TABLE passes null, and then
// no index is recorded, though PRIMARY KEY still makes the field required. Clauses may come in any
// order; the first token that starts none of them ends the definition.
FieldDef Parser::parseColumnDef(TableDef* table) {
    FieldDef f;
    f.name = expectName();
    parseType(f);
    for (;;) {
        if (atWord("NOT") && atWord("NULL", 1)) {
            next();
            next();
            f.required = true;
        } else if (acceptWord("NULL")) {
        } else if (atWord("WITH")) {
            next();
            next();  // WITH COMPRESSION / COMP: storage detail only
        } else if (acceptWord("DEFAULT")) {
            // One primary is read, and only a literal passes: DEFAULT 0 and DEFAULT 'x' do, a call
            // such as Now() doesn't.
            ExprPtr d = parsePrimary();
            if (d->kind != Expr::Kind::Literal) fail(QStringLiteral("既定値は定数で指定してください。"));
            f.defaultValue = d->value;
        } else if (atWord("CONSTRAINT") || atWord("PRIMARY") || atWord("UNIQUE") || atWord("REFERENCES")) {
            QString name;
            if (acceptWord("CONSTRAINT")) name = expectName();
            if (acceptWord("PRIMARY")) {
                expectWord("KEY");
                if (table) {
                    IndexDef ix;
                    ix.name = name.isEmpty() ? QStringLiteral("PrimaryKey") : name;
                    ix.fields << f.name;
                    ix.primary = ix.unique = true;
                    table->indexes << ix;
                }
                f.required = true;
            } else if (acceptWord("UNIQUE")) {
                if (table) {
                    IndexDef ix;
                    ix.name = name.isEmpty() ? QStringLiteral("Index_") + f.name : name;
                    ix.fields << f.name;
                    ix.unique = true;
                    table->indexes << ix;
                }
            } else if (atWord("NOT") && atWord("NULL", 1)) {
                next();
                next();
                f.required = true;
            } else if (acceptWord("REFERENCES")) {
                qualifiedName();  // relationships are not kept
                if (atSym("(")) parseColumnList(false);
            } else {
                fail(QStringLiteral("制約の指定が正しくありません。"));
            }
        } else {
            break;
        }
    }
    return f;
}

void Parser::parseCreate(Statement& st) {
    // UNIQUE is read before it is known what is created; it goes into the index below and is an
    // error before TABLE.
    bool unique = acceptWord("UNIQUE");
    if (acceptWord("TABLE")) {
        if (unique) fail(QStringLiteral("UNIQUE の後に INDEX がありません。"));
        st.kind = Statement::Kind::CreateTable;
        st.target = qualifiedName();
        st.table.name = st.target.last();
        expectSym("(");
        do {
            // Decides between a table constraint and a column. UNIQUE needs the ( behind it, so a
            // column may be called Unique; unbracketed CONSTRAINT, PRIMARY and FOREIGN start a
            // constraint whatever follows.
            if (atWord("CONSTRAINT") || atWord("PRIMARY") || (atWord("UNIQUE") && atSym("(", 1)) || atWord("FOREIGN")) {
                QString name;
                if (acceptWord("CONSTRAINT")) name = expectName();
                IndexDef ix;
                if (acceptWord("PRIMARY")) {
                    expectWord("KEY");
                    ix.primary = ix.unique = true;
                    ix.name = name.isEmpty() ? QStringLiteral("PrimaryKey") : name;
                } else if (acceptWord("UNIQUE")) {
                    ix.unique = true;
                    ix.name = name;
                } else if (acceptWord("FOREIGN")) {
                    expectWord("KEY");
                    parseColumnList(false);
                    expectWord("REFERENCES");
                    qualifiedName();
                    if (atSym("(")) parseColumnList(false);
                    continue;
                } else {
                    fail(QStringLiteral("制約の指定が正しくありません。"));
                }
                ix.fields = parseColumnList(false);
                // The fields must be read first, as they make up the name: UNIQUE (a, b) becomes
                // Index_a_b.
                if (ix.name.isEmpty()) ix.name = QStringLiteral("Index_") + ix.fields.join(u'_');
                st.table.indexes << ix;
            } else {
                FieldDef f = parseColumnDef(&st.table);
                for (const auto& g : st.table.fields)
                    if (g.name.compare(f.name, Qt::CaseInsensitive) == 0)
                        throw JetError(ErrFieldExists, QStringLiteral("フィールド '%1' が 2 つあります。").arg(f.name));
                st.table.fields << f;
            }
        } while (acceptSym(","));
        expectSym(")");
        // Done after the closing parenthesis, because a PRIMARY KEY constraint may stand before
        // the columns it names.
        for (const IndexDef& ix : std::as_const(st.table.indexes))
            if (ix.primary)
                for (auto& f : st.table.fields)
                    if (ix.fields.contains(f.name, Qt::CaseInsensitive)) f.required = true;
        return;
    }
    expectWord("INDEX");
    st.kind = Statement::Kind::CreateIndex;
    st.index.name = expectName();
    st.index.unique = unique;
    expectWord("ON");
    st.target = qualifiedName();
    st.index.fields = parseColumnList(true);
    if (acceptWord("WITH")) {
        // Options follow one another without commas until a semicolon or the end. PRIMARY implies
        // unique; the two NULL options are checked for form and not stored.
        do {
            if (acceptWord("PRIMARY")) st.index.primary = st.index.unique = true;
            else if (acceptWord("DISALLOW") || acceptWord("IGNORE")) expectWord("NULL");
            else fail(QStringLiteral("WITH の後が正しくありません。"));
        } while (!atSym(";") && peek().type != Token::End);
    }
}

void Parser::parseAlter(Statement& st) {
    expectWord("TABLE");
    st.target = qualifiedName();
    if (acceptWord("ADD")) {
        // Tested before COLUMN, which may be left out: otherwise CONSTRAINT would be read as the
        // start of a column definition and refused as a reserved name.
        if (acceptWord("CONSTRAINT")) {
            st.kind = Statement::Kind::AddConstraint;
            st.index.name = expectName();
            if (acceptWord("PRIMARY")) {
                expectWord("KEY");
                st.index.primary = st.index.unique = true;
            } else {
                expectWord("UNIQUE");
                st.index.unique = true;
            }
            st.index.fields = parseColumnList(false);
            return;
        }
        acceptWord("COLUMN");
        st.kind = Statement::Kind::AlterAdd;
        st.field = parseColumnDef(nullptr);
        return;
    }
    if (acceptWord("DROP")) {
        if (acceptWord("CONSTRAINT")) {
            st.kind = Statement::Kind::DropConstraint;
            st.name = expectName();
            return;
        }
        // COLUMN may be left out, so a field that is itself called Column must be in brackets
        // here.
        acceptWord("COLUMN");
        st.kind = Statement::Kind::AlterDrop;
        st.name = expectName();
        return;
    }
    expectWord("ALTER");
    acceptWord("COLUMN");
    st.kind = Statement::Kind::AlterColumn;
    st.field = parseColumnDef(nullptr);
}

void Parser::parseDrop(Statement& st) {
    if (acceptWord("TABLE")) {
        st.kind = Statement::Kind::DropTable;
        st.target = qualifiedName();
        return;
    }
    expectWord("INDEX");
    st.kind = Statement::Kind::DropIndex;
    st.name = expectName();
    expectWord("ON");
    st.target = qualifiedName();
}

Statement Parser::statement() {
    Statement st;
    // Must come first: the declared names have to be known before the statement that uses them is
    // read.
    if (acceptWord("PARAMETERS")) parseParameters(st);
    if (atWord("SELECT") || atSym("(")) {
        st.kind = Statement::Kind::Select;
        bool paren = acceptSym("(");
        st.select = parseSelect();
        // The parentheses enclose the whole select with its unions and ORDER BY. A UNION behind
        // them gets its own message, as endOfStatement would only report extra text.
        if (paren) {
            expectSym(")");
            if (atWord("UNION")) fail(QStringLiteral("括弧付きの UNION には対応していません。"));
        }
    } else if (acceptWord("INSERT")) {
        st.kind = Statement::Kind::Insert;
        parseInsert(st);
    } else if (acceptWord("UPDATE")) {
        st.kind = Statement::Kind::Update;
        parseUpdate(st);
    } else if (acceptWord("DELETE")) {
        st.kind = Statement::Kind::Delete;
        parseDelete(st);
    } else if (acceptWord("CREATE")) {
        parseCreate(st);
    } else if (acceptWord("ALTER")) {
        parseAlter(st);
    } else if (acceptWord("DROP")) {
        parseDrop(st);
    } else {
        throw JetError(3129, QStringLiteral("SQL ステートメントが正しくありません。'DELETE'、'INSERT'、"
                                            "'PROCEDURE'、'SELECT'、または 'UPDATE' を使用してください。"));
    }
    endOfStatement();
    // Taken last, because ? markers and implicit names are numbered while parsing. The list
    // replaces the one parseParameters stored: declared names come first, then the others in order
    // of appearance, with an empty name for each ?.
    st.parameterCount = int(paramNames_.size());
    st.parameterNames = paramNames_;
    return st;
}

ExprPtr Parser::wholeExpression() {
    if (peek().type == Token::End) {
        if (formula_) throw JetError(ErrSyntax, QStringLiteral("計算式がありません。"));
        fail(QStringLiteral("式がありません。"));
    }
    ExprPtr e = expr();
    if (formula_ && atSym(";")) refuse(QStringLiteral("計算式に ';' は使えません。"));
    // expr() stops without complaint at the first token it can't use, so what is left must be
    // checked here: in 1 2 the second number is the leftover.
    if (peek().type != Token::End) {
        if (formula_ && isStatementWord(peek()))
            refuse(QStringLiteral("'%1' は計算式に使えない語です。").arg(peek().text));
        fail(QStringLiteral("式の後に余分な '%1' があります。").arg(peek().text));
    }
    return e;
}

}  // namespace

// Each call builds a fresh parser, so nothing carries over from one text to the next. Names that
// are neither declared nor in parameterNames remain Name nodes.
Statement parseStatement(const QString& sql, const QStringList& parameterNames) {
    Parser p(sql, false, false);
    p.setImplicitParameters(parameterNames);
    return p.statement();
}

ExprPtr parseExpression(const QString& text, bool formula) {
    // The expression flag is set for both kinds; formula adds stricter rules and other messages:
    // no subqueries, no ? and no aggregates. No implicit parameters are set, so names stay names.
    Parser p(text, formula, true);
    return p.wholeExpression();
}

QString displayName(const Expr& e) {
    // T.Amount gives Amount; an expression that isn't a plain name, such as a sum, gives an empty
    // string.
    if (e.kind == Expr::Kind::Name && !e.parts.isEmpty()) return e.parts.last();
    return QString();
}

}  // namespace jet::ast
