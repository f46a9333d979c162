#include "platform/report/Formula.h"

#include "platform/report/Format.h"
#include "platform/report/Selection.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <vector>

namespace report {

namespace {

enum class Func { ToNumber, ToText, Round, Date, IsNull, Trim, Left, Right, Mid, Len, Year, Month, Day };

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

// An error inside one formula; the formula adds its own name to it.
struct FormulaFault {
    QString reason;
};

}  // namespace

struct FormulaNode {
    enum class Op {
        Const, Field, FormulaRef, Special, Neg, Not, Add, Sub, Mul, Div, Concat,
        Eq, Ne, Lt, Gt, Le, Ge, And, Or, In, If, Call, List,
    };
    Op op = Op::Const;
    QVariant value;
    FieldKey key;
    QString name;
    Special special = Special::PageNumber;
    Func func = Func::ToNumber;
    std::vector<std::unique_ptr<FormulaNode>> kids;
};

using Node = FormulaNode;
using NodePtr = std::unique_ptr<FormulaNode>;
using Op = FormulaNode::Op;

// ---------------------------------------------------------------- tokens and parser

class FormulaParser {
public:
    FormulaParser(const QString& text, Formula& out) : s_(text), out_(out) {}
    // The parsed tree of a formula, for what reads it as a whole (the conditions a selection implies).
    static const FormulaNode* rootOf(const Formula& f) { return f.root_.get(); }

    NodePtr parseAll() {
        next();
        if (tok_.kind == Tok::End) fail(QStringLiteral("式が空です"));
        NodePtr n = expression();
        if (tok_.kind != Tok::End) fail(QStringLiteral("「%1」の前で式が終わるはずです").arg(tok_.text));
        return n;
    }

private:
    enum class Tok { End, Number, String, DateLit, Field, FormulaRef, Ident, Sym };
    struct Token {
        Tok kind = Tok::End;
        QString text;  // identifier (lower-cased in `lower`), symbol, literal contents
        QString lower;
        QVariant value;
        qsizetype pos = 0;
    };

    [[noreturn]] void fail(const QString& reason) const {
        throw FormulaFault{QStringLiteral("%1（%2 文字目）").arg(reason).arg(tok_.pos + 1)};
    }

    void skipBlanks() {
        for (;;) {
            while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
            if (i_ + 1 < s_.size() && s_[i_] == QLatin1Char('/') && s_[i_ + 1] == QLatin1Char('/')) {
                while (i_ < s_.size() && s_[i_] != QLatin1Char('\n')) ++i_;
                continue;
            }
            return;
        }
    }

