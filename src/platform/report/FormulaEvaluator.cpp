#include "platform/report/FormulaEvaluator.h"

#include "platform/db/NumberKind.h"
#include "platform/report/Format.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>
#include <optional>

namespace report::formula {

using Op = FormulaNode::Op;

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
bool isBool(const QVariant& v) { return v.typeId() == QMetaType::Bool; }

namespace {

// A Boolean is no number to a formula.
bool isNumber(const QVariant& v) {
    const jet::NumberKind k = jet::numberKindOf(v);
    return k == jet::NumberKind::Whole || k == jet::NumberKind::Real || isDecimal(v);
}
bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }
QDateTime asDateTime(const QVariant& v) {
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

}  // namespace

QString typeName(const QVariant& v) {
    if (isNumber(v)) return QStringLiteral("数値");
    if (isText(v)) return QStringLiteral("文字列");
    if (isDate(v)) return QStringLiteral("日付");
    if (isBool(v)) return QStringLiteral("真偽値");
    return QStringLiteral("空の値");
}

namespace {

[[noreturn]] void fault(const QString& reason) { throw Fault{reason}; }

template <typename T>
int ordered(T x, T y) { return x < y ? -1 : (x > y ? 1 : 0); }

int compareValues(const QVariant& a, const QVariant& b) {
    if (isDecimal(a) && isDecimal(b)) return ordered(decimalOf(a).raw, decimalOf(b).raw);
    if (isNumber(a) && isNumber(b)) return ordered(realOf(a), realOf(b));
    if (isText(a) && isText(b)) return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    if (isDate(a) && isDate(b)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isBool(a) && isBool(b)) return int(a.toBool()) - int(b.toBool());
    fault(QStringLiteral("%1 と %2 は比べられません").arg(typeName(a), typeName(b)));
}

double toNumberValue(const QVariant& v, const QString& fn) {
    if (isNumber(v)) return realOf(v);
    if (isBool(v)) return v.toBool() ? 1 : 0;
    if (isText(v)) {
        QString t = v.toString().normalized(QString::NormalizationForm_KC).trimmed();
        t.remove(QLatin1Char(','));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok) return d;
        fault(QStringLiteral("%1: 「%2」は数値ではありません").arg(fn, v.toString()));
    }
    fault(QStringLiteral("%1: %2 は数値にできません").arg(fn, typeName(v)));
}

QString textOf(const QVariant& v) { return formatValue(v); }

// Sums, differences and products of decimals that stay decimals of four places; none when the
// result would not (a product with more places, or beyond 64 bits), which is then a real.
std::optional<QVariant> exactArithmetic(Op op, Decimal a, Decimal b) {
    qint64 r = 0;
    switch (op) {
    case Op::Add:
        if (__builtin_add_overflow(a.raw, b.raw, &r)) return std::nullopt;
        return decimalValue(r);
    case Op::Sub:
        if (__builtin_sub_overflow(a.raw, b.raw, &r)) return std::nullopt;
        return decimalValue(r);
    case Op::Mul: {
        const __int128 p = __int128(a.raw) * b.raw;
        if (p % Decimal::kScale != 0) return std::nullopt;
        const __int128 q = p / Decimal::kScale;
        if (q < std::numeric_limits<qint64>::min() || q > std::numeric_limits<qint64>::max()) return std::nullopt;
        return decimalValue(qint64(q));
    }
    default: return std::nullopt;
    }
}

// A decimal, or a number written in the formula that is one (a whole number or a decimal of at
// most four places): an amount and the figures written beside it stay exact. Any other real,
// a Double column's too, is a real.
std::optional<Decimal> exactOperand(const QVariant& v, const Node& node) {
    if (isDecimal(v)) return decimalOf(v);
    if (node.op == Op::Const && v.typeId() == QMetaType::Double) return decimalOfReal(v.toDouble());
    return std::nullopt;
}

// A decimal rounded half away from zero to `places` (0 to 4) decimals, as Round rounds a real.
QVariant roundedDecimal(Decimal d, int places) {
    qint64 unit = 1;
    for (int i = places; i < 4; ++i) unit *= 10;
    const qint64 mag = d.raw < 0 ? -d.raw : d.raw;
    const qint64 rounded = (mag / unit + (mag % unit * 2 >= unit ? 1 : 0)) * unit;
    return decimalValue(d.raw < 0 ? -rounded : rounded);
}

class Evaluator {
public:
    explicit Evaluator(FormulaContext& c) : c_(c) {}

