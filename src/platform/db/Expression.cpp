// Stored Jet formulas evaluated directly over the names their caller gives, never in a statement.
#include "platform/db/Expression.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/JetParser.h"
#include "platform/db/JetValue.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <QVarLengthArray>

namespace jet {

using ast::Expr;
using ast::Op;
using namespace jet::detail;

// The parsed form behind an Expression. Copies of an Expression share one node through a shared
// pointer, so it must not change once parse has filled it.
struct ExprNode {
    ast::ExprPtr root;
    QStringList names;
};

namespace {

// Walks the tree depth first and keeps the first spelling of each name, in order of appearance:
// "K1 + k1 * T.K1" gives K1 and T.K1. A qualified name counts as a different name from its last
// part.
void collectNames(const Expr& e, QStringList& out) {
    if (e.kind == Expr::Kind::Name) {
        QString n = e.parts.join(u'.');
        if (!out.contains(n, Qt::CaseInsensitive)) out << n;
    }
    for (const auto& a : e.args) collectNames(*a, out);
}

// Three-valued logic on Jet truth values (-1, 0, Null).
QVariant notValue(const QVariant& v) { return logicalNot(v); }

// Computes the tree recursively on Jet values. Null travels as an empty QVariant, and an unknown
// name or a forbidden element throws JetError. It keeps only a reference to the resolver, so it
// must not outlive the evaluate call that made it.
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
            // A name without a value is an error and never a silent Null. The message gives the
            // full name, even though the last part was tried too.
            if (!v) throw JetError(ErrUnknownName, QStringLiteral("計算式の名前 '%1' が見つかりません。").arg(n));
            return *v;
        }
        case Expr::Kind::Neg: return negate(eval(*e.args[0]));
        case Expr::Kind::Not: return logicalNot(eval(*e.args[0]));
        case Expr::Kind::Binary: return binary(e);
        // Always gives a truth value, never Null. The inequality turns the answer round for IS NOT
        // NULL: with 5, false != true gives True.
        case Expr::Kind::IsNull: return boolValue((kindOf(eval(*e.args[0])) == Kind::Null) != e.negated);
        case Expr::Kind::Between: {
            QVariant x = eval(*e.args[0]);
            // Each bound is compared by itself, so one that cannot be compared leaves only its own
            // half Null, and logicalAnd decides what the whole becomes.
            QVariant lo = eval(*e.args[1]), hi = eval(*e.args[2]);
            auto c1 = compare(x, lo), c2 = compare(x, hi);
            QVariant a = c1 ? boolValue(*c1 >= 0) : QVariant();
            QVariant b = c2 ? boolValue(*c2 <= 0) : QVariant();
            QVariant r = logicalAnd(a, b);
            return e.negated ? notValue(r) : r;
        }
        case Expr::Kind::InList: {
            QVariant x = eval(*e.args[0]);
            // A Null on the left gives Null for NOT IN as well, since this returns before the
            // negation.
            if (kindOf(x) == Kind::Null) return {};
            bool unknown = false, found = false;
            // args[0] is the tested value, so the list starts at 1. Items after the first match
            // are not evaluated.
            for (size_t i = 1; i < e.args.size() && !found; ++i) {
                auto c = compare(x, eval(*e.args[i]));
                if (!c) unknown = true;
                else if (*c == 0) found = true;
            }
            // A match outweighs an item that could not be compared; without a match such an item
            // makes the answer Null. So 5 IN (5, Null) is True, while 5 IN (1, Null) is Null
            // rather than False.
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
        // Reached by the node kinds that have no case above: the parser can build them, but a
        // formula has no value for them.
        throw JetError(ErrSyntax, QStringLiteral("計算式に使えない要素があります。"));
    }

private:
    QVariant binary(const Expr& e) {
        // Both sides are evaluated before the operator is looked at, so And and Or do not stop
        // early: an error on the right is thrown even when the left already decides the result.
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
        // Only the comparisons come this far. Operands without an order, such as a Null, make the
        // result Null and not False.
        auto c = compare(a, b);
        if (!c) return {};
        switch (e.op) {
        case Op::Eq: return boolValue(*c == 0);
        case Op::Ne: return boolValue(*c != 0);
        case Op::Lt: return boolValue(*c < 0);
        case Op::Le: return boolValue(*c <= 0);
        case Op::Gt: return boolValue(*c > 0);
        // Greater-or-equal has no case of its own, so an operator newly added to Op needs a case
        // above or it would be computed as >=.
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
                // A Null condition takes the else part, just as False does.
                return eval(*e.args[(t && *t) ? 1 : 2]);
            }
            // Switch takes pairs of condition and value, so an odd count is refused before
            // anything is evaluated.
            if (n % 2) raise(ErrInvalidCall);
            for (int i = 0; i + 1 < n; i += 2) {
                // The first true condition decides; a Null one is passed over like False, and
                // nothing after the chosen value is evaluated.
                auto t = truth(eval(*e.args[i]));
                if (t && *t) return eval(*e.args[i + 1]);
            }
            return {};
        }
        // Other functions get all their arguments evaluated first, from left to right; up to four
        // fit without a heap allocation.
        QVarLengthArray<QVariant, 4> args;
        for (int i = 0; i < n; ++i) args.append(eval(*e.args[i]));
        return f.impl(args.data(), n);
    }

    const Expression::Resolver& resolve_;
};

}  // namespace

