// Jet SQL translated to SQLite's dialect from its parsed tree, never by text substitution.
#include "platform/db/SqlTranslator.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/JetParser.h"
#include "platform/db/JetValue.h"
#include "platform/db/SqliteSupport.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace jet::sql {

using ast::Expr;
using ast::Op;
using ast::Select;
using ast::Statement;
using ast::TableRef;

namespace {

using lite::quoteText;
using lite::quoteId;

QString qualified(const QStringList& parts) {
    QStringList q;
    for (const QString& p : parts) q << quoteId(p);
    return q.join(u'.');
}

QString literalSql(const QVariant& v) {
    switch (detail::kindOf(v)) {
    case detail::Kind::Null: return QStringLiteral("NULL");
    case detail::Kind::Int: {
        qint64 i = v.toLongLong();
        return i < 0 ? u'(' + QString::number(i) + u')' : QString::number(i);
    }
    case detail::Kind::Double: {
        double d = v.toDouble();
        char buf[40];
        // Seventeen significant digits are enough to read back the same double, so 0.1 is written
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        QString s = QString::fromLatin1(buf);
        // %.17g prints 2.0 as "2", which SQLite would read as an integer; the added ".0" keeps it
        // a real. Text with an exponent already is one.
        if (!s.contains(u'.') && !s.contains(u'e') && !s.contains(u'n') && !s.contains(u'i')) s += QStringLiteral(".0");
        return d < 0 ? u'(' + s + u')' : s;
    }
    case detail::Kind::Date: return quoteText(detail::storageText(detail::toDate(v)));
    default: return quoteText(detail::toText(v));
    }
}

// Arithmetic, concatenation and logical operators become calls to jet_ functions. expr tries
// comparisonSql first, so comparisons do not get this far; a new Op needs an entry in one of the
// two tables, because the name returned here is used without a null test.
const char* opFunction(Op op) {
    switch (op) {
    case Op::Add: return "jet_add";
    case Op::Sub: return "jet_sub";
    case Op::Mul: return "jet_mul";
    case Op::Div: return "jet_div";
    case Op::IntDiv: return "jet_idiv";
    case Op::Mod: return "jet_mod";
    case Op::Pow: return "jet_pow";
    case Op::Concat: return "jet_concat";
    case Op::And: return "jet_and";
    case Op::Or: return "jet_or";
    case Op::Xor: return "jet_xor";
    case Op::Eqv: return "jet_eqv";
    case Op::Imp: return "jet_imp";
    default: return nullptr;
    }
}

const char* comparisonSql(Op op) {
    switch (op) {
    case Op::Eq: return " = ";
    case Op::Ne: return " <> ";
    case Op::Lt: return " < ";
    case Op::Le: return " <= ";
    case Op::Gt: return " > ";
    case Op::Ge: return " >= ";
    default: return nullptr;
    }
}

// Says how the surrounding SQL uses a result. Value needs a Jet value, in which True is -1; Bool
// is a condition such as WHERE or ON, where SQLite's own 0 and 1 serve and native AND, OR and NOT
// can be used.
enum class Ctx { Value, Bool };

// Turns the parsed tree into SQL text by recursion, and on the way records in out_ the tables,
// text files and external databases it meets. Rendering therefore has side effects: a table
// reference rendered twice is listed twice, and the methods that need a second rendering take the
// extra entry off again.
class Translator {
public:
    explicit Translator(Translated& out) : out_(out) {}

