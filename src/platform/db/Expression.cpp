#include "platform/db/Expression.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/JetParser.h"
#include "platform/db/JetValue.h"

#include <QVarLengthArray>

namespace jet {

using ast::Expr;
using ast::Op;
using namespace jet::detail;

struct ExprNode {
    ast::ExprPtr root;
    QStringList names;
};

namespace {

void collectNames(const Expr& e, QStringList& out) {
    if (e.kind == Expr::Kind::Name) {
        QString n = e.parts.join(u'.');
        if (!out.contains(n, Qt::CaseInsensitive)) out << n;
    }
    for (const auto& a : e.args) collectNames(*a, out);
}

// Three-valued logic on Jet truth values (-1, 0, Null).
QVariant notValue(const QVariant& v) { return logicalNot(v); }

class Evaluator {
public:
    explicit Evaluator(const Expression::Resolver& r) : resolve_(r) {}

    QVariant eval(const Expr& e) {
        switch (e.kind) {
        case Expr::Kind::Literal: return e.value;
        case Expr::Kind::Name: {
            QString n = e.parts.size() == 1 ? e.parts[0] : e.parts.join(u'.');
            std::optional<QVariant> v = resolve_(n);
            // "給与マスター計算.K1" names the amount K1 all the same: a formula sees nothing else.
            if (!v && e.parts.size() > 1) v = resolve_(e.parts.last());
            if (!v) throw JetError(ErrUnknownName, QStringLiteral("計算式の名前 '%1' が見つかりません。").arg(n));
            return *v;
        }
        case Expr::Kind::Neg: return negate(eval(*e.args[0]));
        case Expr::Kind::Not: return logicalNot(eval(*e.args[0]));
        case Expr::Kind::Binary: return binary(e);
        case Expr::Kind::IsNull: return boolValue((kindOf(eval(*e.args[0])) == Kind::Null) != e.negated);
        case Expr::Kind::Between: {
            QVariant x = eval(*e.args[0]);
            QVariant lo = eval(*e.args[1]), hi = eval(*e.args[2]);
            auto c1 = compare(x, lo), c2 = compare(x, hi);
            QVariant a = c1 ? boolValue(*c1 >= 0) : QVariant();
            QVariant b = c2 ? boolValue(*c2 <= 0) : QVariant();
            QVariant r = logicalAnd(a, b);
            return e.negated ? notValue(r) : r;
        }
        case Expr::Kind::InList: {
            QVariant x = eval(*e.args[0]);
            if (kindOf(x) == Kind::Null) return {};
            bool unknown = false, found = false;
            for (size_t i = 1; i < e.args.size() && !found; ++i) {
                auto c = compare(x, eval(*e.args[i]));
                if (!c) unknown = true;
                else if (*c == 0) found = true;
            }
            QVariant r = found ? boolValue(true) : (unknown ? QVariant() : boolValue(false));
            return e.negated ? notValue(r) : r;
        }
        case Expr::Kind::Like: {
            QVariant r = like(eval(*e.args[0]), eval(*e.args[1]));
            return e.negated ? notValue(r) : r;
        }
        case Expr::Kind::Call: return call(e);
        default: break;
        }
        throw JetError(ErrSyntax, QStringLiteral("計算式に使えない要素があります。"));
    }

private:
    QVariant binary(const Expr& e) {
        QVariant a = eval(*e.args[0]);
        QVariant b = eval(*e.args[1]);
        switch (e.op) {
        case Op::Add: return add(a, b);
        case Op::Sub: return sub(a, b);
        case Op::Mul: return mul(a, b);
        case Op::Div: return div(a, b);
        case Op::IntDiv: return intDiv(a, b);
        case Op::Mod: return mod(a, b);
        case Op::Pow: return power(a, b);
        case Op::Concat: return concat(a, b);
        case Op::And: return logicalAnd(a, b);
        case Op::Or: return logicalOr(a, b);
        case Op::Xor: return logicalXor(a, b);
        case Op::Eqv: return logicalEqv(a, b);
        case Op::Imp: return logicalImp(a, b);
        default: break;
        }
        auto c = compare(a, b);
        if (!c) return {};
        switch (e.op) {
        case Op::Eq: return boolValue(*c == 0);
        case Op::Ne: return boolValue(*c != 0);
        case Op::Lt: return boolValue(*c < 0);
        case Op::Le: return boolValue(*c <= 0);
        case Op::Gt: return boolValue(*c > 0);
        default: return boolValue(*c >= 0);
        }
    }