// An Expression without a tree: isValid is false, evaluate throws and evaluateExact gives no
// value.
Expression::Expression() = default;

// Keeps parsed formulas per thread, so no lock is needed. The key is the exact text, so a
// different spacing is parsed separately. A text that fails to parse throws before the insert and
// is parsed again at the next call.
Expression Expression::parseOnce(const QString& text) {
    thread_local QHash<QString, Expression> parsed;
    if (auto it = parsed.constFind(text); it != parsed.constEnd()) return *it;
    Expression e = parse(text);
    // The whole cache is dropped when full. Expressions already handed out stay valid, because
    // each holds its own share of its node.
    if (parsed.size() >= 256) parsed.clear();
    parsed.insert(text, e);
    return e;
}

Expression Expression::parse(const QString& text) {
    auto node = std::make_shared<ExprNode>();
    node->root = ast::parseExpression(text, true);
    // Only the top of the tree is tested for an assignment: "K1 = 1" is refused, while IIf(K1 = 1,
    // 2, 3) and "K1 + 1 = 2" pass.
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
        // The exact spelling is looked up first because it is quick and wins over a key that
        // differs only in case; the scan over all keys runs only when that fails.
        auto it = names.constFind(n);
        if (it != names.constEnd()) return *it;
        for (auto i = names.constBegin(); i != names.constEnd(); ++i)
            if (i.key().compare(n, Qt::CaseInsensitive) == 0) return *i;
        return std::nullopt;
    });
}

namespace {

using Ratio = Expression::Ratio;

// Euclid's algorithm on magnitudes. For 0 and n it gives n, which lets reduced turn any zero into
// 0/1.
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

// Brings a fraction to the form the other helpers rely on: lowest terms with the sign in the
// numerator, so 6/-4 becomes -3/2. A zero denominator gives no value, which is how Div reports a
// division by zero.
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
    // With both parts at most 2^62, a cross product stays within 2^124 and the sum of two within
    // 2^125, which a signed 128-bit number holds.
    if (num > kRatioLimit || num < -kRatioLimit || den > kRatioLimit)
        return std::nullopt;
    return Ratio{num, den};
}

std::optional<Ratio> ratioOfReal(double d);
std::optional<Ratio> decimalOfReal(double d);

// A number as the decimal it stands for: whole numbers as they are, a real by its shortest text.
std::optional<Ratio> ratioOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        return Ratio{v.toLongLong(), 1};
    case QMetaType::Bool:
        // True is -1 in Jet, matching truthRatio.
        return Ratio{v.toBool() ? -1 : 0, 1};
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    default:
        // Null, text and other types have no exact value, and that makes the whole exact result
        // empty.
        return std::nullopt;
    }
    // A float is widened first, so a float 0.1 is read as 0.10000000149011612 and not as 1/10.
    return ratioOfReal(v.toDouble());
}

