#include "platform/report/FormulaParser.h"

#include "platform/report/FormulaLexer.h"

namespace report {

using Op = FormulaNode::Op;

namespace formula {
namespace {

struct FuncInfo {
    const char* name;
    Func func;
    int minArgs, maxArgs;
};

const FuncInfo kFunctions[] = {
    {"tonumber", Func::ToNumber, 1, 1}, {"totext", Func::ToText, 1, 2}, {"round", Func::Round, 1, 2},
    {"date", Func::Date, 1, 3},         {"isnull", Func::IsNull, 1, 1}, {"trim", Func::Trim, 1, 1},
    {"left", Func::Left, 2, 2},         {"right", Func::Right, 2, 2},   {"mid", Func::Mid, 2, 3},
    {"len", Func::Len, 1, 1},           {"year", Func::Year, 1, 1},     {"month", Func::Month, 1, 1},
    {"day", Func::Day, 1, 1},
};

struct SpecialInfo {
    const char* name;
    Special special;
};
const SpecialInfo kSpecials[] = {
    {"pagenumber", Special::PageNumber}, {"totalpagecount", Special::TotalPageCount},
    {"printdate", Special::PrintDate},   {"currentdate", Special::PrintDate},
    {"printtime", Special::PrintTime},
};

// What a formula reads besides its own literals.
struct Reads {
    QList<FieldKey> fields;
    QStringList formulaNames;
    unsigned specials = 0;
};

class Parser {
public:
    Parser(const QString& text, Reads& reads) : lexer_(text), reads_(reads) {}