    QVariant call(const Expr& e) {
        const fn::Function& f = fn::at(e.function);
        const int n = int(e.args.size());
        if (f.lazy) {
            // IIf and Switch evaluate only the branch they choose, as the query engine does.
            if (e.name == u"IIF") {
                auto t = truth(eval(*e.args[0]));
                return eval(*e.args[(t && *t) ? 1 : 2]);
            }
            if (n % 2) raise(ErrInvalidCall);
            for (int i = 0; i + 1 < n; i += 2) {
                auto t = truth(eval(*e.args[i]));
                if (t && *t) return eval(*e.args[i + 1]);
            }
            return {};
        }
        QVarLengthArray<QVariant, 4> args;
        for (int i = 0; i < n; ++i) args.append(eval(*e.args[i]));
        return f.impl(args.data(), n);
    }

    const Expression::Resolver& resolve_;
};

}  // namespace

Expression::Expression() = default;

Expression Expression::parseOnce(const QString& text) {
    thread_local QHash<QString, Expression> parsed;
    if (auto it = parsed.constFind(text); it != parsed.constEnd()) return *it;
    Expression e = parse(text);
    if (parsed.size() >= 256) parsed.clear();
    parsed.insert(text, e);
    return e;
}

Expression Expression::parse(const QString& text) {
    auto node = std::make_shared<ExprNode>();
    node->root = ast::parseExpression(text, true);
    const Expr& r = *node->root;
    // "K3 = K1 + K2" reads as a comparison to the engine, but its writer meant an assignment.
    if (r.kind == Expr::Kind::Binary && r.op == Op::Eq && r.args[0]->kind == Expr::Kind::Name)
        throw JetError(ErrSyntax, QStringLiteral("計算式に代入（%1 = ...）は書けません。値を求める式だけを書いてください。")
                                      .arg(r.args[0]->parts.join(u'.')));
    collectNames(r, node->names);
    Expression e;
    e.root_ = std::move(node);
    e.text_ = text;
    return e;
}

bool Expression::isValid() const { return root_ != nullptr; }
QString Expression::text() const { return text_; }
QStringList Expression::names() const { return root_ ? root_->names : QStringList(); }

QVariant Expression::evaluate(const Resolver& names) const {
    if (!root_) throw JetError(ErrSyntax, QStringLiteral("計算式がありません。"));
    Evaluator ev(names);
    return ev.eval(*root_->root);
}

QVariant Expression::evaluate(const QHash<QString, QVariant>& names) const {
    return evaluate([&names](const QString& n) -> std::optional<QVariant> {
        auto it = names.constFind(n);
        if (it != names.constEnd()) return *it;
        for (auto i = names.constBegin(); i != names.constEnd(); ++i)
            if (i.key().compare(n, Qt::CaseInsensitive) == 0) return *i;
        return std::nullopt;
    });
}

QString checkFormula(const QString& text, const QStringList& allowedNames) {
    try {
        Expression e = Expression::parse(text);
        for (const QString& n : e.names())
            if (!allowedNames.contains(n, Qt::CaseInsensitive) &&
                !allowedNames.contains(n.section(u'.', -1), Qt::CaseInsensitive))
                return QStringLiteral("計算式の名前 '%1' は使えません。").arg(n);
        return QString();
    } catch (const JetError& e) {
        return e.text();
    }
}

}  // namespace jet