    void next() {
        skipBlanks();
        tok_ = Token{};
        tok_.pos = i_;
        if (i_ >= s_.size()) return;
        const QChar c = s_[i_];
        if ((c.isDigit() && c.unicode() < 128) ||
            (c == QLatin1Char('.') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() && s_[i_].unicode() < 128)) ++i_;
            if (i_ < s_.size() && s_[i_] == QLatin1Char('.')) {
                ++i_;
                while (i_ < s_.size() && (s_[i_].isDigit() && s_[i_].unicode() < 128)) ++i_;
            }
            tok_.kind = Tok::Number;
            tok_.text = s_.mid(start, i_ - start);
            tok_.value = tok_.text.toDouble();
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString v;
            ++i_;
            for (;;) {
                if (i_ >= s_.size()) fail(QStringLiteral("文字列の終わりの %1 がありません").arg(c));
                if (s_[i_] == c) {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        v += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                v += s_[i_++];
            }
            tok_.kind = Tok::String;
            tok_.text = v;
            tok_.value = v;
            return;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype end = s_.indexOf(QLatin1Char('#'), i_ + 1);
            if (end < 0) fail(QStringLiteral("日付の終わりの # がありません"));
            const QString body = s_.mid(i_ + 1, end - i_ - 1).trimmed();
            i_ = end + 1;
            tok_.kind = Tok::DateLit;
            tok_.text = body;
            tok_.value = parseDateLiteral(body);
            if (!tok_.value.isValid()) fail(QStringLiteral("日付 #%1# を読み取れません").arg(body));
            return;
        }
        if (c == QLatin1Char('{')) {
            const qsizetype end = s_.indexOf(QLatin1Char('}'), i_ + 1);
            if (end < 0) fail(QStringLiteral("項目名の終わりの } がありません"));
            const QString body = s_.mid(i_ + 1, end - i_ - 1).trimmed();
            i_ = end + 1;
            if (body.startsWith(QLatin1Char('@'))) {
                tok_.kind = Tok::FormulaRef;
                tok_.text = body.mid(1).trimmed();
                if (tok_.text.isEmpty()) fail(QStringLiteral("{@} に式の名前がありません"));
                return;
            }
            const qsizetype dot = body.indexOf(QLatin1Char('.'));
            if (dot <= 0 || dot == body.size() - 1)
                fail(QStringLiteral("{%1} は {テーブル名.項目名} の形ではありません").arg(body));
            tok_.kind = Tok::Field;
            tok_.text = body.left(dot).trimmed();
            tok_.lower = body.mid(dot + 1).trimmed();  // the field name
            return;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == QLatin1Char('_'))) ++i_;
            tok_.kind = Tok::Ident;
            tok_.text = s_.mid(start, i_ - start);
            tok_.lower = tok_.text.toLower();
            return;
        }
        static const char* const twoChar[] = {"<>", "<=", ">="};
        for (const char* op : twoChar) {
            if (s_.mid(i_, 2) == QLatin1String(op)) {
                tok_.kind = Tok::Sym;
                tok_.text = QLatin1String(op);
                i_ += 2;
                return;
            }
        }
        if (QStringLiteral("=<>+-*/&()[],").contains(c)) {
            tok_.kind = Tok::Sym;
            tok_.text = c;
            ++i_;
            return;
        }
        fail(QStringLiteral("「%1」は式に使えない文字です").arg(c));
    }

    static QVariant parseDateLiteral(const QString& body) {
        for (const char* f : {"yyyy/M/d H:m:s", "yyyy-M-d H:m:s", "yyyy/M/d H:m", "yyyy-M-d H:m"}) {
            const QDateTime dt = QDateTime::fromString(body, QLatin1String(f));
            if (dt.isValid()) return dt;
        }
        for (const char* f : {"yyyy/M/d", "yyyy-M-d"}) {
            const QDate d = QDate::fromString(body, QLatin1String(f));
            if (d.isValid()) return d;
        }
        return {};
    }

    bool isSym(const char* sym) const { return tok_.kind == Tok::Sym && tok_.text == QLatin1String(sym); }
    bool isWord(const char* word) const { return tok_.kind == Tok::Ident && tok_.lower == QLatin1String(word); }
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
        case Tok::End: fail(QStringLiteral("式が途中で終わっています"));
        case Tok::Number:
        case Tok::String:
        case Tok::DateLit: {
            NodePtr n = constant(tok_.value);
            next();
            return n;
        }
        case Tok::Field: {
            NodePtr n = make(Op::Field);
            n->key = FieldKey{tok_.text, tok_.lower};
            if (!out_.fields_.contains(n->key)) out_.fields_ << n->key;
            next();
            return n;
        }
        case Tok::FormulaRef: {
            NodePtr n = make(Op::FormulaRef);
            n->name = tok_.text;
            if (!out_.formulaNames_.contains(n->name, Qt::CaseInsensitive)) out_.formulaNames_ << n->name;
            next();
            return n;
        }
        case Tok::Sym:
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
        case Tok::Ident: break;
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
                out_.specials_ |= 1u << unsigned(sp.special);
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
                throw FormulaFault{QStringLiteral("%1 の引数の数が違います").arg(shown)};
            return n;
        }
        fail(QStringLiteral("「%1」は知らない名前です").arg(tok_.text));
    }

    const QString& s_;
    Formula& out_;
    qsizetype i_ = 0;
    Token tok_;
};