    QVariant eval(const Node& n) {
        switch (n.op) {
        case Op::Const: return n.value;
        case Op::Field: return normalise(field(n, false));
        case Op::FormulaRef: return n.place >= 0 ? c_.namedFormulaAt(n.place) : c_.namedFormula(n.name);
        case Op::Special: return c_.special(n.special);
        case Op::Neg: {
            const QVariant v = eval(*n.kids[0]);
            if (isNull(v)) return {};
            if (!isNumber(v)) fault(QStringLiteral("%1 に - は付けられません").arg(typeName(v)));
            if (isDecimal(v)) return decimalValue(-decimalOf(v).raw);
            return -realOf(v);
        }
        case Op::Not: {
            const QVariant v = eval(*n.kids[0]);
            if (isNull(v)) return {};
            return !boolOf(v, "Not");
        }
        case Op::And:
        case Op::Or: return logic(n);
        case Op::If: {
            const QVariant cond = eval(*n.kids[0]);
            const bool yes = !isNull(cond) && boolOf(cond, "If");
            if (yes) return eval(*n.kids[1]);
            return n.kids.size() > 2 ? eval(*n.kids[2]) : QVariant();
        }
        case Op::In: return inList(n);
        case Op::List: fault(QStringLiteral("[ ] の一覧は in の右側にだけ書けます"));
        case Op::Call: return call(n);
        default: return arithmetic(n);
        }
    }

private:
    QVariant field(const Node& n, bool raw) { return n.place >= 0 ? c_.fieldAt(n.place, raw) : c_.fieldValue(n.key, raw); }

    static QVariant normalise(const QVariant& v) {
        if (isNumber(v) && v.typeId() != QMetaType::Double && !isDecimal(v)) return v.toDouble();
        return v;
    }

    static bool boolOf(const QVariant& v, const char* where) {
        if (!isBool(v))
            fault(QStringLiteral("%1 には真偽値が要りますが %2 です").arg(QLatin1String(where), typeName(v)));
        return v.toBool();
    }

    QVariant logic(const Node& n) {
        const bool isAnd = n.op == Op::And;
        const char* word = isAnd ? "And" : "Or";
        const QVariant a = eval(*n.kids[0]);
        if (!isNull(a) && boolOf(a, word) != isAnd) return !isAnd;  // decided by the left side
        const QVariant b = eval(*n.kids[1]);
        if (!isNull(b) && boolOf(b, word) != isAnd) return !isAnd;
        if (isNull(a) || isNull(b)) return {};
        return isAnd;
    }

    QVariant inList(const Node& n) {
        const QVariant x = eval(*n.kids[0]);
        const Node& right = *n.kids[1];
        if (right.op == Op::List) {
            if (isNull(x)) return {};
            for (const auto& k : right.kids) {
                const QVariant v = eval(*k);
                if (!isNull(v) && compareValues(x, v) == 0) return true;
            }
            return false;
        }
        const QVariant hay = eval(right);
        if (isNull(x) || isNull(hay)) return {};
        if (!isText(x) || !isText(hay))
            fault(QStringLiteral("in の右側は [ ] の一覧か文字列です"));
        return hay.toString().contains(x.toString(), Qt::CaseInsensitive);
    }

    QVariant arithmetic(const Node& n) {
        const QVariant a = eval(*n.kids[0]);
        const QVariant b = eval(*n.kids[1]);
        if (n.op == Op::Concat) return textOf(a) + textOf(b);
        if (isNull(a) || isNull(b)) return {};
        switch (n.op) {
        case Op::Eq: return compareValues(a, b) == 0;
        case Op::Ne: return compareValues(a, b) != 0;
        case Op::Lt: return compareValues(a, b) < 0;
        case Op::Gt: return compareValues(a, b) > 0;
        case Op::Le: return compareValues(a, b) <= 0;
        case Op::Ge: return compareValues(a, b) >= 0;
        default: break;
        }
        if ((isDecimal(a) || isDecimal(b)) && n.op != Op::Div) {
            const std::optional<Decimal> x = exactOperand(a, *n.kids[0]), y = exactOperand(b, *n.kids[1]);
            if (x && y)
                if (const std::optional<QVariant> exact = exactArithmetic(n.op, *x, *y)) return *exact;
        }
        if (isNumber(a) && isNumber(b)) {
            const double x = realOf(a), y = realOf(b);
            switch (n.op) {
            case Op::Add: return x + y;
            case Op::Sub: return x - y;
            case Op::Mul: return x * y;
            case Op::Div:
                if (y == 0) fault(QStringLiteral("0 で割ることはできません"));
                return x / y;
            default: break;
            }
        }
        if (n.op == Op::Add && isText(a) && isText(b)) return a.toString() + b.toString();
        if ((n.op == Op::Add || n.op == Op::Sub) && isDate(a) && isNumber(b)) {
            const double days = n.op == Op::Add ? realOf(b) : -realOf(b);
            if (a.typeId() == QMetaType::QDate) return a.toDate().addDays(qint64(std::floor(days)));
            return a.toDateTime().addSecs(qint64(std::llround(days * 86400)));
        }
        if (n.op == Op::Sub && isDate(a) && isDate(b))
            return double(asDateTime(b).secsTo(asDateTime(a))) / 86400.0;
        static const char* const names[] = {"+", "-", "*", "/"};
        const int idx = n.op == Op::Add ? 0 : n.op == Op::Sub ? 1 : n.op == Op::Mul ? 2 : 3;
        fault(QStringLiteral("%1 %2 %3 は計算できません").arg(typeName(a), QLatin1String(names[idx]), typeName(b)));
    }

