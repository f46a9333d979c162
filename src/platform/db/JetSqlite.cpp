// The Jet functions, operators and text collation as SQLite functions of a connection.
#include "platform/db/Convert.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValue.h"
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace jet::sql {

using namespace jet::detail;

namespace {

QVariant fromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant();
    }
}

void resultText(sqlite3_context* ctx, const QString& s) {
    // A short text of ASCII only, as a formatted number is, needs no buffer of its own.
    char plain[64];
    const qsizetype n = s.size();
    if (n <= qsizetype(sizeof plain)) {
        const QChar* u = s.constData();
        qsizetype i = 0;
        for (; i < n && u[i].unicode() < 0x80; ++i) plain[i] = char(u[i].unicode());
        if (i == n) return sqlite3_result_text(ctx, plain, int(n), SQLITE_TRANSIENT);
    }
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void toSqlite(sqlite3_context* ctx, const QVariant& v) {
    switch (kindOf(v)) {
    case Kind::Null: sqlite3_result_null(ctx); break;
    case Kind::Int: sqlite3_result_int64(ctx, v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toLongLong()); break;
    case Kind::Double: sqlite3_result_double(ctx, v.toDouble()); break;
    case Kind::Date: {
        QByteArray b = storageText(toDate(v)).toUtf8();
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case Kind::Blob: {
        QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case Kind::Text: resultText(ctx, v.toString()); break;
    }
}

void resultError(sqlite3_context* ctx, int number, const QString& text) {
    QByteArray b = (QStringLiteral("JET#%1:").arg(number) + text).toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

template <typename F>
void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const JetError& e) {
        resultError(ctx, e.number(), e.text());
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        resultError(ctx, ErrGeneric, QString::fromUtf8(e.what()));
    }
}

// Arguments of one call, on the stack for the usual few.
struct ArgList {
    std::array<QVariant, 6> small;
    std::vector<QVariant> large;
    QVariant* data = nullptr;
    ArgList(int n, sqlite3_value** argv) {
        if (n <= int(small.size())) {
            data = small.data();
        } else {
            large.resize(size_t(n));
            data = large.data();
        }
        for (int i = 0; i < n; ++i) data[i] = fromSqlite(argv[i]);
    }
};

void callFunction(sqlite3_context* ctx, int n, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const auto& f = fn::at(int(reinterpret_cast<intptr_t>(sqlite3_user_data(ctx))));
        if (n < f.minArgs || (f.maxArgs >= 0 && n > f.maxArgs))
            throw JetError(ErrSyntax, QStringLiteral("関数 '%1' の引数の数が正しくありません。").arg(QLatin1String(f.name)));
        ArgList args(n, argv);
        toSqlite(ctx, f.impl(args.data, n));
    });
}

// Format(value, text) with the same text on every row, as a statement writes it: the text is
// worked out once and kept with the statement. Any other call takes the common road.
void callFormat(sqlite3_context* ctx, int n, sqlite3_value** argv) {
    if (n != 2 || sqlite3_value_type(argv[1]) != SQLITE_TEXT) return callFunction(ctx, n, argv);
    guarded(ctx, [&] {
        using Plan = std::shared_ptr<const fn::FormatPlan>;
        Plan plan;
        const auto* kept = static_cast<const Plan*>(sqlite3_get_auxdata(ctx, 1));
        if (!kept) {
            plan = fn::prepareFormat(fromSqlite(argv[1]).toString());
            // SQLite may let it go at once (a text that is not the same on every row).
            sqlite3_set_auxdata(ctx, 1, new Plan(plan), [](void* p) { delete static_cast<Plan*>(p); });
        }
        const fn::FormatPlan& p = kept ? **kept : *plan;
        // A number, the common case, goes straight to the text stored.
        const int storage = sqlite3_value_type(argv[0]);
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            const double v = storage == SQLITE_INTEGER ? double(sqlite3_value_int64(argv[0])) : sqlite3_value_double(argv[0]);
            std::string text;
            if (fn::formatNumberUtf8(v, p, text))
                return sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
        }
        toSqlite(ctx, fn::format(fromSqlite(argv[0]), p));
    });
}

using Binary = QVariant (*)(const QVariant&, const QVariant&);
using Unary = QVariant (*)(const QVariant&);

void callBinary(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto f = reinterpret_cast<Binary>(sqlite3_user_data(ctx));
        toSqlite(ctx, f(fromSqlite(argv[0]), fromSqlite(argv[1])));
    });
}

void callUnary(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto f = reinterpret_cast<Unary>(sqlite3_user_data(ctx));
        toSqlite(ctx, f(fromSqlite(argv[0])));
    });
}