// ---------------------------------------------------------------- evaluation

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}
bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }
bool isBool(const QVariant& v) { return v.typeId() == QMetaType::Bool; }
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
QDateTime asDateTime(const QVariant& v) {
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

QString typeName(const QVariant& v) {
    if (isNumber(v)) return QStringLiteral("数値");
    if (isText(v)) return QStringLiteral("文字列");
    if (isDate(v)) return QStringLiteral("日付");
    if (isBool(v)) return QStringLiteral("真偽値");
    return QStringLiteral("空の値");
}

[[noreturn]] void fault(const QString& reason) { throw FormulaFault{reason}; }

int compareValues(const QVariant& a, const QVariant& b) {
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isText(a) && isText(b)) return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    if (isDate(a) && isDate(b)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isBool(a) && isBool(b)) return int(a.toBool()) - int(b.toBool());
    fault(QStringLiteral("%1 と %2 は比べられません").arg(typeName(a), typeName(b)));
}

double toNumberValue(const QVariant& v, const QString& fn) {
    if (isNumber(v)) return v.toDouble();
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

class Evaluator {
public:
    explicit Evaluator(FormulaContext& c) : c_(c) {}

    QVariant eval(const Node& n) {
        switch (n.op) {
        case Op::Const: return n.value;
        case Op::Field: return normalise(c_.fieldValue(n.key, false));
        case Op::FormulaRef: return c_.namedFormula(n.name);
        case Op::Special: return c_.special(n.special);
        case Op::Neg: {
            const QVariant v = eval(*n.kids[0]);
            if (isNull(v)) return {};
            if (!isNumber(v)) fault(QStringLiteral("%1 に - は付けられません").arg(typeName(v)));
            return -v.toDouble();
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
    static QVariant normalise(const QVariant& v) {
        if (isNumber(v) && v.typeId() != QMetaType::Double) return v.toDouble();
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
        if (isNumber(a) && isNumber(b)) {
            const double x = a.toDouble(), y = b.toDouble();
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
            const double days = n.op == Op::Add ? b.toDouble() : -b.toDouble();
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
            return arg.op == Op::Field ? isNull(c_.fieldValue(arg.key, true)) : isNull(eval(arg));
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
        case Func::ToNumber: return toNumberValue(a[0], fn);
        case Func::ToText:
            if (a.size() == 2) {
                if (isText(a[1])) return formatValue(a[0], a[1].toString());
                const int dec = int(num(1));
                QString f = QStringLiteral("#,##0");
                if (dec > 0) f += QLatin1Char('.') + QString(dec, QLatin1Char('0'));
                return formatNumber(toNumberValue(a[0], fn), f);
            }
            return textOf(a[0]);
        case Func::Round: return roundHalfAway(num(0), a.size() > 1 ? int(num(1)) : 0);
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

// ---------------------------------------------------------------- Formula

Formula::Formula() = default;

Formula Formula::parse(const QString& text, const QString& name) {
    Formula f;
    f.name_ = name;
    f.text_ = text;
    try {
        FormulaParser p(text, f);
        f.root_ = p.parseAll();
    } catch (const FormulaFault& e) {
        throw ReportError(ErrFormula, QStringLiteral("式「%1」を読み取れません: %2\n%3").arg(name, e.reason, text));
    }
    return f;
}

bool Formula::uses(Special which) const { return specials_ & (1u << unsigned(which)); }

QVariant Formula::evaluate(FormulaContext& context) const {
    if (!root_) return {};
    try {
        Evaluator ev(context);
        return ev.eval(*root_);
    } catch (const FormulaFault& e) {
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
            Evaluator ev(c_);
            *out = ev.eval(n);
            return true;
        } catch (const FormulaFault&) {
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