    NodePtr parseAll() {
        next();
        if (tok_.kind == Token::Kind::End) fail(QStringLiteral("式が空です"));
        NodePtr n = expression();
        if (tok_.kind != Token::Kind::End) fail(QStringLiteral("「%1」の前で式が終わるはずです").arg(tok_.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString& reason) const { failAt(reason, tok_.pos); }
    void next() { tok_ = lexer_.next(); }

    bool isSym(const char* sym) const { return tok_.kind == Token::Kind::Sym && tok_.text == QLatin1String(sym); }
    bool isWord(const char* word) const { return tok_.kind == Token::Kind::Ident && tok_.lower == QLatin1String(word); }
    void expectSym(const char* sym) {
        if (!isSym(sym)) fail(QStringLiteral("「%1」がありません").arg(QLatin1String(sym)));
        next();
    }

    static NodePtr make(Op op) {
        auto n = std::make_unique<Node>();
        n->op = op;
        return n;
    }
    static NodePtr binary(Op op, NodePtr a, NodePtr b) {
        NodePtr n = make(op);
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }

    NodePtr expression() {
        if (isWord("if")) return ifExpression();
        return orExpr();
    }

    NodePtr ifExpression() {
        next();  // if
        NodePtr n = make(Op::If);
        n->kids.push_back(expression());
        if (!isWord("then")) fail(QStringLiteral("If の後に Then がありません"));
        next();
        n->kids.push_back(expression());
        if (isWord("else")) {
            next();
            n->kids.push_back(expression());
        }
        return n;
    }

    NodePtr orExpr() {
        NodePtr a = andExpr();
        while (isWord("or")) {
            next();
            a = binary(Op::Or, std::move(a), andExpr());
        }
        return a;
    }
    NodePtr andExpr() {
        NodePtr a = notExpr();
        while (isWord("and")) {
            next();
            a = binary(Op::And, std::move(a), notExpr());
        }
        return a;
    }
    NodePtr notExpr() {
        if (isWord("not")) {
            next();
            NodePtr n = make(Op::Not);
            n->kids.push_back(notExpr());
            return n;
        }
        return comparison();
    }
    NodePtr comparison() {
        NodePtr a = additive();
        static const std::pair<const char*, Op> ops[] = {{"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt},
                                                         {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
        for (const auto& [sym, op] : ops) {
            if (isSym(sym)) {
                next();
                return binary(op, std::move(a), additive());
            }
        }
        if (isWord("in")) {
            next();
            return binary(Op::In, std::move(a), additive());
        }
        return a;
    }
    NodePtr additive() {
        NodePtr a = multiplicative();
        for (;;) {
            Op op;
            if (isSym("+")) op = Op::Add;
            else if (isSym("-")) op = Op::Sub;
            else if (isSym("&")) op = Op::Concat;
            else return a;
            next();
            a = binary(op, std::move(a), multiplicative());
        }
    }
    NodePtr multiplicative() {
        NodePtr a = unary();
        for (;;) {
            Op op;
            if (isSym("*")) op = Op::Mul;
            else if (isSym("/")) op = Op::Div;
            else return a;
            next();
            a = binary(op, std::move(a), unary());
        }
    }
    NodePtr unary() {
        if (isSym("-")) {
            next();
            NodePtr n = make(Op::Neg);
            n->kids.push_back(unary());
            return n;
        }
        if (isSym("+")) {
            next();
            return unary();
        }
        return primary();
    }

    NodePtr constant(const QVariant& v) {
        NodePtr n = make(Op::Const);
        n->value = v;
        return n;
    }

    NodePtr primary() {
        switch (tok_.kind) {
        case Token::Kind::End: fail(QStringLiteral("式が途中で終わっています"));
        case Token::Kind::Number:
        case Token::Kind::String:
        case Token::Kind::DateLit: {
            NodePtr n = constant(tok_.value);
            next();
            return n;
        }
        case Token::Kind::Field: {
            NodePtr n = make(Op::Field);
            n->key = FieldKey{tok_.text, tok_.lower};
            if (!reads_.fields.contains(n->key)) reads_.fields << n->key;
            next();
            return n;
        }
        case Token::Kind::FormulaRef: {
            NodePtr n = make(Op::FormulaRef);
            n->name = tok_.text;
            if (!reads_.formulaNames.contains(n->name, Qt::CaseInsensitive)) reads_.formulaNames << n->name;
            next();
            return n;
        }
        case Token::Kind::Sym:
            if (isSym("(")) {
                next();
                NodePtr n = expression();
                expectSym(")");
                return n;
            }
            if (isSym("[")) {
                next();
                NodePtr n = make(Op::List);
                if (!isSym("]")) {
                    n->kids.push_back(expression());
                    while (isSym(",")) {
                        next();
                        n->kids.push_back(expression());
                    }
                }
                expectSym("]");
                return n;
            }
            fail(QStringLiteral("「%1」の位置に値がありません").arg(tok_.text));
        case Token::Kind::Ident: break;
        }
        if (isWord("if")) return ifExpression();
        if (isWord("true") || isWord("false")) {
            NodePtr n = constant(isWord("true"));
            next();
            return n;
        }
        for (const SpecialInfo& sp : kSpecials) {
            if (tok_.lower == QLatin1String(sp.name)) {
                NodePtr n = make(Op::Special);
                n->special = sp.special;
                reads_.specials |= 1u << unsigned(sp.special);
                next();
                return n;
            }
        }
        for (const FuncInfo& f : kFunctions) {
            if (tok_.lower != QLatin1String(f.name)) continue;
            const QString shown = tok_.text;
            next();
            expectSym("(");
            NodePtr n = make(Op::Call);
            n->func = f.func;
            n->name = shown;
            if (!isSym(")")) {
                n->kids.push_back(expression());
                while (isSym(",")) {
                    next();
                    n->kids.push_back(expression());
                }
            }
            expectSym(")");
            const int argc = int(n->kids.size());
            if (argc < f.minArgs || argc > f.maxArgs || (f.func == Func::Date && argc == 2))
                throw Fault{QStringLiteral("%1 の引数の数が違います").arg(shown)};
            return n;
        }
        fail(QStringLiteral("「%1」は知らない名前です").arg(tok_.text));
    }

    Lexer lexer_;
    Reads& reads_;
    Token tok_;
};

}  // namespace
}  // namespace formula

void FormulaParser::parse(const QString& text, Formula& out) {
    formula::Reads reads;
    out.root_ = formula::Parser(text, reads).parseAll();
    out.fields_ = std::move(reads.fields);
    out.formulaNames_ = std::move(reads.formulaNames);
    out.specials_ = reads.specials;
}

}  // namespace report