// Whether a text's bytes are the ones its characters give again: well-formed UTF-8, and no byte
// order mark first, which reading the text drops.
bool bytesAsRead(const unsigned char* p, int n) {
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return false;
    for (int i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + more >= n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (int k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += more + 1;
    }
    return true;
}

// A text laid out as a stored date ("2024-01-05 00:00:00"): & joins it as the date reads.
bool storageDateShape(const char* p, int n) {
    return n == 19 && p[4] == '-' && p[7] == '-' && p[10] == ' ' && p[13] == ':' && p[16] == ':';
}

// Jet's & of texts and whole numbers, the commonest case (a number with its unit, a month with
// its day), joined as bytes; anything else is converted as Jet converts it.
void callConcat(sqlite3_context* ctx, int n, sqlite3_value** argv) {
    char digits[2][24];
    const char* part[2];
    int size[2];
    bool null[2];
    for (int k = 0; k < 2; ++k) {
        sqlite3_value* v = argv[k];
        null[k] = false;
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            null[k] = true;
            part[k] = "";
            size[k] = 0;
            break;
        case SQLITE_INTEGER:
            size[k] = int(std::to_chars(digits[k], digits[k] + sizeof digits[k], qint64(sqlite3_value_int64(v))).ptr - digits[k]);
            part[k] = digits[k];
            break;
        case SQLITE_TEXT:
            part[k] = reinterpret_cast<const char*>(sqlite3_value_text(v));
            size[k] = sqlite3_value_bytes(v);
            if (!part[k] || !bytesAsRead(reinterpret_cast<const unsigned char*>(part[k]), size[k]) ||
                storageDateShape(part[k], size[k]))
                return callBinary(ctx, n, argv);
            break;
        default: return callBinary(ctx, n, argv);
        }
    }
    if (null[0] && null[1]) return sqlite3_result_null(ctx);
    // No more bytes than the longest text has characters cannot be too long.
    if (qint64(size[0]) + size[1] > kMaxTextLength) return callBinary(ctx, n, argv);
    if (size[1] == 0) return sqlite3_result_text(ctx, part[0], size[0], SQLITE_TRANSIENT);
    if (size[0] == 0) return sqlite3_result_text(ctx, part[1], size[1], SQLITE_TRANSIENT);
    char* joined = static_cast<char*>(sqlite3_malloc(size[0] + size[1] + 1));
    if (!joined) return sqlite3_result_error_nomem(ctx);
    std::memcpy(joined, part[0], size_t(size[0]));
    std::memcpy(joined + size[0], part[1], size_t(size[1]));
    joined[size[0] + size[1]] = 0;
    sqlite3_result_text(ctx, joined, size[0] + size[1], sqlite3_free);
}

// Fast paths of the commonest arithmetic: two integers or two reals, no conversion needed.
QVariant addOp(const QVariant& a, const QVariant& b) { return add(a, b); }

int collate(void*, int na, const void* a, int nb, const void* b) {
    return compareTextUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// jet_field(value, type, size): a value as a field of that type stores it, for the rows an INSERT
// writes. A value already in its field's form passes untouched; anything else takes the full
// conversion, whose errors carry their Jet numbers.
void storeField(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto type = FieldType(sqlite3_value_int(argv[1]));
    const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    auto real = [&] { return storage == SQLITE_INTEGER ? double(sqlite3_value_int64(v)) : sqlite3_value_double(v); };
    auto whole = [&](qint64 lo, qint64 hi) {
        if (storage != SQLITE_INTEGER) return false;
        const qint64 i = sqlite3_value_int64(v);
        if (i < lo || i > hi) return false;
        sqlite3_result_int64(ctx, i);
        return true;
    };
    switch (type) {
    case FieldType::Boolean:
        if (storage == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(v) != 0 ? -1 : 0);
        break;
    case FieldType::Byte:
        if (whole(0, 255)) return;
        break;
    case FieldType::Integer:
        if (whole(-32768, 32767)) return;
        break;
    case FieldType::Long:
        if (whole(kLongMin, kLongMax)) return;
        break;
    case FieldType::Currency:
        if (number) {
            const double d = detail::roundHalfEven(real(), 4);
            if (std::fabs(d) <= 922337203685477.5807) return sqlite3_result_double(ctx, d);
        }
        break;
    case FieldType::Single:
        if (number && std::fabs(real()) <= 3.402823466e38) return sqlite3_result_double(ctx, double(float(real())));
        break;
    case FieldType::Double:
        if (number) return sqlite3_result_double(ctx, real());
        break;
    case FieldType::Date:
        if (storage == SQLITE_TEXT && sqlite3_value_bytes(v) == 19) {
            const auto* p = sqlite3_value_text(v);
            char16_t wide[19];
            for (int i = 0; i < 19; ++i) wide[i] = char16_t(p[i]);
            if (isValidStorageDateText(QStringView(wide, 19))) return sqlite3_result_value(ctx, v);
        }
        break;
    case FieldType::Text:
    case FieldType::Memo: {
        // A text of no more bytes than the field has characters fits whatever it holds.
        const int size = sqlite3_value_int(argv[2]);
        const int limit = type == FieldType::Text ? (size > 0 ? size : 255) : (size > 0 ? size : 65535);
        if (storage == SQLITE_TEXT && sqlite3_value_bytes(v) <= limit) return sqlite3_result_value(ctx, v);
        break;
    }
    case FieldType::LongBinary:
        if (storage == SQLITE_BLOB) return sqlite3_result_value(ctx, v);
        break;
    }
    guarded(ctx, [&] { toSqlite(ctx, coerceToField(fromSqlite(v), type, sqlite3_value_int(argv[2]))); });
}

// ---- aggregates

struct FirstLast {
    QVariant* value;
    bool seen;
};

void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
    if (!s) return;
    bool last = sqlite3_user_data(ctx) != nullptr;
    if (!s->seen || last) {
        if (!s->value) s->value = new QVariant;
        *s->value = fromSqlite(argv[0]);
        s->seen = true;
    }
}