    QVariant call(const Node& n) {
        const QString& fn = n.name;
        if (n.func == Func::IsNull) {
            const Node& arg = *n.kids[0];
            return arg.op == Op::Field ? isNull(field(arg, true)) : isNull(eval(arg));
        }
        std::vector<QVariant> a;
        for (const auto& k : n.kids) a.push_back(eval(*k));
        for (const QVariant& v : a)
            if (isNull(v)) return {};
        auto num = [&](size_t i) { return toNumberValue(a[i], fn); };
        auto text = [&](size_t i) {
            if (!isText(a[i])) fault(QStringLiteral("%1 には文字列が要りますが %2 です").arg(fn, typeName(a[i])));
            return a[i].toString();
        };
        auto date = [&](size_t i) {
            if (!isDate(a[i])) fault(QStringLiteral("%1 には日付が要りますが %2 です").arg(fn, typeName(a[i])));
            return asDateTime(a[i]).date();
        };
        auto count = [&](size_t i) {
            const double d = num(i);
            return d < 0 ? qsizetype(0) : qsizetype(std::floor(d));
        };
        switch (n.func) {
        case Func::ToNumber: return isDecimal(a[0]) ? a[0] : QVariant(toNumberValue(a[0], fn));
        case Func::ToText:
            if (a.size() == 2) {
                if (isText(a[1])) return formatValue(a[0], a[1].toString());
                const int dec = int(num(1));
                QString f = QStringLiteral("#,##0");
                if (dec > 0) f += QLatin1Char('.') + QString(dec, QLatin1Char('0'));
                return isDecimal(a[0]) ? formatDecimal(decimalOf(a[0]).raw, f) : formatNumber(toNumberValue(a[0], fn), f);
            }
            return textOf(a[0]);
        case Func::Round: {
            const int places = a.size() > 1 ? int(num(1)) : 0;
            if (isDecimal(a[0]) && places >= 0 && places <= 4) return roundedDecimal(decimalOf(a[0]), places);
            return roundHalfAway(num(0), places);
        }
        case Func::Date: {
            if (a.size() == 1) {
                if (isDate(a[0])) return asDateTime(a[0]).date();
                const QDate d = QDate::fromString(text(0), QStringLiteral("yyyy/M/d"));
                if (!d.isValid()) fault(QStringLiteral("%1: 「%2」は日付ではありません").arg(fn, a[0].toString()));
                return d;
            }
            const QDate d(int(num(0)), int(num(1)), int(num(2)));
            if (!d.isValid()) fault(QStringLiteral("%1: その日付はありません").arg(fn));
            return d;
        }
        case Func::Trim: return text(0).trimmed();
        case Func::Len: return double(text(0).size());
        case Func::Left: return text(0).left(count(1));
        case Func::Right: return text(0).right(count(1));
        case Func::Mid: {
            const qsizetype start = std::max<qsizetype>(count(1), 1) - 1;
            return a.size() > 2 ? text(0).mid(start, count(2)) : text(0).mid(start);
        }
        case Func::Year: return double(date(0).year());
        case Func::Month: return double(date(0).month());
        case Func::Day: return double(date(0).day());
        case Func::IsNull: break;
        }
        return {};
    }

    FormulaContext& c_;
};

}  // namespace

QVariant evaluate(const Node& n, FormulaContext& context) { return Evaluator(context).eval(n); }

}  // namespace report::formula
