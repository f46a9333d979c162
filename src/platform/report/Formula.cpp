#include "platform/report/Formula.h"

#include "platform/report/FormulaEvaluator.h"
#include "platform/report/FormulaParser.h"
#include "platform/report/Selection.h"

#include <cmath>

namespace report {

using formula::isBool;
using formula::isNull;
using formula::typeName;
using Op = FormulaNode::Op;

bool isDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }
Decimal decimalOf(const QVariant& v) { return *static_cast<const Decimal*>(v.constData()); }
QVariant decimalValue(qint64 raw) { return QVariant::fromValue(Decimal{raw}); }

double realOf(Decimal d) {
    const quint64 mag = d.raw < 0 ? 0 - quint64(d.raw) : quint64(d.raw);
    // Below 2^53 both are exact reals and the quotient is rounded once; above, the text is read.
    if (mag < (quint64(1) << 53)) return double(d.raw) / double(Decimal::kScale);
    return QStringLiteral("%1%2.%3")
        .arg(d.raw < 0 ? QStringLiteral("-") : QString())
        .arg(mag / Decimal::kScale)
        .arg(mag % Decimal::kScale, 4, 10, QLatin1Char('0'))
        .toDouble();
}

double realOf(const QVariant& v) { return isDecimal(v) ? realOf(decimalOf(v)) : v.toDouble(); }

std::optional<Decimal> decimalOfReal(double d) {
    if (!std::isfinite(d) || std::fabs(d) >= 9.0e14) return std::nullopt;
    // The decimal is the ten-thousandth whose own nearest real is d: the product rounds to it
    // below 2^50 ten-thousandths, and lies within two of it below 2^53.
    const qint64 near = std::llround(d * double(Decimal::kScale));
    for (const qint64 step : {0, -1, 1, -2, 2})
        if (realOf(Decimal{near + step}) == d) return Decimal{near + step};
    return std::nullopt;
}

Formula::Formula() = default;

Formula Formula::parse(const QString& text, const QString& name) {
    Formula f;
    f.name_ = name;
    f.text_ = text;
    try {
        FormulaParser::parse(text, f);
    } catch (const formula::Fault& e) {
        throw ReportError(ErrFormula, QStringLiteral("式「%1」を読み取れません: %2\n%3").arg(name, e.reason, text));
    }
    return f;
}

QVariant FormulaContext::fieldAt(int, bool) { return {}; }
QVariant FormulaContext::namedFormulaAt(int) { return {}; }

namespace {

NodePtr boundCopy(const Node& n, const std::function<int(const FieldKey&)>& column,
                  const std::function<int(const QString&)>& formula) {
    auto c = std::make_unique<Node>();
    c->op = n.op;
    c->value = n.value;
    c->key = n.key;
    c->name = n.name;
    c->special = n.special;
    c->func = n.func;
    c->place = n.op == Op::Field ? column(n.key) : n.op == Op::FormulaRef ? formula(n.name) : n.place;
    c->kids.reserve(n.kids.size());
    for (const auto& k : n.kids) c->kids.push_back(boundCopy(*k, column, formula));
    return c;
}

}  // namespace

Formula Formula::bound(const std::function<int(const FieldKey&)>& column,
                       const std::function<int(const QString&)>& formula) const {
    Formula f = *this;
    if (root_) f.root_ = boundCopy(*root_, column, formula);
    return f;
}

bool Formula::uses(Special which) const { return specials_ & (1u << unsigned(which)); }

bool Formula::isPlainValue() const {
    return !root_ || root_->op == FormulaNode::Op::Const || root_->op == FormulaNode::Op::Field;
}

QVariant Formula::evaluate(FormulaContext& context) const {
    if (!root_) return {};
    try {
        return formula::evaluate(*root_, context);
    } catch (const formula::Fault& e) {
        throw ReportError(ErrFormula, QStringLiteral("式「%1」を計算できません: %2\n%3").arg(name_, e.reason, text_));
    }
}