// A formula's decimal literals are met again at every evaluation: the last few reals read are
// kept with their decimals, by their bits, instead of printed and read back each time.
std::optional<Ratio> ratioOfReal(double d) {
    // The set flag tells an unused entry from a kept 0.0, whose bits are all zero too. A real
    // without a usable decimal is kept as well, with an empty ratio.
    struct Kept {
        quint64 bits = 0;
        bool set = false;
        std::optional<Ratio> ratio;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (const Kept& k : kept)
        if (k.set && k.bits == bits) return k.ratio;
    // Entries are replaced in turn, so a fifth different real overwrites the oldest of the four.
    Kept& k = kept[next++ % kept.size()];
    k = Kept{bits, true, decimalOfReal(d)};
    return k.ratio;
}

// Reads the shortest text that gives the same real back, so 0.1 becomes 1/10 and not its binary
// neighbour. For 12.5 the point is removed, leaving digits 125 and exponent -1, and 125/10 reduces
// to 25/2.
std::optional<Ratio> decimalOfReal(double d) {
    const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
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
    // Infinity and NaN fail the number conversion. The exponent bounds keep the arithmetic inside
    // 128 bits: 10^36 fits, and so do 17 digits times 10^18. Larger results are then left to the
    // limit in reduced.
    if (!ok || exponent > 18 || exponent < -36) return std::nullopt;
    __int128 scale = 1;
    for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) scale *= 10;
    return exponent < 0 ? reduced(digits, scale) : reduced(__int128(digits) * scale, 1);
}

using Exact = std::optional<Ratio>;

Ratio wholeRatio(__int128 n) { return Ratio{n, 1}; }

// Integer division cuts toward zero, so a negative value with a remainder goes one lower: -7/2
// gives -3, then -4. The denominator must be positive.
__int128 floorOf(const Ratio& r) {
    __int128 q = r.num / r.den;
    if (r.num % r.den != 0 && r.num < 0) q -= 1;
    return q;
}

// To `decimals` places, a half to the even neighbour (Round, CCur, CLng, and the operands of \,
// Mod and the bitwise operators).
Exact roundEven(const Ratio& r, int decimals) {
    // Up to 18 places the scaled numerator still fits in 128 bits.
    if (decimals < 0 || decimals > 18) return std::nullopt;
    __int128 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const __int128 n = r.num * scale;
    __int128 q = n / r.den, rem = n % r.den;
    // Makes the quotient a floor and the remainder non-negative, so one test for the half serves
    // both signs. For -5/2 the pair -2 and -1 becomes -3 and 1; that is a half on an odd quotient,
    // so the result is -2. For 5/2 the quotient 2 is even and stays.
    if (rem < 0) {
        q -= 1;
        rem += r.den;
    }
    if (2 * rem > r.den || (2 * rem == r.den && q % 2 != 0)) q += 1;
    return reduced(q, scale);
}

// A whole number within [lo, hi] as the engine's conversion takes it; none where it would fail.
std::optional<qint64> wholeIn(const Exact& r, qint64 lo, qint64 hi) {
    if (!r) return std::nullopt;
    // Rounds before testing the range: against an upper limit of 32767, 32767.4 passes as 32767
    // but 32767.5 becomes 32768 and fails.
    const Exact w = roundEven(*r, 0);
    if (!w || w->num < lo || w->num > hi) return std::nullopt;
    return qint64(w->num);
}