void firstFinal(sqlite3_context* ctx) {
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value) {
        sqlite3_result_null(ctx);
        return;
    }
    toSqlite(ctx, *s->value);
    delete s->value;
    s->value = nullptr;
}

struct Spread {
    qint64 n;
    double mean;
    double m2;
};

void spreadStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, sizeof(Spread)));
    if (!s) return;
    guarded(ctx, [&] {
        double x = toReal(fromSqlite(argv[0]));
        ++s->n;
        double d = x - s->mean;
        s->mean += d / double(s->n);
        s->m2 += d * (x - s->mean);
    });
}

void spreadFinal(sqlite3_context* ctx) {
    auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, 0));
    intptr_t mode = reinterpret_cast<intptr_t>(sqlite3_user_data(ctx));  // 0 StDev 1 StDevP 2 Var 3 VarP
    bool population = mode == 1 || mode == 3;
    qint64 n = s ? s->n : 0;
    if (n < (population ? 1 : 2)) {
        sqlite3_result_null(ctx);
        return;
    }
    double var = s->m2 / double(population ? n : n - 1);
    sqlite3_result_double(ctx, mode < 2 ? std::sqrt(var) : var);
}

}  // namespace

void registerFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (int i = 0; i < fn::count(); ++i) {
        const fn::Function& f = fn::at(i);
        QByteArray name = "jet_" + QByteArray(f.name).toLower();
        sqlite3_create_function_v2(db, name.constData(), -1, f.deterministic ? det : SQLITE_UTF8,
                                   reinterpret_cast<void*>(intptr_t(i)), name == "jet_format" ? callFormat : callFunction,
                                   nullptr, nullptr, nullptr);
    }
    const std::pair<const char*, Binary> binaries[] = {
        {"jet_add", addOp}, {"jet_sub", sub}, {"jet_mul", mul}, {"jet_div", div}, {"jet_idiv", intDiv},
        {"jet_mod", mod}, {"jet_pow", power}, {"jet_concat", concat}, {"jet_and", logicalAnd},
        {"jet_or", logicalOr}, {"jet_xor", logicalXor}, {"jet_eqv", logicalEqv}, {"jet_imp", logicalImp},
        {"jet_like", like},
    };
    for (auto& [name, f] : binaries)
        sqlite3_create_function_v2(db, name, 2, det, reinterpret_cast<void*>(f), f == concat ? callConcat : callBinary,
                                   nullptr, nullptr, nullptr);
    const std::pair<const char*, Unary> unaries[] = {{"jet_neg", negate}, {"jet_not", logicalNot}};
    for (auto& [name, f] : unaries)
        sqlite3_create_function_v2(db, name, 1, det, reinterpret_cast<void*>(f), callUnary, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_field", 3, det, nullptr, storeField, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep, firstFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, reinterpret_cast<void*>(intptr_t(1)), nullptr, firstStep,
                               firstFinal, nullptr);
    const char* spreads[] = {"jet_stdev", "jet_stdevp", "jet_var", "jet_varp"};
    for (intptr_t i = 0; i < 4; ++i)
        sqlite3_create_function_v2(db, spreads[i], 1, det, reinterpret_cast<void*>(i), nullptr, spreadStep, spreadFinal, nullptr);
}

}  // namespace jet::sql
