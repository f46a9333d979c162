// Feeds arbitrary text to the Jet translator and the formula evaluator: they may refuse it with a
// JetError, never crash, hang or leak.
#include "platform/db/Expression.h"
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>

namespace {

sqlite3* scratch() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        jet::sql::registerFunctions(d);
        sqlite3_exec(d, "CREATE TABLE t (K1 INTEGER, K2 REAL, S TEXT COLLATE JETTEXT, D TEXT);"
                        "INSERT INTO t VALUES (250000, 1.5, 'abc', '2020-01-31 00:00:00');",
                     nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

// Runs a translated SELECT over the one-row table, a bounded number of steps.
void run(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(scratch(), text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK && st) {
        for (int i = 0; i < 16 && sqlite3_step(st) == SQLITE_ROW; ++i) {
        }
    }
    sqlite3_finalize(st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        jet::sql::Translated t = jet::sql::translate(text);
        if (t.kind == jet::sql::StatementKind::Select && t.textSources.isEmpty() && t.externalDatabases.isEmpty())
            run(t.sql);
    } catch (const jet::JetError&) {
    }
    try {
        run(QStringLiteral("SELECT ") + jet::sql::translateExpression(text) + QStringLiteral(" FROM t"));
    } catch (const jet::JetError&) {
    }
    try {
        jet::Expression e = jet::Expression::parse(text);
        e.evaluate([](const QString& name) -> std::optional<QVariant> {
            if (name.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) return QVariant(QStringLiteral("abc"));
            if (name.startsWith(u'K', Qt::CaseInsensitive)) return QVariant(qint64(name.size() * 1000));
            return std::nullopt;
        });
        jet::checkFormula(text, {QStringLiteral("K1"), QStringLiteral("K2")});
    } catch (const jet::JetError&) {
    }
    return 0;
}
