#include "platform/db/Expression.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/JetParser.h"
#include "platform/db/JetValue.h"

#include <QLocale>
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

namespace {

using Ratio = Expression::Ratio;

__int128 gcd128(__int128 a, __int128 b) {
    if (a < 0) a = -a;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t < 0 ? -t : t;
    }
    return a;
}

// Kept well inside 128 bits, so that one more product cannot overflow.
constexpr __int128 kRatioLimit = __int128(1) << 62;

std::optional<Ratio> reduced(__int128 num, __int128 den) {
    if (den == 0) return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 g = gcd128(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (num > kRatioLimit || num < -kRatioLimit || den > kRatioLimit)
        return std::nullopt;
    return Ratio{num, den};
}

// A number as the decimal it stands for: whole numbers as they are, a real by its shortest text.
std::optional<Ratio> ratioOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        return Ratio{v.toLongLong(), 1};
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    default:
        return std::nullopt;
    }
    const QString text = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = e < 0 ? text : text.left(e);
    int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    const qsizetype point = mantissa.indexOf(u'.');
    if (point >= 0) {
        exponent -= int(mantissa.size() - point - 1);
        mantissa.remove(point, 1);
    }
    bool ok = false;
    const qint64 digits = mantissa.toLongLong(&ok);
    if (!ok || exponent > 18 || exponent < -36) return std::nullopt;
    __int128 scale = 1;
    for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) scale *= 10;
    return exponent < 0 ? reduced(digits, scale) : reduced(__int128(digits) * scale, 1);
}

std::optional<Ratio> exact(const Expr& e, const QHash<QString, QVariant>& names) {
    switch (e.kind) {
    case Expr::Kind::Literal: return ratioOf(e.value);
    case Expr::Kind::Name: {
        const QString n = e.parts.last();
        for (auto i = names.constBegin(); i != names.constEnd(); ++i)
            if (i.key().compare(n, Qt::CaseInsensitive) == 0) return ratioOf(*i);
        return std::nullopt;
    }
    case Expr::Kind::Neg: {
        const std::optional<Ratio> a = exact(*e.args[0], names);
        return a ? std::optional<Ratio>(Ratio{-a->num, a->den}) : std::nullopt;
    }
    case Expr::Kind::Binary: {
        if (e.op != Op::Add && e.op != Op::Sub && e.op != Op::Mul && e.op != Op::Div) return std::nullopt;
        const std::optional<Ratio> a = exact(*e.args[0], names);
        const std::optional<Ratio> b = a ? exact(*e.args[1], names) : std::nullopt;
        if (!b) return std::nullopt;
        switch (e.op) {
        case Op::Add: return reduced(a->num * b->den + b->num * a->den, a->den * b->den);
        case Op::Sub: return reduced(a->num * b->den - b->num * a->den, a->den * b->den);
        case Op::Mul: return reduced(a->num * b->num, a->den * b->den);
        default: return reduced(a->num * b->den, a->den * b->num);
        }
    }
    default: return std::nullopt;
    }
}

}  // namespace

qint64 Expression::Ratio::floor() const {
    __int128 q = num / den;
    if (num % den != 0 && num < 0) q -= 1;
    return qint64(q);
}

std::optional<Expression::Ratio> Expression::evaluateExact(const QHash<QString, QVariant>& names) const {
    if (!root_) return std::nullopt;
    return exact(*root_->root, names);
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