// Compares by cross multiplication without dividing; this holds only because denominators are
// positive.
int compareRatios(const Ratio& a, const Ratio& b) {
    const __int128 d = a.num * b.den - b.num * a.den;
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

Ratio truthRatio(bool t) { return wholeRatio(t ? -1 : 0); }

// Computes the same formulas in exact fractions. Where Evaluator would give Null or throw, or
// where a value has no exact form, the result is empty. evaluateFloor takes a value from here
// without asking Evaluator, so whatever is supported here must follow the same rules.
class ExactEvaluator {
public:
    explicit ExactEvaluator(const Expression::Resolver& r) : resolve_(r) {}

    Exact eval(const Expr& e) {
        switch (e.kind) {
        case Expr::Kind::Literal: return ratioOf(e.value);
        case Expr::Kind::Name: {
            std::optional<QVariant> v = resolve_(e.parts.size() == 1 ? e.parts[0] : e.parts.join(u'.'));
            if (!v && e.parts.size() > 1) v = resolve_(e.parts.last());
            return v ? ratioOf(*v) : std::nullopt;
        }
        case Expr::Kind::Neg: {
            const Exact a = eval(*e.args[0]);
            return a ? Exact(Ratio{-a->num, a->den}) : std::nullopt;
        }
        case Expr::Kind::Not: {
            // The complement of the rounded whole number: Not 0 is -1, Not -1 is 0 and Not 5 is
            // -6.
            const std::optional<qint64> a = wholeIn(eval(*e.args[0]), kBitsMin, kBitsMax);
            return a ? Exact(wholeRatio(~*a)) : std::nullopt;
        }
        case Expr::Kind::Binary: return binary(e);
        case Expr::Kind::Call: return call(e);
        default: return std::nullopt;
        }
    }

private:
    static constexpr qint64 kBitsMin = std::numeric_limits<qint64>::min() + 1;
    static constexpr qint64 kBitsMax = std::numeric_limits<qint64>::max();

    Exact binary(const Expr& e) {
        const Exact a = eval(*e.args[0]);
        // The right side is skipped when the left has no value, so the one test below covers both.
        const Exact b = a ? eval(*e.args[1]) : std::nullopt;
        if (!b) return std::nullopt;
        switch (e.op) {
        // 0.1 + 0.2 is 1/10 + 1/5 = 15/50, reduced to 3/10, so it equals the literal 0.3 exactly.
        case Op::Add: return reduced(a->num * b->den + b->num * a->den, a->den * b->den);
        case Op::Sub: return reduced(a->num * b->den - b->num * a->den, a->den * b->den);
        case Op::Mul: return reduced(a->num * b->num, a->den * b->den);
        // A zero divisor makes the denominator zero and a negative one makes it negative; reduced
        // handles both.
        case Op::Div: return reduced(a->num * b->den, a->den * b->num);
        case Op::IntDiv:
        case Op::Mod: {
            // On Longs, each operand rounded to one; the quotient cut toward zero, the remainder
            // of the dividend's sign.
            const std::optional<qint64> x = wholeIn(a, kLongMin, kLongMax), y = wholeIn(b, kLongMin, kLongMax);
            if (!x || !y || *y == 0) return std::nullopt;
            const __int128 q = __int128(*x) / *y;
            if (e.op == Op::Mod) return wholeRatio(__int128(*x) % *y);
            return q > kLongMax ? std::nullopt : Exact(wholeRatio(q));
        }
        case Op::Eq: return truthRatio(compareRatios(*a, *b) == 0);
        case Op::Ne: return truthRatio(compareRatios(*a, *b) != 0);
        case Op::Lt: return truthRatio(compareRatios(*a, *b) < 0);
        case Op::Le: return truthRatio(compareRatios(*a, *b) <= 0);
        case Op::Gt: return truthRatio(compareRatios(*a, *b) > 0);
        case Op::Ge: return truthRatio(compareRatios(*a, *b) >= 0);
        case Op::And:
        case Op::Or:
        case Op::Xor: {
            // Bitwise on whole numbers, as the engine does (True is -1).
            const std::optional<qint64> x = wholeIn(a, kBitsMin, kBitsMax), y = wholeIn(b, kBitsMin, kBitsMax);
            if (!x || !y) return std::nullopt;
            return wholeRatio(e.op == Op::And ? (*x & *y) : e.op == Op::Or ? (*x | *y) : (*x ^ *y));
        }
        // Pow, Concat, Eqv and Imp have no exact form here and are left to Evaluator.
        default: return std::nullopt;
        }
    }

    Exact call(const Expr& e) {
        const qsizetype n = qsizetype(e.args.size());
        if (e.name == u"IIF") {
            // Only the branch chosen is evaluated, as the engine does.
            const Exact c = n == 3 ? eval(*e.args[0]) : std::nullopt;
            // An inexact or Null condition leaves the whole result empty instead of taking the
            // else part; choosing the branch is then up to Evaluator.
            if (!c) return std::nullopt;
            return eval(*e.args[c->num != 0 ? 1 : 2]);
        }
        if (n < 1 || n > 2) return std::nullopt;
        const Exact x = eval(*e.args[0]);
        if (!x) return std::nullopt;
        if (n == 2) {
            if (e.name != u"ROUND") return std::nullopt;
            // The number of places is itself rounded to a whole number and must lie from 0 to 18.
            const std::optional<qint64> d = wholeIn(eval(*e.args[1]), 0, 18);
            return d ? roundEven(*x, int(*d)) : std::nullopt;
        }
        // Int goes down and Fix goes toward zero: for -2.5 they give -3 and -2.
        if (e.name == u"INT") return wholeRatio(floorOf(*x));
        if (e.name == u"FIX") return wholeRatio(x->num / x->den);
        if (e.name == u"ABS") return Ratio{x->num < 0 ? -x->num : x->num, x->den};
        if (e.name == u"SGN") return wholeRatio(x->num < 0 ? -1 : (x->num > 0 ? 1 : 0));
        if (e.name == u"ROUND") return roundEven(*x, 0);
        if (e.name == u"CCUR") {
            // Four places, halves to even: 0.00015 becomes 0.0002 and 0.00005 becomes 0. The range
            // is tested after the rounding, multiplied by the denominator to stay in whole
            // numbers.
            const Exact c = roundEven(*x, 4);
            // The currency type's range, as the engine checks it.
            if (c && (c->num > c->den * __int128(922337203685477) || c->num < -c->den * __int128(922337203685477)))
                return std::nullopt;
            return c;
        }
        if (e.name == u"CLNG") {
            const std::optional<qint64> w = wholeIn(x, kLongMin, kLongMax);
            return w ? Exact(wholeRatio(*w)) : std::nullopt;
        }
        if (e.name == u"CINT") {
            const std::optional<qint64> w = wholeIn(x, -32768, 32767);
            return w ? Exact(wholeRatio(*w)) : std::nullopt;
        }
        return std::nullopt;
    }

    const Expression::Resolver& resolve_;
};

}  // namespace