    QString expr(const Expr& e, Ctx ctx);
    QString select(const Select& s, bool topLevel);
    QString fromList(const std::vector<ast::TableRefPtr>& from);
    QString tableSql(const TableRef& t);
    void update(const Statement& st);
    void remove(const Statement& st);
    QString targetTable(const QStringList& name, bool hasIn, const QString& path);

private:
    QString comparison(const Expr& a, const Expr& b, const char* op) {
        // A column brings its own collation; anything else compares as Jet compares text.
        QString s = u'(' + expr(a, Ctx::Value) + QLatin1String(op) + expr(b, Ctx::Value);
        // COLLATE binds to the right operand alone, but SQLite applies an explicit collation on
        // either side to the whole comparison.
        if (a.kind != Expr::Kind::Name && b.kind != Expr::Kind::Name) s += QStringLiteral(" COLLATE JETTEXT");
        return s + u')';
    }
    // SQLite's comparisons give 1, 0 or NULL; negated they become -1, 0 or NULL, which are Jet's
    // True, False and Null.
    static QString asValue(const QString& boolSql) { return QStringLiteral("-(") + boolSql + u')'; }
    QString externalAlias(const QString& path) {
        // Paths that differ only in case share one alias, so a database named twice is listed
        // once. New ones count up from jet_ext1.
        for (const auto& x : out_.externalDatabases)
            if (x.path.compare(path, Qt::CaseInsensitive) == 0) return x.alias;
        ExternalDatabase x;
        x.path = path;
        x.alias = QStringLiteral("jet_ext%1").arg(out_.externalDatabases.size() + 1);
        out_.externalDatabases << x;
        return x.alias;
    }
    QString call(const Expr& e, Ctx ctx);
    QString selectItems(const Select& s, bool topLevel);