bool Formula::isTrue(FormulaContext& context) const {
    const QVariant v = evaluate(context);
    if (isNull(v)) return false;
    if (!isBool(v))
        throw ReportError(ErrFormula, QStringLiteral("式「%1」の結果が真偽値ではありません（%2）\n%3")
                                          .arg(name_, typeName(v), text_));
    return v.toBool();
}

namespace {

// The comparisons a node's True implies; fixed parts evaluated, all else left out.
class Implied {
public:
    Implied(FormulaContext& c, const std::function<bool(const QString&)>& fixed) : c_(c), fixed_(fixed) {}

    void collect(const Node& n, QList<FieldCondition>& out) {
        switch (n.op) {
        case Op::And:
            collect(*n.kids[0], out);
            collect(*n.kids[1], out);
            return;
        case Op::If: {
            if (!readsNoRecord(*n.kids[0])) return;
            QVariant cond;
            if (!value(*n.kids[0], &cond)) return;
            if (!isNull(cond) && isBool(cond) && cond.toBool()) collect(*n.kids[1], out);
            else if (n.kids.size() > 2 && (isNull(cond) || isBool(cond))) collect(*n.kids[2], out);
            return;
        }
        case Op::Eq:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge: {
            const bool left = n.kids[0]->op == Op::Field && readsNoRecord(*n.kids[1]);
            const bool right = !left && n.kids[1]->op == Op::Field && readsNoRecord(*n.kids[0]);
            if (!left && !right) return;
            QVariant v;
            if (!value(*n.kids[left ? 1 : 0], &v) || isNull(v)) return;
            using Cmp = FieldCondition::Cmp;
            // With the field on the right the comparison is read from the field's side.
            Cmp cmp = n.op == Op::Eq ? Cmp::Eq : n.op == Op::Lt ? Cmp::Lt : n.op == Op::Gt ? Cmp::Gt
                      : n.op == Op::Le ? Cmp::Le : Cmp::Ge;
            if (right) cmp = cmp == Cmp::Lt ? Cmp::Gt : cmp == Cmp::Gt ? Cmp::Lt : cmp == Cmp::Le ? Cmp::Ge
                             : cmp == Cmp::Ge ? Cmp::Le : cmp;
            out << FieldCondition{n.kids[left ? 0 : 1]->key, cmp, {v}};
            return;
        }
        case Op::In: {
            const Node& list = *n.kids[1];
            if (n.kids[0]->op != Op::Field || list.op != Op::List) return;
            QVariantList values;
            for (const auto& k : list.kids) {
                QVariant v;
                if (!readsNoRecord(*k) || !value(*k, &v)) return;
                if (!isNull(v)) values << v;  // a Null item matches nothing
            }
            out << FieldCondition{n.kids[0]->key, FieldCondition::Cmp::In, values};
            return;
        }
        default: return;
        }
    }

private:
    bool readsNoRecord(const Node& n) const {
        switch (n.op) {
        case Op::Field:
        case Op::Special: return false;
        case Op::FormulaRef: return fixed_ && fixed_(n.name);
        default:
            for (const auto& k : n.kids)
                if (!readsNoRecord(*k)) return false;
            return true;
        }
    }

    // A part that fails here fails again for the records; the run says so then.
    bool value(const Node& n, QVariant* out) {
        try {
            *out = formula::evaluate(n, c_);
            return true;
        } catch (const formula::Fault&) {
            return false;
        } catch (const ReportError&) {
            return false;
        }
    }

    FormulaContext& c_;
    const std::function<bool(const QString&)>& fixed_;
};

}  // namespace

QList<FieldCondition> impliedConditions(const Formula& selection, FormulaContext& context,
                                        const std::function<bool(const QString&)>& fixed) {
    QList<FieldCondition> out;
    if (const FormulaNode* root = FormulaParser::rootOf(selection)) Implied(context, fixed).collect(*root, out);
    return out;
}

bool splitTextFormula(const QString& slot, QString* name, QString* text) {
    const qsizetype eq = slot.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    *name = slot.left(eq).trimmed();
    *text = slot.mid(eq + 1);
    return !name->isEmpty();
}

QString formulaLiteral(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace report