// Rounds down as floorOf does. The denominator must be positive and the quotient must fit in 64
// bits.
qint64 Expression::Ratio::floor() const {
    __int128 q = num / den;
    if (num % den != 0 && num < 0) q -= 1;
    return qint64(q);
}

std::optional<Expression::Ratio> Expression::evaluateExact(const Resolver& names) const {
    if (!root_) return std::nullopt;
    ExactEvaluator ev(names);
    return ev.eval(*root_->root);
}

// A name missing from the hash leaves the result empty, where evaluate would throw.
std::optional<Expression::Ratio> Expression::evaluateExact(const QHash<QString, QVariant>& names) const {
    return evaluateExact([&names](const QString& n) -> std::optional<QVariant> {
        for (auto i = names.constBegin(); i != names.constEnd(); ++i)
            if (i.key().compare(n, Qt::CaseInsensitive) == 0) return *i;
        return std::nullopt;
    });
}

// Takes the exact value when there is one and otherwise the engine-style evaluation, whose errors,
// such as an unknown name, reach the caller. An exact 2.99999 is floored to 2 as it stands, while
// a real from the second way is rounded to four places first and would give 3.
std::optional<qint64> Expression::evaluateFloor(const Resolver& names) const {
    if (const std::optional<Ratio> x = evaluateExact(names)) return x->floor();
    const QVariant v = evaluate(names);
    if (kindOf(v) == Kind::Null) return std::nullopt;
    double d = 0;
    try {
        d = toReal(v);
    } catch (const JetError&) {
        // Only a failed conversion to a number ends here as no value, because evaluate runs
        // outside the try.
        return std::nullopt;
    }
    // The engine's real read to four places first, as an amount of the currency type is.
    d = std::floor(roundHalfEven(d, 4));
    // Written as a negated range so that NaN is refused too; the bounds lie inside the 64-bit
    // range, which keeps the cast defined.
    if (!(d >= -9.2e18 && d <= 9.2e18)) return std::nullopt;
    return qint64(d);
}

// Returns an empty string for an acceptable formula, else the message of the parse error or of the
// first name not allowed. A qualified name passes if its last part is allowed, matching how names
// are resolved. Nothing is evaluated, so a division by zero goes unnoticed here.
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