    Translated& out_;
    // Runs on across one statement; the first unnamed column that needs a number becomes Expr1000.
    int exprNumber_ = 1000;
};

QString Translator::expr(const Expr& e, Ctx ctx) {
    switch (e.kind) {
    case Expr::Kind::Literal: return literalSql(e.value);
    case Expr::Kind::Name: return qualified(e.parts);
    case Expr::Kind::Star: return e.parts.isEmpty() ? QStringLiteral("*") : qualified(e.parts) + QStringLiteral(".*");
    // SQLite numbers parameters from 1, the tree from 0. A numbered marker may occur several times
    // and still takes one bound value, which the percent form of TOP relies on, as it repeats the
    // query text.
    case Expr::Kind::Param: return u'?' + QString::number(e.index + 1);
    case Expr::Kind::Neg: return QStringLiteral("jet_neg(") + expr(*e.args[0], Ctx::Value) + u')';
    case Expr::Kind::Not:
        if (ctx == Ctx::Bool) return QStringLiteral("(NOT ") + expr(*e.args[0], Ctx::Bool) + u')';
        return QStringLiteral("jet_not(") + expr(*e.args[0], Ctx::Value) + u')';
    case Expr::Kind::Binary: {
        if (const char* cmp = comparisonSql(e.op)) {
            QString s = comparison(*e.args[0], *e.args[1], cmp);
            return ctx == Ctx::Bool ? s : asValue(s);
        }
        // Xor, Eqv and Imp are not written natively, so even in a condition they go to their
        // functions, with both operands as Jet values.
        if (ctx == Ctx::Bool && (e.op == Op::And || e.op == Op::Or))
            return u'(' + expr(*e.args[0], Ctx::Bool) + (e.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
                   expr(*e.args[1], Ctx::Bool) + u')';
        return QLatin1String(opFunction(e.op)) + u'(' + expr(*e.args[0], Ctx::Value) + QStringLiteral(", ") +
               expr(*e.args[1], Ctx::Value) + u')';
    }
    case Expr::Kind::IsNull: {
        QString s = u'(' + expr(*e.args[0], Ctx::Value) + (e.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        return ctx == Ctx::Bool ? s : asValue(s);
    }
    case Expr::Kind::Between: {
        QString x = expr(*e.args[0], Ctx::Value);
        // The collation goes on the tested value, because it is the left operand of both
        // comparisons that BETWEEN stands for. At the end it would attach to the upper bound
        // alone.
        if (e.args[0]->kind != Expr::Kind::Name) x += QStringLiteral(" COLLATE JETTEXT");
        QString s = u'(' + x + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
                    expr(*e.args[1], Ctx::Value) + QStringLiteral(" AND ") + expr(*e.args[2], Ctx::Value) + u')';
        return ctx == Ctx::Bool ? s : asValue(s);
    }
    case Expr::Kind::InList:
    case Expr::Kind::InSelect: {
        QString x = expr(*e.args[0], Ctx::Value);
        // SQLite takes the collation of IN from the left side, so a suffix on a list item would
        // not serve.
        if (e.args[0]->kind != Expr::Kind::Name) x += QStringLiteral(" COLLATE JETTEXT");
        QStringList items;
        if (e.kind == Expr::Kind::InSelect) items << select(*e.sub, false);
        else
            for (size_t i = 1; i < e.args.size(); ++i) items << expr(*e.args[i], Ctx::Value);
        QString s = u'(' + x + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + items.join(QStringLiteral(", ")) +
                    QStringLiteral("))");
        return ctx == Ctx::Bool ? s : asValue(s);
    }
    case Expr::Kind::Like: {
        QString s = QStringLiteral("jet_like(") + expr(*e.args[0], Ctx::Value) + QStringLiteral(", ") +
                    expr(*e.args[1], Ctx::Value) + u')';
        if (!e.negated) return s;
        return ctx == Ctx::Bool ? QStringLiteral("(NOT ") + s + u')' : QStringLiteral("jet_not(") + s + u')';
    }
    case Expr::Kind::Call: return call(e, ctx);
    case Expr::Kind::Subquery: return u'(' + select(*e.sub, false) + u')';
    case Expr::Kind::Exists: {
        QString s = QStringLiteral("(EXISTS (") + select(*e.sub, false) + QStringLiteral("))");
        return ctx == Ctx::Bool ? s : asValue(s);
    }
    }
    return QString();
}

// Functions that need a native SQL form are handled first; the rest become jet_ functions. Names
// are compared exactly, so they must arrive in upper case.
QString Translator::call(const Expr& e, Ctx ctx) {
    const QString& n = e.name;
    auto arg = [&](size_t i, Ctx c = Ctx::Value) { return expr(*e.args[i], c); };
    // CASE evaluates only the branch it picks, which a plain function call would not do, since its
    // arguments are computed first.
    if (n == u"IIF")
        return QStringLiteral("(CASE WHEN ") + arg(0, Ctx::Bool) + QStringLiteral(" THEN ") + arg(1) +
               QStringLiteral(" ELSE ") + arg(2) + QStringLiteral(" END)");
    if (n == u"SWITCH") {
        if (e.args.size() % 2) throw JetError(ErrSyntax, QStringLiteral("関数 'Switch' の引数の数が正しくありません。"));
        QString s = QStringLiteral("(CASE");
        // Switch(a, 1, b, 2) becomes CASE WHEN a THEN 1 WHEN b THEN 2 END. There is no ELSE, so
        // the result is NULL when no condition holds.
        for (size_t i = 0; i + 1 < e.args.size(); i += 2)
            s += QStringLiteral(" WHEN ") + arg(i, Ctx::Bool) + QStringLiteral(" THEN ") + arg(i + 1);
        return s + QStringLiteral(" END)");
    }
    if (n == u"ISNULL") {
        QString s = u'(' + arg(0) + QStringLiteral(" IS NULL)");
        return ctx == Ctx::Bool ? s : asValue(s);
    }
    if (n == u"NZ")  // in a query a lone Nz gives ""
        return QStringLiteral("coalesce(") + arg(0) + QStringLiteral(", ") + (e.args.size() > 1 ? arg(1) : QStringLiteral("''")) + u')';
    if (fn::isAggregate(n)) {
        QString a = e.args[0]->kind == Expr::Kind::Star ? QStringLiteral("*") : arg(0);
        static const std::pair<const char16_t*, const char*> map[] = {
            {u"COUNT", "count"}, {u"SUM", "sum"}, {u"AVG", "avg"}, {u"MIN", "min"}, {u"MAX", "max"},
            {u"FIRST", "jet_first"}, {u"LAST", "jet_last"}, {u"STDEV", "jet_stdev"}, {u"STDEVP", "jet_stdevp"},
            {u"VAR", "jet_var"}, {u"VARP", "jet_varp"},
        };
        for (auto& [j, s] : map)
            if (n == QStringView(j)) {
                if (a == u"*" && n != u"COUNT") throw JetError(ErrSyntax, QStringLiteral("'*' は Count でのみ使えます。"));
                return QLatin1String(s) + u'(' + a + u')';
            }
    }
    // Left(x, 2) is written jet_left(x, 2). Whether such a function exists is not checked here; it
    // shows when SQLite prepares the statement.
    QStringList args;
    for (size_t i = 0; i < e.args.size(); ++i) args << arg(i);
    return QStringLiteral("jet_") + n.toLower() + u'(' + args.join(QStringLiteral(", ")) + u')';
}

// The base table a change over joins aims at, with the name it carries in the FROM clause.
struct BaseTable {
    // Points into the parsed statement, which must stay alive while this is in use.
    const TableRef* ref = nullptr;
    QString refName;  // alias or table name
};

// Walks joins from left to right, so the first entry is the leftmost table. Subqueries are left
// out, as they are no base tables to change.
void collectTables(const TableRef& t, QList<BaseTable>& out) {
    if (t.kind == TableRef::Kind::Join) {
        collectTables(*t.left, out);
        collectTables(*t.right, out);
    } else if (t.kind == TableRef::Kind::Table) {
        out << BaseTable{&t, t.alias.isEmpty() ? t.name.last() : t.alias};
    }
}

// The one table whose fields a DISTINCTROW select over joins shows, or nullptr.
const TableRef* distinctRowTable(const Select& s) {
    if (!s.distinctRow || s.from.size() != 1 || s.from[0]->kind != TableRef::Kind::Join || !s.groupBy.empty() || s.having)
        return nullptr;
    QString owner;
    // Checks that an expression is a plain field or star qualified with the same table as those
    // before it; the first one seen sets the owner. An unqualified field is refused, because its
    // name alone does not say which table it belongs to.
    auto ownedBy = [&](const Expr& e) {
        if ((e.kind != Expr::Kind::Name && e.kind != Expr::Kind::Star) || e.parts.size() < (e.kind == Expr::Kind::Star ? 1 : 2))
            return false;
        // The table name is the last part of "t.*" but the one before the last of "t.f".
        QString q = e.kind == Expr::Kind::Star ? e.parts.last() : e.parts[e.parts.size() - 2];
        if (owner.isEmpty()) owner = q;
        return owner.compare(q, Qt::CaseInsensitive) == 0;
    };
    for (const auto& item : s.items)
        if (!ownedBy(*item.expr)) return nullptr;
    // The rewritten query has only the owner in its FROM clause, so sorting by another table's
    // field could not be resolved there.
    for (const auto& o : s.orderBy)
        if (!ownedBy(*o.expr)) return nullptr;
    QList<BaseTable> tables;
    collectTables(*s.from[0], tables);
    const TableRef* found = nullptr;
    for (const auto& b : tables)
        if (b.refName.compare(owner, Qt::CaseInsensitive) == 0) {
            if (found) return nullptr;
            found = b.ref;
        }
    return found;
}

QString Translator::selectItems(const Select& s, bool topLevel) {
    QStringList items;
    for (const auto& item : s.items) {
        QString sql = expr(*item.expr, Ctx::Value);
        QString alias = item.alias;
        // Captions go only to the first part of the outermost select; subqueries and the sources
        // of an INSERT keep their items as they are.
        if (alias.isEmpty() && topLevel && item.expr->kind != Expr::Kind::Name && item.expr->kind != Expr::Kind::Star) {
            // Jet's captions for unnamed columns: SumOf<field> for an aggregate of a field, else ExprNNNN.
            const Expr& x = *item.expr;
            // Sum of a field Price gives "S" + "um" + "Of" + "Price", that is SumOfPrice. Two
            // further unnamed columns would be Expr1000 and Expr1001.
            if (x.kind == Expr::Kind::Call && fn::isAggregate(x.name) && x.args[0]->kind == Expr::Kind::Name)
                alias = x.name.left(1) + x.name.mid(1).toLower() + QStringLiteral("Of") + x.args[0]->parts.last();
            else
                alias = QStringLiteral("Expr%1").arg(exprNumber_++);
        }
        if (!alias.isEmpty()) sql += QStringLiteral(" AS ") + quoteId(alias);
        items << sql;
    }
    return items.join(QStringLiteral(", "));
}

QString Translator::select(const Select& s, bool topLevel) {
    QString sql;
    // Union parts hang in a chain from s. ORDER BY and TOP are read from the head alone and
    // written after the last part, so they apply to the whole union.
    for (const Select* part = &s; part; part = part->unionNext.get()) {
        QString one = QStringLiteral("SELECT ");
        if (part->distinct) one += QStringLiteral("DISTINCT ");
        if (topLevel && part == &s) out_.distinctRow = part->distinctRow;
        one += selectItems(*part, topLevel && part == &s);
        if (const TableRef* only = part == &s && !s.unionNext ? distinctRowTable(s) : nullptr) {
            // DISTINCTROW over a join showing one table's fields gives each of its rows once.
            QString name = quoteId(only->alias.isEmpty() ? only->name.last() : only->alias);
            // The whole join and its WHERE move into a subquery of rowids, since the condition may
            // name any joined table. "SELECT DISTINCTROW a.x FROM a INNER JOIN b ON ..." becomes
            // "SELECT a.x FROM a WHERE a.rowid IN (SELECT a.rowid FROM a INNER JOIN b ON ...)",
            // and a row of a that matches three rows of b is given once.
            QString inner = QStringLiteral("SELECT ") + name + QStringLiteral(".rowid FROM ") + fromList(part->from);
            if (part->where) inner += QStringLiteral(" WHERE ") + expr(*part->where, Ctx::Bool);
            one += QStringLiteral(" FROM ") + tableSql(*only) + QStringLiteral(" WHERE ") + name + QStringLiteral(".rowid IN (") +
                   inner + u')';
            // fromList has already listed this table, and tableSql has just added it again as the
            // last entry. Nothing may be rendered between the two steps, or the wrong entry goes.
            out_.sourceTables.removeLast();
        } else {
            if (!part->from.empty()) one += QStringLiteral(" FROM ") + fromList(part->from);
            if (part->where) one += QStringLiteral(" WHERE ") + expr(*part->where, Ctx::Bool);
        }
        if (!part->groupBy.empty()) {
            QStringList g;
            for (const auto& x : part->groupBy)
                g << expr(*x, Ctx::Value) + (x->kind == Expr::Kind::Name ? QString() : QStringLiteral(" COLLATE JETTEXT"));
            one += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
        }
        if (part->having) one += QStringLiteral(" HAVING ") + expr(*part->having, Ctx::Bool);
        sql += one;
        if (part->unionNext) sql += part->unionAll ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
    }
    if (!s.orderBy.empty()) {
        QStringList o;
        for (const auto& item : s.orderBy) {
            // A union is ordered by its result columns, which carry no table names.
            QString x = s.unionNext && item.expr->kind == Expr::Kind::Name ? quoteId(item.expr->parts.last())
                                                                             : expr(*item.expr, Ctx::Value);
            // An integer literal means the position of a result column, so it gets no collation.
            bool position = item.expr->kind == Expr::Kind::Literal && detail::kindOf(item.expr->value) == detail::Kind::Int;
            if (item.expr->kind != Expr::Kind::Name && !position) x += QStringLiteral(" COLLATE JETTEXT");
            o << x + (item.desc ? QStringLiteral(" DESC") : QString());
        }
        sql += QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
    }
    if (s.top) {
        // Adding 99 before the integer division rounds up: 10 percent of 25 rows is (250 + 99) /
        // 100 = 3, and an empty result gives 0. The query text is inserted last, so that a percent
        // sign followed by a digit inside it is not replaced by arg.
        if (s.topPercent)
            sql += QStringLiteral(" LIMIT (SELECT (count(*) * %1 + 99) / 100 FROM (%2))").arg(*s.top).arg(sql);
        else
            sql += QStringLiteral(" LIMIT %1").arg(*s.top);
    }
    return sql;
}

QString Translator::fromList(const std::vector<ast::TableRefPtr>& from) {
    QStringList parts;
    for (const auto& t : from) parts << tableSql(*t);
    return parts.join(QStringLiteral(", "));
}

// The database an IN clause names: a text folder ("Text;..."), or another database file.
struct InTarget {
    bool text = false;
    QString path;
};

// Reads "Text;HDR=YES;DATABASE=data" as a text source in the folder data, and ";DATABASE=b.mdb" as
// a database file. A path given separately wins over the DATABASE entry; with neither, the clause
// is an error.
InTarget inTarget(const QString& path, const QString& connect) {
    InTarget t;
    t.path = path;
    QString c = connect.trimmed();
    static const QRegularExpression dbRe(QStringLiteral("(?:^|;)\\s*DATABASE\\s*=\\s*([^;]*)"), QRegularExpression::CaseInsensitiveOption);
    if (auto m = dbRe.match(c); m.hasMatch() && t.path.isEmpty()) t.path = m.captured(1).trimmed();
    t.text = c.startsWith(QStringLiteral("Text"), Qt::CaseInsensitive);
    if (t.path.isEmpty()) throw JetError(ErrSqlSyntax, QStringLiteral("IN 句にデータベースの場所がありません。"));
    return t;
}

QString Translator::tableSql(const TableRef& t) {
    switch (t.kind) {
    case TableRef::Kind::Subquery:
        return u'(' + select(*t.sub, false) + u')' + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteId(t.alias));
    case TableRef::Kind::Join: {
        QString left = tableSql(*t.left);
        QString right = tableSql(*t.right);
        // Joins group to the left by default, so only a join on the right needs parentheses to
        // keep its shape.
        if (t.right->kind == TableRef::Kind::Join) right = u'(' + right + u')';
        const char* kw = t.joinType == TableRef::JoinType::Inner ? " INNER JOIN " : (t.joinType == TableRef::JoinType::Left ? " LEFT JOIN " : " RIGHT JOIN ");
        return left + QLatin1String(kw) + right + QStringLiteral(" ON ") + expr(*t.on, Ctx::Bool);
    }
    case TableRef::Kind::Table: break;
    }
    // Records the bare name, without alias or database. Each call appends, duplicates included.
    out_.sourceTables << t.name.last();
    QString alias = t.alias;
    QString sql;
    // [Text;HDR=YES;DATABASE=<folder>].[file#txt] and [;DATABASE=<path>].[table] name the source inline.
    bool inlineSource = t.name.size() == 2 && t.name[0].contains(u';');
    if (t.hasIn || inlineSource) {
        InTarget in = inlineSource ? inTarget(QString(), t.name[0]) : inTarget(t.inPath, t.inConnect);
        if (in.text) {
            TextSource src;
            src.folder = in.path;
            src.file = t.name.last();
            // Jet writes the dot of a file name as #, so orders#txt stands for orders.txt.
            src.file.replace(u'#', u'.');
            src.alias = QStringLiteral("jet_text%1").arg(out_.textSources.size() + 1);
            out_.textSources << src;
            sql = quoteId(src.alias);
            // Without this, fields qualified with the written name would not resolve, since the
            // source itself is now called jet_text1 or the like.
            if (alias.isEmpty()) alias = t.name.last();
        } else {
            sql = quoteId(externalAlias(in.path)) + u'.' + quoteId(t.name.last());
        }
    } else {
        sql = qualified(t.name);
    }
    if (!alias.isEmpty()) sql += QStringLiteral(" AS ") + quoteId(alias);
    return sql;
}

// Gives the table an INSERT writes to and records it in out_. targetSchema stays empty for an
// unqualified name, holds the preceding part for a qualified one, and the jet_ext alias when an IN
// clause is present.
QString Translator::targetTable(const QStringList& name, bool hasIn, const QString& path) {
    out_.targetTable = name.last();
    if (hasIn) {
        InTarget in = inTarget(path, QString());
        out_.targetSchema = externalAlias(in.path);
        return quoteId(out_.targetSchema) + u'.' + quoteId(name.last());
    }
    if (name.size() > 1) out_.targetSchema = name[name.size() - 2];
    return qualified(name);
}

// Names in use in the FROM clause are tried before underlying table names. With "a AS b, b AS c"
// the qualifier b therefore picks a. Without a qualifier the leftmost table is taken.
BaseTable pickTarget(const std::vector<ast::TableRefPtr>& from, const QString& qualifier) {
    QList<BaseTable> tables;
    for (const auto& t : from) collectTables(*t, tables);
    if (tables.isEmpty()) throw JetError(ErrSqlSyntax, QStringLiteral("変更するテーブルがありません。"));
    if (!qualifier.isEmpty()) {
        for (const auto& b : tables)
            if (b.refName.compare(qualifier, Qt::CaseInsensitive) == 0) return b;
        for (const auto& b : tables)
            if (b.ref->name.last().compare(qualifier, Qt::CaseInsensitive) == 0) return b;
        throw JetError(ErrTableMissing, QStringLiteral("テーブル '%1' が見つかりません。").arg(qualifier));
    }
    return tables.first();
}

// Renders the table without its alias, so that the same text can stand after UPDATE and as the
// qualifier of rowid. It adds an entry to sourceTables that the caller must remove.
QString baseTableSql(Translator& tr, const TableRef& ref) {
    TableRef bare;
    bare.name = ref.name;
    bare.hasIn = ref.hasIn;
    bare.inPath = ref.inPath;
    bare.inConnect = ref.inConnect;
    return tr.tableSql(bare);
}

void Translator::update(const Statement& st) {
    bool simple = st.from.size() == 1 && st.from[0]->kind == TableRef::Kind::Table;
    QString qualifier;
    for (const auto& a : st.assignments)
        if (a.column.size() > 1) {
            QString q = a.column[a.column.size() - 2];
            if (!qualifier.isEmpty() && q.compare(qualifier, Qt::CaseInsensitive) != 0)
                throw JetError(ErrSqlSyntax, QStringLiteral("1 つの UPDATE で変更できるのは 1 つのテーブルです。"));
            qualifier = q;
        }
    BaseTable target = pickTarget(st.from, simple ? QString() : qualifier);
    out_.targetTable = target.ref->name.last();
    if (simple) {
        QString sql = QStringLiteral("UPDATE ") + tableSql(*st.from[0]) + QStringLiteral(" SET ");
        QStringList sets;
        // SQLite accepts only bare column names on the left side of SET, so the qualifier is
        // dropped.
        for (const auto& a : st.assignments) sets << quoteId(a.column.last()) + QStringLiteral(" = ") + expr(*a.value, Ctx::Value);
        sql += sets.join(QStringLiteral(", "));
        if (st.where) sql += QStringLiteral(" WHERE ") + expr(*st.where, Ctx::Bool);
        out_.sql = sql;
        return;
    }
    // Over joins: compute the new values per target row in the join, then write them by rowid.
    QString inner = QStringLiteral("SELECT ") + quoteId(target.refName) + QStringLiteral(".rowid AS jet_rowid");
    QStringList sets;
    int n = 0;
    for (const auto& a : st.assignments) {
        QString v = QStringLiteral("jet_v%1").arg(++n);
        inner += QStringLiteral(", ") + expr(*a.value, Ctx::Value) + QStringLiteral(" AS ") + v;
        sets << quoteId(a.column.last()) + QStringLiteral(" = jet_u.") + v;
    }
    inner += QStringLiteral(" FROM ") + fromList(st.from);
    if (st.where) inner += QStringLiteral(" WHERE ") + expr(*st.where, Ctx::Bool);
    QString table = baseTableSql(*this, *target.ref);
    // Drops the second entry for the target, which fromList had already listed; it must directly
    // follow baseTableSql.
    out_.sourceTables.removeLast();
    out_.sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM (") + inner + QStringLiteral(") AS jet_u WHERE ") + table +
               QStringLiteral(".rowid = jet_u.jet_rowid");
}

void Translator::remove(const Statement& st) {
    bool simple = st.from.size() == 1 && st.from[0]->kind == TableRef::Kind::Table;
    QString qualifier = st.deleteTarget.isEmpty() ? QString() : st.deleteTarget.last();
    BaseTable target = pickTarget(st.from, simple ? QString() : qualifier);
    out_.targetTable = target.ref->name.last();
    if (simple) {
        out_.sql = QStringLiteral("DELETE FROM ") + tableSql(*st.from[0]);
        if (st.where) out_.sql += QStringLiteral(" WHERE ") + expr(*st.where, Ctx::Bool);
        return;
    }
    // A row matched several times by the join yields its rowid several times, and IN still selects
    // it once.
    QString inner = QStringLiteral("SELECT ") + quoteId(target.refName) + QStringLiteral(".rowid FROM ") + fromList(st.from);
    if (st.where) inner += QStringLiteral(" WHERE ") + expr(*st.where, Ctx::Bool);
    QString table = baseTableSql(*this, *target.ref);
    out_.sourceTables.removeLast();
    out_.sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid IN (") + inner + u')';
}

}  // namespace

// Parses the statement, then renders it, filling one Translated with the SQL and with the
// databases and text files that the SQL refers to by alias. For definitions no SQL is written;
// kind and the matching definition fields carry the result.
Translated translate(const QString& jetSql, const QStringList& parameterNames) {
    Statement st = ast::parseStatement(jetSql, parameterNames);
    Translated out;
    out.parameterCount = st.parameterCount;
    out.parameterNames = st.parameterNames;
    Translator tr(out);
    switch (st.kind) {
    case Statement::Kind::Select:
        if (!st.select->into.isEmpty()) {
            out.kind = StatementKind::SelectInto;
            out.targetTable = st.select->into.last();
            // Registered before the select is rendered, so the target is jet_ext1 and a source in
            // the same database shares that alias.
            if (st.select->intoHasIn) {
                InTarget in = inTarget(st.select->intoPath, QString());
                ExternalDatabase x{in.path, QStringLiteral("jet_ext%1").arg(out.externalDatabases.size() + 1)};
                out.externalDatabases << x;
                out.targetSchema = x.alias;
            }
        } else {
            out.kind = StatementKind::Select;
        }
        // INTO is not part of the text: sql holds only the SELECT, and the target is reported
        // through targetTable and targetSchema.
        out.sql = tr.select(*st.select, true);
        break;
    case Statement::Kind::Insert: {
        out.kind = StatementKind::Insert;
        QString sql = QStringLiteral("INSERT INTO ") + tr.targetTable(st.target, st.targetHasIn, st.targetPath);
        out.insertColumns = st.columns;
        if (!st.columns.isEmpty()) {
            QStringList cols;
            for (const QString& c : st.columns) cols << quoteId(c);
            sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
        }
        if (st.select) {
            sql += u' ' + tr.select(*st.select, false);
        } else {
            QStringList vals;
            for (const auto& v : st.values[0]) vals << tr.expr(*v, Ctx::Value);
            sql += QStringLiteral(" VALUES (") + vals.join(QStringLiteral(", ")) + u')';
        }
        out.sql = sql;
        break;
    }
    case Statement::Kind::Update:
        out.kind = StatementKind::Update;
        tr.update(st);
        break;
    case Statement::Kind::Delete:
        out.kind = StatementKind::Delete;
        tr.remove(st);
        break;
    default: {
        // Definitions: the layer builds them itself from what the statement defines.
        static const std::pair<Statement::Kind, StatementKind> kinds[] = {
            {Statement::Kind::CreateTable, StatementKind::CreateTable},
            {Statement::Kind::CreateIndex, StatementKind::CreateIndex},
            {Statement::Kind::AddConstraint, StatementKind::CreateIndex},
            {Statement::Kind::AlterAdd, StatementKind::AlterAddColumn},
            {Statement::Kind::AlterColumn, StatementKind::AlterColumn},
            {Statement::Kind::AlterDrop, StatementKind::AlterDropColumn},
            {Statement::Kind::DropConstraint, StatementKind::DropIndex},
            {Statement::Kind::DropIndex, StatementKind::DropIndex},
            {Statement::Kind::DropTable, StatementKind::DropTable},
        };
        // Constraints are treated as indexes, so the tests below on CreateIndex and DropIndex
        // cover both spellings.
        for (const auto& [from, to] : kinds)
            if (from == st.kind) out.kind = to;
        out.targetTable = st.target.last();
        if (out.kind == StatementKind::CreateTable) out.table = st.table;
        if (out.kind == StatementKind::CreateIndex) out.index = st.index;
        if (out.kind == StatementKind::AlterAddColumn || out.kind == StatementKind::AlterColumn) out.field = st.field;
        if (out.kind == StatementKind::AlterDropColumn || out.kind == StatementKind::DropIndex) out.fieldName = st.name;
        break;
    }
    }
    return out;
}

// The result is meant as a condition: a comparison at its top yields SQLite's 1, not Jet's -1.
// Tables or databases recorded while rendering are dropped with the local Translated.
QString translateExpression(const QString& jetExpr) {
    ast::ExprPtr e = ast::parseExpression(jetExpr, false);
    Translated out;
    Translator tr(out);
    return tr.expr(*e, Ctx::Bool);
}

std::optional<JetError> functionError(const QString& sqliteMessage) {
    // "JET#13:text" gives an error with code 13 and the message "text". The dot also matches line
    // breaks, so a message of several lines is kept whole. Messages without the prefix give
    // nullopt.
    static const QRegularExpression re(QStringLiteral("^JET#(\\d+):(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    auto m = re.match(sqliteMessage);
    if (!m.hasMatch()) return std::nullopt;
    return JetError(m.captured(1).toInt(), m.captured(2));
}

}  // namespace jet::sql
