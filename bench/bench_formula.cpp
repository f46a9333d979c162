// A stored pay-item formula evaluated directly, 100,000 times.
// Measured against: the same formula through an SQLite statement prepared and stepped per
// evaluation, as the work-table road of old did (target: at least twenty times faster).
#include "platform/db/Expression.h"
#include "platform/db/SqlTranslator.h"

#include "ratio.h"

#include <sqlite3.h>

namespace {

const QString kFormula = QStringLiteral("IIf(K1>0, Int(K1*1.25/173), 0) + K2");
constexpr int kRuns = 100000;

struct Sqlite {
    sqlite3* db = nullptr;
    QByteArray sql;
    Sqlite() {
        sqlite3_open(":memory:", &db);
        jet::sql::registerFunctions(db);
        // The formula over bound amounts instead of the columns of a work-table row.
        QString e = jet::sql::translate(QStringLiteral("SELECT ") + kFormula + QStringLiteral(" AS 式")).sql;
        e.replace(QStringLiteral("\"K1\""), QStringLiteral("?1")).replace(QStringLiteral("\"K2\""), QStringLiteral("?2"));
        sql = e.toUtf8();
    }
    ~Sqlite() { sqlite3_close(db); }
    double once(qint64 k1, qint64 k2) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_int64(st, 1, k1);
        sqlite3_bind_int64(st, 2, k2);
        double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    }
};

struct Direct {
    jet::Expression e = jet::Expression::parse(kFormula);
    double once(qint64 k1, qint64 k2) {
        const QVariant v1(k1), v2(k2);
        return e.evaluate([&](const QString& n) -> std::optional<QVariant> {
                    if (n.compare(QLatin1String("K1"), Qt::CaseInsensitive) == 0) return v1;
                    if (n.compare(QLatin1String("K2"), Qt::CaseInsensitive) == 0) return v2;
                    return std::nullopt;
                })
            .toDouble();
    }
};

// kRuns evaluations over amounts that change, summed so that none can be left out.
template <typename Road>
double evaluateAll(Road& road) {
    double sum = 0;
    for (int i = 0; i < kRuns; ++i) sum += road.once(250000 + (i & 1023), 1000);
    return sum;
}

}  // namespace

int main() {
    Direct d;
    Sqlite s;
    if (d.once(250000, 1000) != s.once(250000, 1000)) {
        bench_ratio::printFailed("formula_eval", "the two roads disagree");
        return 1;
    }
    double direct = 0, viaSqlite = 0;
    // A pure calculation has no plainer road of the same work: its measure is the road of old,
    // over which the evaluator must stay at least twenty times faster.
    return bench_ratio::measure("formula_eval", "<=", 0.05,
                                "the formula as one SQLite statement prepared, bound and stepped per evaluation",
                                {[&] { direct = evaluateAll(d); }, [&] { viaSqlite = evaluateAll(s); }, {},
                                 [&] { bench_ratio::require(direct == viaSqlite, "the two roads disagree"); }});
}
