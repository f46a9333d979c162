// Jet expressions and statements: the direct evaluator and the SQLite road must agree.
#include "platform/db/Convert.h"
#include "platform/db/Expression.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValue.h"
#include "platform/db/SqlTranslator.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <memory>

using namespace jet;

namespace {

// An in-memory SQLite connection with the Jet functions.
struct Db {
    // Owned by this struct and closed in its destructor, so a copy of the struct would close it
    // twice. sqlite3_close refuses while a prepared statement is still open, so every statement
    // must be finalized before this goes.
    sqlite3* db = nullptr;
    Db() {
        sqlite3_open(":memory:", &db);
        // Comes before any other statement, because the tables and queries of the tests use the
        // JETTEXT collation and the jet_ functions, which plain SQLite does not have.
        sql::registerFunctions(db);
    }
    ~Db() { sqlite3_close(db); }
    // Runs all statements in the text, one after another, and gives no rows. A failure throws a
    // runtime_error with the statement and SQLite's message, and the statements before the failing
    // one stay done.
    void exec(const QString& s) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err);
        QString msg = err ? QString::fromUtf8(err) : QString();
        // The message is copied into msg first, since this call releases its memory. It is
        // harmless when err is still null.
        sqlite3_free(err);
        if (rc != SQLITE_OK) throw std::runtime_error((s + QStringLiteral(" -> ") + msg).toStdString());
    }
    // Rows of a query, each column as a QVariant; a Jet function error comes back as JetError.
    QList<QVariantList> rows(const QString& s, const QVariantList& params = {}, QStringList* columns = nullptr) {
        // Prepares, binds, steps and collects. The prepare call compiles just the first statement
        // of the text, so several statements at once belong in exec().
        sqlite3_stmt* st = nullptr;
        QByteArray text = s.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error((s + QStringLiteral(" -> ") + QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
        // Finalizes the statement on each way out, the throws below included. Left open, it would
        // keep the destructor from closing the connection.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
        // SQLite counts parameters from 1, hence i + 1. Int and LongLong values are bound as
        // integers and everything else as text, so a Double or a Null passed here would arrive as
        // text.
        for (int i = 0; i < params.size(); ++i) {
            // This buffer lives for one turn of the loop, while SQLite reads the value later in
            // sqlite3_step. SQLITE_TRANSIENT makes SQLite take its own copy.
            QByteArray b = params[i].toString().toUtf8();
            if (params[i].typeId() == QMetaType::Int || params[i].typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, params[i].toLongLong());
            else
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        // Read before the first step, so the captions are there even when the query gives no rows.
        if (columns)
            for (int c = 0; c < sqlite3_column_count(st); ++c) *columns << QString::fromUtf8(sqlite3_column_name(st, c));
        QList<QVariantList> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // The type is asked for each value, not for the column, since SQLite lets it
                // change from row to row. Integers become qint64, reals become double, Null
                // becomes an invalid QVariant, and text or a blob is read as UTF-8.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: row << QVariant(); break;
                default: row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                }
            }
            out << row;
        }
        // The loop ends on anything that is not a row, and just SQLITE_DONE means success. A
        // function called by SQLite can hand back its error only as a message, so functionError()
        // looks for a Jet error in that text. This gives the SQLite road the same error numbers as
        // the direct one. Other failures become a runtime_error.
        if (rc != SQLITE_DONE) {
            QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            if (auto e = sql::functionError(msg)) throw *e;
            throw std::runtime_error(msg.toStdString());
        }
        return out;
    }
    // The whole SQLite road in one call: Jet's SQL is translated to SQLite's and then run through
    // rows(). The parameters must be in the binding order of the translated statement.
    QList<QVariantList> jet(const QString& jetSql, const QVariantList& params = {}, QStringList* columns = nullptr) {
        return rows(sql::translate(jetSql).sql, params, columns);
    }
    void jetExec(const QString& jetSql) {
        // Just the translated text is run. For data definitions translate() leaves that text empty
        // and fills a table or index definition instead, so this helper suits INSERT, UPDATE and
        // DELETE.
        sql::Translated t = sql::translate(jetSql);
        exec(t.sql);
    }
};

// Values compared as the user sees them: numbers by value, dates by their storage text.
QString shown(const QVariant& v) {
    // An invalid QVariant and a typed Null count as the same, because the two roads may give
    // either.
    if (!v.isValid() || v.isNull()) return QStringLiteral("Null");
    switch (v.typeId()) {
    case QMetaType::QDateTime: return dateTimeStorageText(v);
    case QMetaType::LongLong:
    case QMetaType::Int:
    // Whole numbers and fractions share one form, so an integer 3 and a double 3.0 both show as
    // "n:3". Fifteen digits leave out the last binary digits, so 1.2 compares equal however it was
    // worked out. A bool would fall to the default as "s:true", so truth values have to arrive as
    // the numbers -1 and 0.
    case QMetaType::Double: {
        double d = v.toDouble();
        return QStringLiteral("n:") + QString::number(d, 'g', 15);
    }
    default: return QStringLiteral("s:") + v.toString();
    }
}

// The names and values for the direct road. They must stay equal to the row that Both puts into
// table w, or the two roads would work on different data. The keys are in capitals, and
// expressions may still write k1.
QHash<QString, QVariant> formulaNames() {
    return {{QStringLiteral("K1"), qint64(250000)}, {QStringLiteral("K2"), qint64(1000)},
            {QStringLiteral("N"), QVariant()}, {QStringLiteral("S"), QStringLiteral("abc")},
            {QStringLiteral("D"), QDateTime(QDate(2020, 1, 31), QTime(0, 0))}};
}

// Holds one expression evaluator's surroundings twice: the name table for direct evaluation and a
// table of one row for SQLite. Names in an expression are formula names on the first road and
// columns on the second.
struct Both {
    Db db;
    Both() {
        // S has the collation that ignores letter case, so S = "ABC" holds as on the direct road.
        // D is text in the storage form of a date, which the date functions must recognise.
        db.exec(QStringLiteral("CREATE TABLE w (K1 INTEGER, K2 INTEGER, N INTEGER, S TEXT COLLATE JETTEXT, D TEXT)"));
        db.exec(QStringLiteral("INSERT INTO w VALUES (250000, 1000, NULL, 'abc', '2020-01-31 00:00:00')"));
    }
    QVariant direct(const QString& e) { return Expression::parse(e).evaluate(formulaNames()); }
    // The expression becomes the single column of a query on the single row. If the query gave no
    // row, the two value() calls would return an invalid QVariant, which shows as Null.
    QVariant viaSql(const QString& e) {
        auto r = db.jet(QStringLiteral("SELECT ") + e + QStringLiteral(" AS v FROM w"));
        return r.value(0).value(0);
    }
};

// The prefix of the expected text tells a number from a text with the same digits: 1 & 2 joins to
// "s:12", while "12" + 3 adds up to "n:15".
struct Case {
    const char* expr;
    const char* expected;  // "n:<number>", "s:<text>", "Null", or a storage date text
};

const Case kValueCases[] = {
    {"-1/2", "n:-0.5"},
    {"7\\2", "n:3"},
    {"-7\\2", "n:-3"},
    {"7.5\\2", "n:4"},
    {"6.5\\2", "n:3"},
    {"7.5 Mod 2", "n:0"},
    {"-7 Mod 2", "n:-1"},
    {"2^10", "n:1024"},
    {"-2^2", "n:-4"},
    {"2^-1", "n:0.5"},
    {"Int(-0.5)", "n:-1"},
    {"Fix(-0.5)", "n:0"},
    {"Int(250000/3)", "n:83333"},
    {"Round(2.5)", "n:2"},
    {"Round(3.5)", "n:4"},
    {"Round(-2.5)", "n:-2"},
    {"Round(1.25, 1)", "n:1.2"},
    {"Round(0.125, 2)", "n:0.12"},
    {"CLng(2.5)", "n:2"},
    {"CLng(-2.5)", "n:-2"},
    {"CLng(\"12,345\")", "n:12345"},
    {"CInt(3.5)", "n:4"},
    {"CCur(1.23456)", "n:1.2346"},
    {"CDbl(\"1,234.5\")", "n:1234.5"},
    {"CStr(1.5)", "s:1.5"},
    {"CStr(-0.5)", "s:-0.5"},
    {"True", "n:-1"},
    {"False", "n:0"},
    {"Null + 1", "Null"},
    {"N * 2", "Null"},
    {"\"a\" & Null", "s:a"},
    {"Null & Null", "Null"},
    {"1 & 2", "s:12"},
    {"\"12\" + 3", "n:15"},
    {"\"ab\" + \"cd\"", "s:abcd"},
    {"IIf(Null, 1, 2)", "n:2"},
    {"IIf(K1 > 0, 1, 1/0)", "n:1"},
    {"IIf(K1>0, Int(K1*1.25/173), 0) + K2", "n:2806"},
    {"(K1 + K2) * 1.25", "n:313750"},
    {"(k1 > 100) * 500", "n:-500"},
    {"Nz(Null, 0)", "n:0"},
    {"Nz(N) + 1", "n:1"},
    {"Nz(N) & \"x\"", "s:x"},
    {"Nz(K2, 0)", "n:1000"},
    {"Val(\"12abc\")", "n:12"},
    {"Val(\"  1 2\")", "n:12"},
    {"Val(\"&H10\")", "n:16"},
    {"Val(\"abc\")", "n:0"},
    {"Val(\"-1.5e2x\")", "n:-150"},
    {"Abs(-3)", "n:3"},
    {"Sgn(-2)", "n:-1"},
    {"Sqr(16)", "n:4"},
    {"Exp(0)", "n:1"},
    {"Len(\"あいう\")", "n:3"},
    {"Len(N)", "Null"},
    {"Left(\"abcdef\", 2)", "s:ab"},
    {"Right(\"abcdef\", 2)", "s:ef"},
    {"Mid(\"abcdef\", 2, 3)", "s:bcd"},
    {"Mid(\"abcdef\", 4)", "s:def"},
    {"InStr(\"abcABC\", \"C\")", "n:3"},
    {"InStr(4, \"abcabc\", \"b\")", "n:5"},
    {"Trim(\"　a \")", "s:a"},
    {"LTrim(\"  a \")", "s:a "},
    {"UCase(\"abc\")", "s:ABC"},
    {"LCase(\"ＡB\")", "s:ａb"},
    {"Space(3)", "s:   "},
    {"String(3, \"*\")", "s:***"},
    {"StrConv(\"ｱｲｳ\", 4)", "s:アイウ"},
    {"StrConv(\"ｶﾞﾊﾟ\", 4)", "s:ガパ"},
    {"StrConv(\"ガパA\", 8)", "s:ｶﾞﾊﾟA"},
    {"StrConv(\"あア\", 16)", "s:アア"},
    {"Asc(\"A\")", "n:65"},
    {"Chr(65)", "s:A"},
    {"Asc(\"あ\")", "n:-32096"},
    {"Chr(-32096)", "s:あ"},
    {"Asc(\"ｱ\")", "n:177"},
    {"Chr(177)", "s:ｱ"},
    {"Choose(2.5, \"a\", \"b\", \"c\")", "s:b"},
    {"Switch(K1 > 1000000, 1, K1 > 0, 2)", "n:2"},
    {"Switch(False, 1)", "Null"},
    {"Choose(2, \"a\", \"b\")", "s:b"},
    {"Choose(3, \"a\", \"b\")", "Null"},
    {"IsNumeric(\"1,234\")", "n:-1"},
    {"IsNumeric(\"abc\")", "n:0"},
    {"IsDate(\"2020/01/05\")", "n:-1"},
    {"IsNull(N)", "n:-1"},
    {"True Xor False", "n:-1"},
    {"True And Null", "Null"},
    {"False And Null", "n:0"},
    {"True Or Null", "n:-1"},
    {"Not 0", "n:-1"},
    {"5 And 3", "n:1"},
    {"False Imp Null", "n:-1"},
    {"True Eqv True", "n:-1"},
    // text compares without regard to case, ASCII and full-width alike
    {"\"abc\" = \"ABC\"", "n:-1"},
    {"\"ａ\" = \"Ａ\"", "n:-1"},
    {"\"ABC\" = S", "n:-1"},
    {"\"a\" < \"B\"", "n:-1"},
    {"1 < 2", "n:-1"},
    {"1 = N", "Null"},
    // Like
    {"\"abc\" Like \"a*\"", "n:-1"},
    {"\"ABC\" Like \"a?c\"", "n:-1"},
    {"\"a1\" Like \"a#\"", "n:-1"},
    {"\"ab\" Like \"a#\"", "n:0"},
    {"\"b\" Like \"[a-c]\"", "n:-1"},
    {"\"d\" Like \"[!a-c]\"", "n:-1"},
    {"\"b\" Like \"[Ａ-Ｃ]\"", "n:0"},
    {"\"ｂ\" Like \"[Ａ-Ｃ]\"", "n:-1"},
    {"\"ａＢ\" Like \"ＡＢ\"", "n:-1"},
    {"\"a*c\" Like \"a[*]c\"", "n:-1"},
    {"\"abc\" Not Like \"x*\"", "n:-1"},
    {"N Like \"a\"", "Null"},
    {"S Like \"*B*\"", "n:-1"},
    // Between, In, Is Null
    {"5 Between 1 And 10", "n:-1"},
    {"5 Not Between 1 And 4", "n:-1"},
    {"\"b\" Between \"A\" And \"C\"", "n:-1"},
    {"3 In (1, 2, 3)", "n:-1"},
    {"\"B\" In (\"a\", \"b\")", "n:-1"},
    {"4 Not In (1, 2)", "n:-1"},
    {"N Is Null", "n:-1"},
    {"K1 Is Not Null", "n:-1"},
    // dates
    {"#2020/01/31#", "2020-01-31 00:00:00"},
    {"#1/31/2020#", "2020-01-31 00:00:00"},
    {"#2020/01/31 13:05:09#", "2020-01-31 13:05:09"},
    {"#2020/01/31# + 1", "2020-02-01 00:00:00"},
    {"D + 1", "2020-02-01 00:00:00"},
    {"#2020/03/01# - #2020/01/01#", "n:60"},
    {"DateAdd(\"m\", 1, #2020/01/31#)", "2020-02-29 00:00:00"},
    {"DateAdd(\"yyyy\", -1, D)", "2019-01-31 00:00:00"},
    {"DateAdd(\"d\", 10, D)", "2020-02-10 00:00:00"},
    {"DateSerial(2020, 13, 1)", "2021-01-01 00:00:00"},
    {"DateSerial(2020, 3, 0)", "2020-02-29 00:00:00"},
    {"Year(#2020/05/06#)", "n:2020"},
    {"Month(D)", "n:1"},
    {"Day(D)", "n:31"},
    {"Hour(#2020/01/01 13:45:10#)", "n:13"},
    {"Weekday(#2020/01/05#)", "n:1"},
    {"DateDiff(\"d\", #2020/01/01#, #2020/03/01#)", "n:60"},
    {"DateDiff(\"m\", #2019/12/31#, #2020/01/01#)", "n:1"},
    {"DateDiff(\"yyyy\", #2019/12/31#, #2020/01/01#)", "n:1"},
    {"DatePart(\"q\", #2020/05/06#)", "n:2"},
    {"CDate(\"令和2年1月5日\")", "2020-01-05 00:00:00"},
    // a date joined or made text reads as the short date, with its time only where it has one
    {"D & \"\"", "s:2020/01/31"},
    {"\"締め \" & D", "s:締め 2020/01/31"},
    {"CStr(D)", "s:2020/01/31"},
    {"DateSerial(2024, 1, 5) & \"\"", "s:2024/01/05"},
    {"CStr(#2024/01/05 9:30:00#)", "s:2024/01/05 9:30:00"},
    {"#2024/01/05 13:05:09# & 1", "s:2024/01/05 13:05:091"},
    {"CStr(#9:30:00#)", "s:9:30:00"},
    {"CStr(DateAdd(\"n\", 30, D)) & \"|\"", "s:2020/01/31 0:30:00|"},
    {"\"2024-01-05\" & \"\"", "s:2024-01-05"},
    {"#2020/01/31# = D", "n:-1"},
    {"D > #2020/01/01#", "n:-1"},
    // Format in the forms the program uses
    {"Format(12345.5, \"#,##0\")", "s:12,346"},
    {"Format(-1234, \"#,##0\")", "s:-1,234"},
    {"Format(0, \"#,##0\")", "s:0"},
    {"Format(0, \"#.0\")", "s:.0"},
    {"Format(20, \"##0.0\")", "s:20.0"},
    {"Format(5, \"0000\")", "s:0005"},
    {"Format(2, \"###0.#0\")", "s:2.00"},
    {"Format(4.45, \"##0.00\")", "s:4.45"},
    {"Format(0.9, \"#0.0\")", "s:0.9"},
    {"Format(2.5, \"0\")", "s:3"},
    {"Format(1234567, \"#,###,##0\")", "s:1,234,567"},
    {"Format(0.125, \"0.00%\")", "s:12.50%"},
    {"Format(#2020/01/05#, \"yyyy/mm/dd\")", "s:2020/01/05"},
    {"Format(#2020/01/05#, \"yyyymmdd\")", "s:20200105"},
    {"Format(D, \"yyyy年m月d日\")", "s:2020年1月31日"},
    {"Format(#2019/05/01#, \"ggge年m月d日\")", "s:令和1年5月1日"},
    {"Format(#2019/04/30#, \"gee/mm/dd\")", "s:H31/04/30"},
    {"Format(#2020/01/05 9:05:03#, \"hh:nn:ss\")", "s:09:05:03"},
    {"Format(\"abc\", \"@\")", "s:abc"},
    {"Format(\"ab\", \"@@@@\")", "s:  ab"},
    {"Format(N, \"0\")", "Null"},
    // \ and Mod on Longs
    {"2147483647 \\ 1", "n:2147483647"},
    {"-2147483648 \\ 2", "n:-1073741824"},
    {"-2147483648 Mod -1", "n:0"},
    {"2147483647.4 Mod 10", "n:7"},
    // numbers written in hexadecimal and octal: four digits an Integer, more a Long
    {"&HFF", "n:255"},
    {"&h1f + 1", "n:32"},
    {"&HFFFF", "n:-1"},
    {"&H8000", "n:-32768"},
    {"&H10000", "n:65536"},
    {"&HFFFFFFFF", "n:-1"},
    {"&O17", "n:15"},
    {"&O177777", "n:-1"},
    {"-&H10", "n:-16"},
    {"K2 - &H10", "n:984"},
    {"S & &H10", "s:abc16"},
    // StrComp: text order without case by default and with 1 or 2, character codes with 0
    {"StrComp(\"abc\", \"ABC\")", "n:0"},
    {"StrComp(\"a\", \"B\")", "n:-1"},
    {"StrComp(\"b\", \"a\", 1)", "n:1"},
    {"StrComp(\"ｂ\", \"Ｂ\", 2)", "n:0"},
    {"StrComp(\"abc\", \"ABC\", 0)", "n:1"},
    {"StrComp(\"ABC\", \"abc\", 0)", "n:-1"},
    {"StrComp(S, \"abc\", 0)", "n:0"},
    {"StrComp(N, \"a\")", "Null"},
    {"StrComp(10, 9)", "n:-1"},
};

TEST(JetExpression, DirectAndSqliteAgree) {
    // One connection and one row serve all the cases, which is possible because the expressions
    // only read.
    Both both;
    for (const Case& c : kValueCases) {
        QString e = QString::fromUtf8(c.expr);
        QString want = QString::fromUtf8(c.expected);
        QString direct, viaSql;
        // An error is turned into text and compared like a value. A failing case then shows its
        // error beside the expected value, and the cases after it still run.
        try {
            direct = shown(both.direct(e));
        } catch (const JetError& err) {
            direct = QStringLiteral("error ") + err.text();
        }
        try {
            // This road can fail in more ways than the direct one: in translating, in preparing
            // the statement, or in a function while it runs. The handler therefore catches more
            // than Jet errors.
            viaSql = shown(both.viaSql(e));
        } catch (const std::exception& err) {
            viaSql = QStringLiteral("error ") + QString::fromUtf8(err.what());
        }
        // Dates come back from SQLite as storage text, which is what they are stored as.
        if (viaSql.startsWith(u"s:") && viaSql.size() == 21 && viaSql[6] == u'-') viaSql = viaSql.mid(2);
        // By now a date from SQLite has lost its "s:". It is recognised by 21 characters, 2 for
        // the prefix and 19 for the date, with a hyphen at index 6 as in "s:2020-01-31 00:00:00".
        // The text case "s:2024-01-05" has 12 characters and keeps its prefix.
        EXPECT_EQ(direct.toStdString(), want.toStdString()) << "direct: " << c.expr;
        // The translated expression is printed with a failure, which shows whether the translation
        // or a function called by it gave the wrong value.
        EXPECT_EQ(viaSql.toStdString(), want.toStdString()) << "sqlite: " << c.expr << "  "
                                                            << sql::translateExpression(e).toStdString();
    }
}

// An expression and the Jet error number it must raise. The number 0 is kept for "no error" in the
// tests that use this, so it cannot be an expected value.
struct ErrorCase {
    const char* expr;
    int number;
};

const ErrorCase kErrorCases[] = {
    {"1 + \"x\"", 13},      {"5/0", 11},          {"0/0", 6},           {"5 \\ 0", 11},
    {"5 Mod 0", 11},        {"CLng(3000000000)", 6}, {"CInt(40000)", 6},  {"CLng(Null)", 94},
    {"Left(\"a\", -1)", 5}, {"Sqr(-1)", 5},       {"Log(0)", 5},        {"\"a\" Like \"[a\"", 93},
    {"CDate(\"abc\")", 13}, {"(-8)^0.5", 5},      {"DateAdd(\"x\", 1, D)", 5},
    // \ and Mod beyond the Long range, the smallest qint64 divided by -1 among them
    {"(-9223372036854775807-1) \\ -1", 6}, {"(-9223372036854775807-1) Mod -1", 6},
    {"-2147483648 \\ -1", 6},  {"2147483648 \\ 1", 6},   {"7 Mod 2147483648", 6},
    {"1E300 \\ 1", 6},         {"(K1 * K1) Mod 7", 6},
    // a sum beyond the range of a Double, shown or not
    {"1E308 + 1E308", 6},       {"-1E308 - 1E308", 6},  {"Format(1E308 + 1E308, \"0\")", 6},
    {"Format(1E307, \"0%\")", 6},
    {"StrComp(\"a\", \"b\", 3)", 5}, {"StrComp(\"a\", \"b\", Null)", 94},
};

TEST(JetExpression, RuntimeErrorsOnBothRoads) {
    Both both;
    for (const ErrorCase& c : kErrorCases) {
        QString e = QString::fromUtf8(c.expr);
        // Zero stands for no error, so an expression that gives a value where it should fail shows
        // up as a mismatch on its own road.
        int direct = 0, viaSql = 0;
        try {
            both.direct(e);
        } catch (const JetError& err) {
            direct = err.number();
        }
        try {
            // The number survives the way through SQLite because rows() reads it back from the
            // message. Any other exception is not caught here and fails the test as a whole.
            both.viaSql(e);
        } catch (const JetError& err) {
            viaSql = err.number();
        }
        EXPECT_EQ(direct, c.number) << c.expr;
        EXPECT_EQ(viaSql, c.number) << c.expr;
    }
}

// The exact road of stored formulas keeps the engine's rules: on values binary fractions hold
// exactly it gives what the engine gives (Int down, Fix toward zero, Round, CLng and CInt a
// half to the even neighbour, \ and Mod on rounded Longs, True as -1, IIf taking only its
// branch); on decimals it gives the decimal result; and it leaves to the engine what it cannot
// take (another function, a text, a Null, an error), so that the engine's value or error stands.
TEST(JetExpression, TheExactRoadKeepsTheEnginesRules) {
    // H is 2.5, which a binary fraction holds exactly and which lies halfway between two whole
    // numbers, so it tests the rounding rules too. N is known but Null. K2 is missing on purpose,
    // and the last list uses it as an unknown name.
    const QHash<QString, QVariant> names{{QStringLiteral("K1"), qint64(7)}, {QStringLiteral("H"), 2.5},
                                         {QStringLiteral("N"), QVariant()}};
    const char* const sameAsEngine[] = {
        "K1 * 2.5", "K1 / 4", "-K1 / 8 + H", "Int(H)", "Int(-H)", "Fix(-H)", "Fix(H)", "Int(-K1 / 2)",
        "Round(H)", "Round(3.5)", "Round(-2.5)", "Round(-3.5)", "Round(0.125, 2)", "Round(0.375, 2)",
        "Round(K1)", "CLng(H)", "CLng(3.5)", "CInt(-2.5)", "CCur(0.00005 * 2)", "Abs(-H)", "Sgn(-H)",
        "Sgn(0)", "K1 \\ 2", "-K1 \\ 2", "H \\ 1", "3.5 \\ 1", "K1 Mod 4", "-K1 Mod 4", "K1 Mod -4",
        "7.5 Mod 2", "K1 > H", "7 = K1", "K1 <> 7", "H <= 2.5", "H >= 2.6", "K1 < 7", "(K1 > 1) * 3",
        "K1 And 3", "K1 Or 8", "K1 Xor 5", "Not K1", "Not (K1 > 1)", "(K1 > 1) And (H > 1)",
        "IIf(K1 > 5, 100, 1 / 0)", "IIf(K1 - 7, 1, 2)", "IIf(K1 > 5, Int(H * 3), 0) + 0.25",
    };
    for (const char* f : sameAsEngine) {
        const Expression e = Expression::parse(QString::fromUtf8(f));
        // The result is a fraction, num over den, or nothing where the exact road does not take
        // the formula.
        const std::optional<Expression::Ratio> x = e.evaluateExact(names);
        ASSERT_TRUE(x.has_value()) << f;
        // Compared without a tolerance, which is fair because these results come to the same
        // Double: -K1 / 8 + H is 13/8 = 1.625 on both roads.
        EXPECT_EQ(double(x->num) / double(x->den), e.evaluate(names).toDouble()) << f;
    }
    // Decimals: the decimal result, where the engine's binary one is off.
    const struct {
        const char* formula;
        // The expected fraction is in lowest terms. CCur(0.00015) is 1.5 ten-thousandths, rounded
        // to the even 2, and 2/10000 is written 1/5000. CCur(0.00025) is 2.5 ten-thousandths and
        // also goes to 2. Round(2.675, 2) is 267.5 hundredths, rounded to 268, and 268/100 is
        // 67/25.
        qint64 num, den;
    } decimals[] = {
        {"180000 * 0.35", 63000, 1},       {"Int(180000 * 0.35)", 63000, 1}, {"Fix(180000 * 1.15)", 207000, 1},
        {"Round(150300 * 0.035)", 5260, 1}, {"Round(163900 * 1.025)", 167998, 1}, {"CCur(0.00015)", 1, 5000},
        {"CCur(0.00025)", 1, 5000},       {"0.1 + 0.2 = 0.3", -1, 1},       {"Round(2.675, 2)", 67, 25},
    };
    for (const auto& c : decimals) {
        // Round(150300 * 0.035) shows what is at stake: the product is exactly 5260.5, a tie that
        // goes to the even 5260. A binary product a hair above the tie would round to 5261.
        const std::optional<Expression::Ratio> x = Expression::parse(QString::fromUtf8(c.formula)).evaluateExact(names);
        ASSERT_TRUE(x.has_value()) << c.formula;
        EXPECT_EQ(qint64(x->num), c.num) << c.formula;
        EXPECT_EQ(qint64(x->den), c.den) << c.formula;
    }
    // Nulls, functions the exact road does not know, texts, errors, values out of range and the
    // unknown name K2. Each must come back as an empty result, not as an exception: 5 / 0 gets its
    // error from the engine when the formula is evaluated there.
    const char* const leftToTheEngine[] = {
        "N + 1", "Int(N)", "IIf(N, 1, 2)", "Sqr(4)", "2 ^ 3", "\"a\"", "Len(\"ab\")", "Nz(N, 1)", "5 / 0",
        "5 \\ 0", "5 Mod 0", "CInt(40000)", "CLng(3000000000)", "7 Mod 2147483648", "Round(H, -1)", "K2",
    };
    for (const char* f : leftToTheEngine)
        EXPECT_FALSE(Expression::parse(QString::fromUtf8(f)).evaluateExact(names).has_value()) << f;
    // The floor of a stored formula takes the exact road, else the engine's value.
    const Expression::Resolver resolve = [&names](const QString& n) -> std::optional<QVariant> {
        // The keys are in capitals, so the name is raised before the lookup and k1 finds K1. An
        // unknown name gives nullopt, while the known N gives an optional that holds a Null. The
        // caller can tell the two apart.
        const auto it = names.constFind(n.toUpper());
        return it == names.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
    };
    // The exact product is 63000, so its floor is 63000. Had the product come out just below that
    // in binary, the floor would be one too low.
    EXPECT_EQ(Expression::parse(QStringLiteral("Int(180000 * 0.35)")).evaluateFloor(resolve), 63000);
    // The exact value is 62999.99999, and the floor is 62999. Nothing near a whole number is
    // nudged up to it.
    EXPECT_EQ(Expression::parse(QStringLiteral("180000 * 0.35 - 0.00001")).evaluateFloor(resolve), 62999);
    // Sqr is not taken by the exact road, so the engine's value is used: 7 * 7 is 49, its root 7,
    // and the floor of that 7.
    EXPECT_EQ(Expression::parse(QStringLiteral("Sqr(K1 * 7)")).evaluateFloor(resolve), 7);
    // A Null has no floor, so the result is empty. The text on the next line gives the same
    // answer.
    EXPECT_EQ(Expression::parse(QStringLiteral("N + 1")).evaluateFloor(resolve), std::nullopt);
    EXPECT_EQ(Expression::parse(QStringLiteral("\"a\"")).evaluateFloor(resolve), std::nullopt);
    // An error is not folded into the empty result. It comes out as the engine's exception, so
    // callers must be ready for both.
    EXPECT_THROW(Expression::parse(QStringLiteral("5 \\ 0")).evaluateFloor(resolve), JetError);
}

// Values only the engine makes (the smallest qint64, infinities of REAL arithmetic) reach the
// functions as arguments: each gives a Jet error, none ends the program.
TEST(JetExpression, EngineValuesAtTheEdges) {
    // The calls below are SQLite's own SQL and are not translated, so the jet_ functions get these
    // arguments without the checks of the Jet parser.
    Db db;
    // SQLite reads 9e999 as infinity. The smallest qint64 divided by -1 has no qint64 result, and
    // in C++ that division is undefined and can stop the process, so the functions must test the
    // range before they divide. All of these cases are overflows, number 6.
    const ErrorCase cases[] = {
        {"jet_idiv(-9223372036854775808, -1)", 6}, {"jet_mod(-9223372036854775808, -1)", 6},
        {"jet_idiv(9e999, 1)", 6},                 {"jet_mod(1, -9e999)", 6},
        {"jet_format(9e999, '0')", 6},             {"jet_format(-9e999, '#,##0')", 6},
        {"jet_format(9e999, '0.00E+00')", 6},      {"jet_add(9e999, 1)", 6},
        {"jet_sub(-9e999, 1)", 6},                 {"jet_clng(9e999)", 6},
        {"jet_clng(-9223372036854775808)", 6},     {"jet_cint(-9e999)", 6},
        {"jet_dateadd('d', 1, 9e999)", 6},         {"jet_strcomp('a', 'b', 9e999)", 6},
        {"jet_and(9e999, 1)", 6},                  {"jet_not(-9e999)", 6},
    };
    for (const ErrorCase& c : cases) {
        // Set anew for each case, so a call that raises nothing is compared as 0 and not as the
        // number of the case before.
        int number = 0;
        try {
            db.rows(QStringLiteral("SELECT ") + QString::fromUtf8(c.expr));
        } catch (const JetError& e) {
            number = e.number();
        }
        EXPECT_EQ(number, c.number) << c.expr;
    }
    // The smallest qint64 negated or made positive is a Double, as in the engine.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT jet_neg(-9223372036854775808), jet_abs(-9223372036854775808)")).value(0),
              (QVariantList{9223372036854775808.0, 9223372036854775808.0}));
}

// A format text is worked out once and kept: the same texts in any order, and after more texts
// than are kept, give what each gives alone.
TEST(JetFormat, KeptFormatsGiveTheSameTexts) {
    // A format may have sections for positive, negative and zero: -1234 takes the second and gives
    // "(1,234)" without a sign, and 0 takes the third. A Null stays Null. The text "12" is read as
    // a number by "0000", while "@@@@" pads a text on the left. Yes/No answers in the letter case
    // in which the format is written.
    const struct {
        QVariant value;
        const char* format;
        QVariant expected;
    } cases[] = {
        {1234, "#,##0;(#,##0);ゼロ", QStringLiteral("1,234")},
        {-1234, "#,##0;(#,##0);ゼロ", QStringLiteral("(1,234)")},
        {0, "#,##0;(#,##0);ゼロ", QStringLiteral("ゼロ")},
        {QVariant(), "##0.0", QVariant()},
        {20.0, "##0.0", QStringLiteral("20.0")},
        {1.5, "##0.00 日", QStringLiteral("1.50 日")},
        {-1, "Yes/No", QStringLiteral("Yes")},
        {0, "yes/no", QStringLiteral("no")},
        {QDate(2020, 1, 5), "yyyy/mm/dd", QStringLiteral("2020/01/05")},
        {QStringLiteral("12"), "0000", QStringLiteral("0012")},
        {QStringLiteral("ab"), "@@@@", QStringLiteral("  ab")},
        {1234.5, "Standard", QStringLiteral("1,234.50")},
    };
    // The first pass meets each format new, and the loop at its end then brings in many others.
    // The second pass therefore works the formats out again and must come to the same texts.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases)
            EXPECT_EQ(fn::format(c.value, QString::fromUtf8(c.format)), c.expected) << c.format << " pass " << pass;
        // More texts than are kept, so the second pass finds none of the first.
        for (int i = 0; i < 600; ++i)
            EXPECT_EQ(fn::format(i, QStringLiteral("0\" n%1\"").arg(i)).toString(), QStringLiteral("%1 n%1").arg(i));
    }
}

// One statement over many rows: a format text kept with the statement, a format that changes
// from row to row, and & of texts and numbers give, byte for byte, what one call alone gives.
TEST(JetFormat, RowsOfOneStatementGiveWhatEachCallGives) {
    Db db;
    // The columns have no declared type, so SQLite leaves each value as its literal is written: 20
    // stays an integer, 19.5 a real and '' a text.
    db.exec(QStringLiteral("CREATE TABLE t (v, f, s)"));
    struct Row {
        const char* v;  // SQL literals
        const char* f;
        const char* s;
    };
    // The CAST literals put bytes into the table that a text passed through QString could not
    // carry unchanged, since the conversion would replace or drop what is not proper UTF-8. The
    // formats differ from row to row, one of them is Null, and one is used for two rows in
    // succession.
    const Row rows[] = {
        {"20", "'##0.0'", "'月25日'"},
        {"19.5", "'#,##0'", "''"},
        {"-1.25", "'0.00%'", "NULL"},
        {"0", "'##0.00 日'", "CAST(x'EFBBBF616263' AS TEXT)"},  // a byte order mark first
        {"NULL", "'##0.0'", "CAST(x'FF41' AS TEXT)"},           // no UTF-8 at all
        {"1234567", "'Standard'", "-42"},
        {"1.5", "'0000'", "'ｱｲｳ 漢字 😀'"},
        {"-3", "NULL", "2.5"},
        {"7", "'0'", "CAST(x'61EFBBBF62' AS TEXT)"},  // the mark inside
        {"8", "'0'", "CAST(x'61C0AFED' AS TEXT)"},    // an overlong form and a cut one
        {"-123456.789", "'0.00E+00'", "'x'"},
        {"98765", "'\"約\"#,##0\"円\";\"△\"#,##0'", "'x'"},
        {"-98765", "'\"約\"#,##0\"円\";\"△\"#,##0'", "'x'"},
        {"43831", "'yyyy/mm/dd'", "'x'"},  // a number as a date
        {"-1", "'Yes/No'", "'x'"},
    };
    // The three values go in by one call of arg(), which replaces all markers in one pass. With
    // three calls in a row, a percent sign inside an inserted value could be taken for a marker.
    for (const Row& r : rows)
        db.exec(QStringLiteral("INSERT INTO t VALUES (%1, %2, %3)")
                    .arg(QString::fromUtf8(r.v), QString::fromUtf8(r.f), QString::fromUtf8(r.s)));
    // What each value is to a single call: the columns read one row at a time.
    const QList<QVariantList> values = db.rows(QStringLiteral("SELECT v, f, s FROM t ORDER BY rowid"));
    // An assertion, since the loop below reads values and results by the same index.
    ASSERT_EQ(values.size(), qsizetype(std::size(rows)));
    // hex() of a Null is the empty text
    auto hexOf = [](const QVariant& v) {
        // Capital letters, because SQLite's hex() writes them.
        return isNull(v) ? QString() : QString::fromLatin1(v.toString().toUtf8().toHex().toUpper());
    };
    // The constant formats stay the same for the whole statement, while f changes with the row.
    // Columns 0 to 2 are formats, 3 to 5 joined texts, and 6 to 8 the same joined texts as hex.
    // Both queries go by rowid, so row i here belongs to values[i].
    const QList<QVariantList> got = db.rows(QStringLiteral(
        "SELECT jet_format(v, '##0.0'), jet_format(v, '#,##0;(#,##0)'), jet_format(v, f), jet_concat(s, v), "
        "jet_concat(v, s), jet_concat(s, ' 日'), hex(jet_concat(s, v)), hex(jet_concat(v, s)), hex(jet_concat(s, ' 日')) "
        "FROM t ORDER BY rowid"));
    ASSERT_EQ(got.size(), values.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        const QVariant v = values[i][0], f = values[i][1], s = values[i][2];
        const QVariant day = QStringLiteral(" 日");
        EXPECT_EQ(shown(got[i][0]), shown(fn::format(v, QStringLiteral("##0.0")))) << i;
        EXPECT_EQ(shown(got[i][1]), shown(fn::format(v, QStringLiteral("#,##0;(#,##0)")))) << i;
        // A Null format counts as an empty one, so the direct call gets an empty text where SQL
        // passes NULL.
        EXPECT_EQ(shown(got[i][2]), shown(fn::format(v, isNull(f) ? QString() : f.toString()))) << i;
        EXPECT_EQ(shown(got[i][3]), shown(detail::concat(s, v))) << i;
        EXPECT_EQ(shown(got[i][4]), shown(detail::concat(v, s))) << i;
        EXPECT_EQ(shown(got[i][5]), shown(detail::concat(s, day))) << i;
        // The hex columns show what decoding hides. The bytes FF41 are no UTF-8; if they were
        // passed on as they are, rows() would decode them to the same characters as a repaired
        // text. The expected bytes are EFBFBD41, the replacement character and an A.
        EXPECT_EQ(got[i][6].toString(), hexOf(detail::concat(s, v))) << i;
        EXPECT_EQ(got[i][7].toString(), hexOf(detail::concat(v, s))) << i;
        EXPECT_EQ(got[i][8].toString(), hexOf(detail::concat(s, day))) << i;
    }
    // A text longer than any may be, and one of many more bytes than characters that is not.
    const QString longest(detail::kMaxTextLength, u'x');
    // The text already has kMaxTextLength characters, so joining one more letter is one too many.
    int number = 0;
    try {
        db.rows(QStringLiteral("SELECT jet_concat(?, 'y')"), {longest});
    } catch (const JetError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, detail::ErrOutOfStringSpace);
    // Half as many characters, but three bytes each in UTF-8, which is one and a half times the
    // limit in bytes. The limit counts characters, so this text is accepted and its length grows
    // by one.
    const QString wide(detail::kMaxTextLength / 2, u'あ');
    EXPECT_EQ(db.rows(QStringLiteral("SELECT length(jet_concat(?, 'y'))"), {wide}).value(0).value(0).toLongLong(),
              detail::kMaxTextLength / 2 + 1);
}

TEST(JetFormula, RefusesWhatIsNoValue) {
    // The names a formula may use. checkFormula() returns the reason for a refusal, and an empty
    // text means that the formula is accepted.
    const QStringList allowed{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")};
    // A formula must be one value and nothing after it, so subqueries, a trailing semicolon and
    // leftover words are refused. K3 = K1 + K2 is refused here although Expression::parse takes
    // comparisons such as 7 = K1. Count is an aggregate and has no rows to count. K99 is well
    // formed but not among the allowed names, and the empty text is no value at all.
    const char* refused[] = {
        "(SELECT K1 FROM 給与マスター計算)",
        "K1 In (SELECT K1 FROM 給与マスター計算)",
        "Exists (SELECT 1)",
        "K1; DELETE FROM 給与マスター計算",
        "K1;",
        "K3 = K1 + K2",
        "SELECT K1",
        "K1 FROM 給与マスター計算",
        "K1 +",
        "(K1",
        "Foo(K1)",
        "Count(K1)",
        "?",
        "K1 * 2 K2",
        "K99 + 1",
        "",
    };
    for (const char* f : refused) {
        QString text = QString::fromUtf8(f);
        EXPECT_FALSE(checkFormula(text, allowed).isEmpty()) << f;
    }
    EXPECT_TRUE(checkFormula(QStringLiteral("(K1 + K2) * 1.25"), allowed).isEmpty());
    // The lower-case k1 is accepted for the allowed K1, and a comparison is fine inside a
    // function's argument.
    EXPECT_TRUE(checkFormula(QStringLiteral("IIf(k1 > 0, K1 \\ 3, 0)"), allowed).isEmpty());
    // an unknown name is an error when evaluated, never a silent Null
    Expression e = Expression::parse(QStringLiteral("K1 + K99"));
    // Parsing does not check names; it only collects them, in the order they appear. That is how a
    // caller can compare them with a list before evaluating.
    EXPECT_EQ(e.names(), (QStringList{QStringLiteral("K1"), QStringLiteral("K99")}));
    try {
        // formulaNames() has no K99. The failure recorded on the next line is reached only if
        // evaluate() returns.
        e.evaluate(formulaNames());
        ADD_FAILURE() << "evaluated an unknown name";
    } catch (const JetError& err) {
        EXPECT_EQ(err.number(), ErrUnknownName);
    }
    // Here parse() itself must refuse, without the help of checkFormula(), so a subquery or a
    // second statement cannot get through by this way either.
    for (const char* f : {"(SELECT 1)", "1; DROP TABLE x", "SELECT 1"}) {
        try {
            Expression::parse(QString::fromUtf8(f));
            ADD_FAILURE() << f;
        } catch (const JetError&) {
        }
    }
}

TEST(JetFormula, HexAndOctalNumbersBesideNames) {
    // A & followed by H or O is a number only when digits of its base fill the word.
    const struct {
        // The names found show how the text was split. In "K1 &HK2" the K is no hexadecimal digit,
        // so & joins K1 with the name HK2. In "K1&O8" the 8 is no octal digit. "&HFFK" starts with
        // valid digits, but they do not fill the word, so it is a name too.
        const char* text;
        QStringList names;
    } cases[] = {
        {"K1 \\ &H10", {QStringLiteral("K1")}},
        {"S &Hello", {QStringLiteral("S"), QStringLiteral("Hello")}},
        {"K1 &HK2", {QStringLiteral("K1"), QStringLiteral("HK2")}},
        {"K1&O8", {QStringLiteral("K1"), QStringLiteral("O8")}},
        {"K1 & S &HFFK", {QStringLiteral("K1"), QStringLiteral("S"), QStringLiteral("HFFK")}},
    };
    for (const auto& c : cases) {
        try {
            // The names are compared in order, so a piece wrongly read as a number would be
            // missing from the list.
            EXPECT_EQ(Expression::parse(QString::fromUtf8(c.text)).names(), c.names) << c.text;
        } catch (const JetError& e) {
            ADD_FAILURE() << c.text << ": " << e.text().toStdString();
        }
    }
    // More than a Long holds is refused when written, not wrapped.
    EXPECT_FALSE(checkFormula(QStringLiteral("&H1FFFFFFFF"), {}).isEmpty());
    // Eleven octal sevens are 33 bits, 8589934591, one bit more than a Long has.
    EXPECT_FALSE(checkFormula(QStringLiteral("&O77777777777"), {}).isEmpty());
}

// ---- conversions for storage

TEST(JetConvert, CoerceToField) {
    struct C {
        QVariant in;
        FieldType type;
        // The largest number of characters for a Text field. The other types get 0 here.
        int size;
        QVariant out;  // invalid: Null expected
        int error;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Anything that is not zero
    // is True and stored as -1, so 5 becomes -1 too. An Integer ends at 32767, so 40000 overflows.
    // An empty text is no number and gives 13, while a Null passes through as Null. Five kana fit
    // a Text of size 5, since characters are counted and not their fifteen bytes. Year 31 of the
    // era H is 2019.
    const C cases[] = {
        {QStringLiteral("12,345"), FieldType::Long, 0, qint64(12345), 0},
        {QStringLiteral(" 12,345 "), FieldType::Double, 0, 12345.0, 0},
        {QStringLiteral("１２３"), FieldType::Long, 0, qint64(123), 0},
        {QStringLiteral("abc"), FieldType::Long, 0, {}, 13},
        {QStringLiteral(""), FieldType::Long, 0, {}, 13},
        {40000, FieldType::Integer, 0, {}, 6},
        {-32768, FieldType::Integer, 0, qint64(-32768), 0},
        {2.5, FieldType::Long, 0, qint64(2), 0},
        {3.5, FieldType::Long, 0, qint64(4), 0},
        {qint64(3000000000LL), FieldType::Long, 0, {}, 6},
        {256, FieldType::Byte, 0, {}, 6},
        {true, FieldType::Boolean, 0, qint64(-1), 0},
        {QStringLiteral("Yes"), FieldType::Boolean, 0, qint64(-1), 0},
        {5, FieldType::Boolean, 0, qint64(-1), 0},
        {0, FieldType::Boolean, 0, qint64(0), 0},
        {1.23456, FieldType::Currency, 0, 1.2346, 0},
        {QDate(2020, 1, 5), FieldType::Date, 0, QStringLiteral("2020-01-05 00:00:00"), 0},
        {QStringLiteral("2020/01/05"), FieldType::Date, 0, QStringLiteral("2020-01-05 00:00:00"), 0},
        {QStringLiteral("令和2年1月5日"), FieldType::Date, 0, QStringLiteral("2020-01-05 00:00:00"), 0},
        {QStringLiteral("H31.4.30"), FieldType::Date, 0, QStringLiteral("2019-04-30 00:00:00"), 0},
        {QStringLiteral("2020-01-05 10:20:30"), FieldType::Date, 0, QStringLiteral("2020-01-05 10:20:30"), 0},
        {QStringLiteral("2020/02/30"), FieldType::Date, 0, {}, 13},
        {QStringLiteral("abcdef"), FieldType::Text, 5, {}, ErrFieldTooSmall},
        {QStringLiteral("あいうえお"), FieldType::Text, 5, QStringLiteral("あいうえお"), 0},
        {12, FieldType::Text, 10, QStringLiteral("12"), 0},
        {QVariant(), FieldType::Long, 0, {}, 0},
    };
    for (const C& c : cases) {
        // Stays 0 when the conversion succeeds, which is also how the table marks the cases that
        // must not fail.
        int error = 0;
        QVariant got;
        try {
            got = coerceToField(c.in, c.type, c.size);
        } catch (const JetError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error) << c.in.toString().toStdString();
        // After an expected error there is no value to compare, and the out column of those cases
        // is just left empty.
        if (!c.error) {
            EXPECT_EQ(shown(got).toStdString(), shown(c.out).toStdString()) << c.in.toString().toStdString();
        }
    }
    EXPECT_EQ(roundHalfEven(2.5), 2);
    // The even neighbour of -3.5 is -4, away from zero, so this tells the rule from plain
    // truncation.
    EXPECT_EQ(roundHalfEven(-3.5), -4);
    EXPECT_EQ(toNumber(QStringLiteral("1,000")).toLongLong(), 1000);
    EXPECT_EQ(dateTimeStorageText(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7))), QStringLiteral("2021-03-04 05:06:07"));
    // Reads back the storage text written on the line before, so the two conversions are held to
    // each other down to the second.
    EXPECT_EQ(toDateTime(QStringLiteral("2021-03-04 05:06:07")).toDateTime(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
}

// ---- statements

struct Fixture : ::testing::Test {
    Db db;
    void SetUp() override {
        // The data is made for joins with gaps: employee 4 is in 家族区分 alone, and employee 3 is not
        // there. Employee 1 has two months in 給与（月次）. The tax table is filled with ID 2 before ID
        // 1, so its order in a result must come from ORDER BY. Some table names begin with a digit
        // or contain full-width parentheses or a middle dot, which the translator must read
        // without brackets.
        db.exec(QStringLiteral(
            "CREATE TABLE \"給与マスター\" (\"職員ID\" INTEGER, \"有給付与更新月\" INTEGER, \"本給\" INTEGER);"
            "CREATE TABLE \"計算区分\" (\"職員ID\" INTEGER, \"在職状況\" INTEGER);"
            "CREATE TABLE \"基本情報\" (\"職員ID\" INTEGER, \"名字\" TEXT COLLATE JETTEXT, \"ﾌﾘｶﾞﾅ\" TEXT COLLATE JETTEXT,"
            " \"入職年月日\" TEXT);"
            "CREATE TABLE \"家族区分\" (\"職員ID\" INTEGER, \"扶養０人数\" INTEGER);"
            "CREATE TABLE \"給与（月次）\" (\"職員ID\" INTEGER, \"所属名\" TEXT COLLATE JETTEXT, \"計算月\" INTEGER,"
            " \"課税対象額\" INTEGER);"
            "CREATE TABLE \"2013給与甲欄税率表\" (\"ID\" INTEGER, \"課税所得金額\" INTEGER);"
            "CREATE TABLE \"給与扶養・他控除\" (\"ID\" INTEGER, \"甲欄扶養控除\" INTEGER);"
            "INSERT INTO \"給与マスター\" VALUES (1, 4, 200000), (2, 5, 300000), (3, 4, 250000);"
            "INSERT INTO \"計算区分\" VALUES (1, 1), (2, 1), (3, 2);"
            "INSERT INTO \"基本情報\" VALUES (1, 'Abe', 'ﾔﾏﾀﾞ', '2019-04-01 00:00:00'),"
            " (2, '佐藤', 'ｻﾄｳ', '2020-04-01 00:00:00'), (3, '山本', 'ﾔﾏﾓﾄ', '2021-10-01 00:00:00');"
            "INSERT INTO \"家族区分\" VALUES (1, 0), (2, 2), (4, 1);"
            "INSERT INTO \"給与（月次）\" VALUES (1, '総務', 4, 180000), (2, '総務', 4, 270000), (3, '営業', 4, 230000),"
            " (1, '総務', 5, 181000);"
            "INSERT INTO \"2013給与甲欄税率表\" VALUES (2, 1950000), (1, 0);"
            "INSERT INTO \"給与扶養・他控除\" VALUES (1, 31667);"));
    }
    // Gives each row as one text with the cells joined by "|", and a Null as the word Null, so the
    // expected rows can be written on one line.
    QStringList column(const QString& jetSql, const QVariantList& params = {}) {
        QStringList out;
        for (const auto& r : db.jet(jetSql, params)) {
            QStringList cells;
            for (const auto& v : r) cells << (v.isNull() ? QStringLiteral("Null") : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(Fixture, QueriesAsTheScreensWriteThem) {
    struct Q {
        const char* sql;
        QStringList rows;
        // Values for the parameters in binding order, empty for a query that has none.
        QVariantList params;
    };
    const Q queries[] = {
        {"SELECT DISTINCTROW 給与マスター.職員ID, 計算区分.在職状況 FROM 給与マスター INNER JOIN 計算区分 ON "
         "給与マスター.職員ID = 計算区分.職員ID WHERE (((給与マスター.有給付与更新月)=4) AND ((計算区分.在職状況)=1)) "
         "ORDER BY 給与マスター.職員ID;",
         {"1|1"}, {}},
        {"SELECT DISTINCTROW 給与マスター.*, 計算区分.在職状況, 基本情報.入職年月日 FROM (給与マスター INNER JOIN 計算区分 ON "
         "給与マスター.職員ID = 計算区分.職員ID) INNER JOIN 基本情報 ON 給与マスター.職員ID = 基本情報.職員ID "
         "WHERE 基本情報.入職年月日 >= #2020/04/01# ORDER BY [給与マスター].[職員ID] DESC",
         {"3|4|250000|2|2021-10-01 00:00:00", "2|5|300000|1|2020-04-01 00:00:00"}, {}},
        {"SELECT 家族区分.職員ID, 基本情報.名字, 計算区分.在職状況 FROM ((家族区分  LEFT JOIN 基本情報 ON 家族区分.職員ID = "
         "基本情報.職員ID) LEFT JOIN 計算区分 ON 家族区分.職員ID = 計算区分.職員ID) ORDER BY 家族区分.職員ID",
         {"1|Abe|1", "2|佐藤|1", "4|Null|Null"}, {}},
        {"SELECT * FROM 2013給与甲欄税率表 ORDER BY ID", {"1|0", "2|1950000"}, {}},
        {"SELECT DISTINCTROW 甲欄扶養控除 FROM 給与扶養・他控除 WHERE ID=1;", {"31667"}, {}},
        {"SELECT 所属名 From 給与（月次） GROUP BY 所属名, 計算月 HAVING (計算月=4) ORDER BY 所属名;", {"営業", "総務"}, {}},
        {"SELECT DISTINCTROW 給与（月次）.計算月,Count(給与（月次）.職員ID) AS 給与職員ID, Sum(給与（月次）.課税対象額) AS "
         "給与課税対象額 From 給与（月次） GROUP BY 給与（月次）.計算月 ORDER BY 給与（月次）.計算月",
         {"4|3|680000", "5|1|181000"}, {}},
        {"SELECT 職員ID FROM 基本情報 WHERE ﾌﾘｶﾞﾅ Like ? & \"*\" ORDER BY 職員ID", {"1", "3"}, {QStringLiteral("ﾔﾏ")}},
        {"SELECT 職員ID FROM 基本情報 WHERE 名字 = 'ABE'", {"1"}, {}},
        {"SELECT 職員ID FROM 基本情報 WHERE UCase(名字) = 'abe'", {"1"}, {}},
        {"SELECT 職員ID FROM 給与マスター WHERE 本給 Between 200000 And 260000 AND 職員ID Not In (3) ", {"1"}, {}},
        {"SELECT 職員ID FROM 給与マスター WHERE 職員ID In (SELECT 職員ID FROM 計算区分 WHERE 在職状況 = 2)", {"3"}, {}},
        {"SELECT TOP 1 職員ID FROM 給与マスター ORDER BY 本給 DESC", {"2"}, {}},
        {"SELECT 職員ID FROM 給与マスター WHERE 職員ID = 1 UNION SELECT 職員ID FROM 家族区分 WHERE 職員ID = 4 ORDER BY 1",
         {"1", "4"}, {}},
        {"SELECT Format(本給, \"#,##0\") AS 金額, 本給 \\ 3 AS q, 本給 Mod 7 AS r FROM 給与マスター WHERE 職員ID=1",
         {"200,000|66666|3"}, {}},
        {"SELECT 職員ID FROM 給与マスター WHERE NOT (職員ID = 1 OR 職員ID = 2)", {"3"}, {}},
        {"SELECT IIf(IsNull(基本情報.名字), '-', 基本情報.名字) FROM 家族区分 LEFT JOIN 基本情報 ON 家族区分.職員ID = 基本情報.職員ID "
         "ORDER BY 家族区分.職員ID",
         {"Abe", "佐藤", "-"}, {}},
        {"PARAMETERS [月] Long; SELECT Count(*) AS n FROM 給与（月次） WHERE 計算月 = [月]", {"3"}, {4}},
        {"SELECT 家族区分.職員ID, 基本情報.職員ID FROM 基本情報 RIGHT JOIN 家族区分 ON 基本情報.職員ID = 家族区分.職員ID "
         "ORDER BY 家族区分.職員ID",
         {"1|1", "2|2", "4|Null"}, {}},
        {"SELECT DISTINCTROW 給与マスター.* FROM 給与マスター INNER JOIN 給与（月次） ON 給与マスター.職員ID = 給与（月次）.職員ID "
         "WHERE 給与（月次）.課税対象額 > 0 ORDER BY 給与マスター.職員ID",
         {"1|4|200000", "2|5|300000", "3|4|250000"}, {}},
        {"SELECT TOP 50 PERCENT 職員ID FROM 給与マスター ORDER BY 職員ID", {"1", "2"}, {}},
        {"SELECT 給与マスター.職員ID FROM 給与マスター UNION ALL SELECT 家族区分.職員ID FROM 家族区分 ORDER BY 給与マスター.職員ID DESC",
         {"4", "3", "2", "2", "1", "1"}, {}},
        {"SELECT 職員ID FROM 給与マスター AS m WHERE Exists (SELECT * FROM 家族区分 f WHERE f.職員ID = m.職員ID) ORDER BY 1",
         {"1", "2"}, {}},
        {"SELECT 名字 FROM 基本情報 WHERE 名字 Not Like 'a*' ORDER BY ﾌﾘｶﾞﾅ", {"佐藤", "山本"}, {}},
        {"SELECT 職員ID FROM 給与マスター WHERE (職員ID = 1) Xor (本給 > 260000) ORDER BY 職員ID", {"1", "2"}, {}},
        {"SELECT Count(*) FROM 給与（月次） GROUP BY UCase(所属名) ORDER BY 1", {"1", "3"}, {}},
    };
    for (const Q& q : queries) {
        QString text = QString::fromUtf8(q.sql);
        try {
            // Row order is part of the comparison, so a query with several expected rows needs its
            // ORDER BY. The translation is printed with a failure.
            EXPECT_EQ(column(text, q.params), q.rows) << q.sql << "\n" << sql::translate(text).sql.toStdString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << q.sql << ": " << e.what() << "\n" << sql::translate(text).sql.toStdString();
        }
    }
}

TEST_F(Fixture, ColumnCaptionsOfUnnamedExpressions) {
    QStringList cols;
    // A plain column keeps its name, and the sum of a column is called SumOf and the column. What
    // has no such name gets Expr and a number from 1000. The numbers count only the captions of
    // that kind: the last column is Expr1001, although it is the fourth.
    db.jet(QStringLiteral("SELECT Count(*), Sum(課税対象額), 所属名, 計算月 + 1 FROM 給与（月次） GROUP BY 所属名, 計算月"), {}, &cols);
    EXPECT_EQ(cols, (QStringList{QStringLiteral("Expr1000"), QStringLiteral("SumOf課税対象額"), QStringLiteral("所属名"),
                                 QStringLiteral("Expr1001")}));
}

TEST_F(Fixture, ActionStatements) {
    // The statements of this test build on each other. Each one works on the rows that those
    // before it left, so their order cannot be changed without changing the expected values.
    db.jetExec(QStringLiteral("UPDATE 給与マスター SET 本給 = 本給 + 1000 WHERE 職員ID = 1"));
    // SQLite has no UPDATE on a join in this form, so the translator has to rewrite it. Only
    // employee 3 has the status 2, and 2 * 10 gives the 20 expected below.
    db.jetExec(QStringLiteral("UPDATE 給与マスター INNER JOIN 計算区分 ON 給与マスター.職員ID = 計算区分.職員ID "
                              "SET 給与マスター.有給付与更新月 = 計算区分.在職状況 * 10 WHERE 計算区分.在職状況 = 2"));
    EXPECT_EQ(column(QStringLiteral("SELECT 職員ID, 有給付与更新月, 本給 FROM 給与マスター ORDER BY 職員ID")),
              (QStringList{"1|4|201000", "2|5|300000", "3|20|250000"}));
    // a left join sets Null where no row matches, as Jet does
    db.jetExec(QStringLiteral("UPDATE 家族区分 LEFT JOIN 計算区分 ON 家族区分.職員ID = 計算区分.職員ID "
                              "SET 家族区分.扶養０人数 = 計算区分.在職状況"));
    // Employees 1 and 2 get their status 1. Employee 4 has no row in the joined table, and its
    // former value 1 is replaced by Null and not left standing.
    EXPECT_EQ(column(QStringLiteral("SELECT 扶養０人数 FROM 家族区分 ORDER BY 職員ID")), (QStringList{"1", "1", "Null"}));
    db.jetExec(QStringLiteral("DELETE * FROM 給与（月次） WHERE 計算月 = 5;"));
    EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM 給与（月次）")), QStringList{"3"});
    // Rows go from the table named before FROM alone. The join picks employee 3, whose one row of
    // month 4 is deleted.
    db.jetExec(QStringLiteral("DELETE DISTINCTROW 給与（月次）.* FROM 給与（月次） INNER JOIN 計算区分 ON 給与（月次）.職員ID = "
                              "計算区分.職員ID WHERE 計算区分.在職状況 = 2"));
    EXPECT_EQ(column(QStringLiteral("SELECT 職員ID FROM 給与（月次） ORDER BY 職員ID")), (QStringList{"1", "2"}));
    // The quotation mark inside the name has to be carried over into SQLite's own quoting. In the
    // date the month comes first, so 4/1 is the first of April.
    db.jetExec(QStringLiteral("INSERT INTO 基本情報 (職員ID, 名字, 入職年月日) VALUES (9, \"O'Neil\", #4/1/2022#)"));
    EXPECT_EQ(column(QStringLiteral("SELECT 名字, 入職年月日 FROM 基本情報 WHERE 職員ID = 9")),
              QStringList{"O'Neil|2022-04-01 00:00:00"});
    // The table is read and written by one statement. It must take the two rows that were there at
    // the start and end with four, without reading the rows it adds.
    db.jetExec(QStringLiteral("INSERT INTO 2013給与甲欄税率表 SELECT  ID + 10,  課税所得金額 FROM 2013給与甲欄税率表"));
    EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM 2013給与甲欄税率表")), QStringList{"4"});
    db.jetExec(QStringLiteral("DELETE FROM 給与扶養・他控除"));
    EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM 給与扶養・他控除")), QStringList{"0"});
}

TEST(JetTranslate, SourcesNamedByIn) {
    // No database is opened here: the translator names the sources it found and leaves their
    // reading to its caller.
    auto t = sql::translate(QStringLiteral(
        "INSERT INTO 2016給与甲欄税率表 SELECT  ID,  課税所得金額,  税率,  控除額 FROM [2016給与甲欄税率表.txt] IN "
        "'C:\\Pelkan\\.tempZei' 'Text;HDR=YES'"));
    EXPECT_EQ(t.kind, sql::StatementKind::Insert);
    EXPECT_EQ(t.targetTable, QStringLiteral("2016給与甲欄税率表"));
    // An assertion, because the lines after it read the first source.
    ASSERT_EQ(t.textSources.size(), 1);
    EXPECT_EQ(t.textSources[0].folder, QStringLiteral("C:\\Pelkan\\.tempZei"));
    EXPECT_EQ(t.textSources[0].file, QStringLiteral("2016給与甲欄税率表.txt"));
    // The SQL names the text file by an alias, so a table of that name must be there before the
    // statement can run.
    EXPECT_TRUE(t.sql.contains(u'"' + t.textSources[0].alias + u'"')) << t.sql.toStdString();

    struct Source {
        const char* sql;
        bool text;
        const char* where;  // folder of a text file, path of a database
        // For a text file its name, and for a database the name of the table in it.
        const char* file;
    };
    // The # in a[txt] style table names stands for the dot, so data#txt is the file data.txt. A
    // doubled quotation mark in the folder becomes a single one. The same source can be given
    // after IN or in brackets before the table name, and a connect text with DATABASE= can name a
    // database as well as a folder.
    const Source sources[] = {
        {"SELECT * FROM [data#txt] IN 'C:\\it''s' 'Text;HDR=YES'", true, "C:\\it's", "data.txt"},
        {"SELECT * FROM [Text;HDR=YES;DATABASE=/data/zei].[a#txt]", true, "/data/zei", "a.txt"},
        {"SELECT 銀行名 FROM 銀行マスター IN 'C:\\Data\\kihon.mdb' WHERE 銀行ID = 1", false, "C:\\Data\\kihon.mdb", "銀行マスター"},
        {"SELECT * FROM t IN '' [;DATABASE=/data/kihon.mdb]", false, "/data/kihon.mdb", "t"},
    };
    for (const Source& src : sources) {
        auto r = sql::translate(QString::fromUtf8(src.sql));
        QString where = QString::fromUtf8(src.where), file = QString::fromUtf8(src.file);
        if (src.text) {
            ASSERT_EQ(r.textSources.size(), 1) << src.sql;
            EXPECT_EQ(r.textSources[0].folder, where);
            EXPECT_EQ(r.textSources[0].file, file);
            EXPECT_TRUE(r.sql.contains(u'"' + r.textSources[0].alias + u'"')) << r.sql.toStdString();
        } else {
            // A database source is addressed as "alias"."table", the form SQLite uses for an
            // attached database. The caller must attach the file under that alias before it runs
            // the statement.
            ASSERT_EQ(r.externalDatabases.size(), 1) << src.sql;
            EXPECT_EQ(r.externalDatabases[0].path, where);
            EXPECT_TRUE(r.sql.contains(u'"' + r.externalDatabases[0].alias + QStringLiteral("\".\"") + file + u'"'))
                << r.sql.toStdString();
        }
    }

    // The table to be made is given apart in targetTable, and the SQL that remains is the plain
    // SELECT that fills it.
    auto into = sql::translate(QStringLiteral("SELECT * INTO 退避 FROM 給与マスター WHERE 職員ID = 1"));
    EXPECT_EQ(into.kind, sql::StatementKind::SelectInto);
    EXPECT_EQ(into.targetTable, QStringLiteral("退避"));
    EXPECT_FALSE(into.sql.contains(QStringLiteral("INTO")));
}

TEST(JetTranslate, DataDefinitions) {
    auto t = sql::translate(QStringLiteral("CREATE TABLE 2015給与甲欄税率表 (  ID LONG,  課税所得金額 LONG,  税率 DOUBLE,  控除額 LONG)"));
    ASSERT_EQ(t.kind, sql::StatementKind::CreateTable);
    // The definition is there for CREATE TABLE alone, so it is tested before it is used.
    ASSERT_TRUE(t.table);
    EXPECT_EQ(t.table->name, QStringLiteral("2015給与甲欄税率表"));
    ASSERT_EQ(t.table->fields.size(), 4);
    EXPECT_EQ(t.table->fields[2].name, QStringLiteral("税率"));
    EXPECT_EQ(t.table->fields[2].type, FieldType::Double);
    EXPECT_EQ(t.table->fields[0].type, FieldType::Long);
    // A data definition gives no SQL. The caller makes the table from the definition, which keeps
    // the Jet types that SQLite's own would lose.
    EXPECT_TRUE(t.sql.isEmpty());

    auto m = sql::translate(QStringLiteral("CREATE TABLE 2013年調所得控除後(  ID INTEGER,  基準額 MONEY,  率 INTEGER,  控除額 MONEY)"));
    EXPECT_EQ(m.table->fields[0].type, FieldType::Long);  // INTEGER is 32-bit in Jet's SQL
    EXPECT_EQ(m.table->fields[1].type, FieldType::Currency);

    auto all = sql::translate(QStringLiteral(
        "CREATE TABLE [t x] (a COUNTER CONSTRAINT pk PRIMARY KEY, b TEXT(50) NOT NULL, c YESNO, d DATETIME, e MEMO, "
        "f BYTE, g SHORT, h SINGLE, i CURRENCY, 扶養０課税所得金額 LONG, k TEXT, l BIT, m DATE)"));
    const auto& f = all.table->fields;
    ASSERT_EQ(f.size(), 13);
    EXPECT_TRUE(f[0].autoIncrement);
    EXPECT_EQ(f[0].type, FieldType::Long);
    // The statement does not say NOT NULL for this column; being a counter and the primary key is
    // enough to make it required.
    EXPECT_TRUE(f[0].required);
    EXPECT_EQ(f[1].type, FieldType::Text);
    EXPECT_EQ(f[1].size, 50);
    EXPECT_TRUE(f[1].required);
    EXPECT_EQ(f[2].type, FieldType::Boolean);
    EXPECT_EQ(f[3].type, FieldType::Date);
    EXPECT_EQ(f[4].type, FieldType::Memo);
    EXPECT_EQ(f[5].type, FieldType::Byte);
    // SHORT is the 16-bit Integer, in contrast to the word INTEGER in the statement before, which
    // gives a Long.
    EXPECT_EQ(f[6].type, FieldType::Integer);
    EXPECT_EQ(f[7].type, FieldType::Single);
    EXPECT_EQ(f[8].type, FieldType::Currency);
    EXPECT_EQ(f[9].name, QStringLiteral("扶養０課税所得金額"));
    // TEXT without a size gets the default of 255 already in the translation.
    EXPECT_EQ(f[10].size, 255);
    EXPECT_EQ(f[11].type, FieldType::Boolean);
    EXPECT_EQ(f[12].type, FieldType::Date);
    // The constraint written with the column becomes an index of the table, under the name given
    // in the statement.
    ASSERT_EQ(all.table->indexes.size(), 1);
    EXPECT_EQ(all.table->indexes[0].name, QStringLiteral("pk"));
    EXPECT_TRUE(all.table->indexes[0].primary);

    auto ix = sql::translate(QStringLiteral("CREATE UNIQUE INDEX IDX_x ON [t x] (a DESC, b) WITH PRIMARY"));
    ASSERT_EQ(ix.kind, sql::StatementKind::CreateIndex);
    EXPECT_EQ(ix.targetTable, QStringLiteral("t x"));
    // DESC becomes a leading minus on the field name, while an ascending field has no sign.
    EXPECT_EQ(ix.index->fields, (QStringList{QStringLiteral("-a"), QStringLiteral("b")}));
    EXPECT_TRUE(ix.index->primary && ix.index->unique);
    auto ix2 = sql::translate(QStringLiteral("CREATE INDEX IDX_2016給与甲欄税率表 ON 2016給与甲欄税率表 (ID)"));
    EXPECT_EQ(ix2.index->name, QStringLiteral("IDX_2016給与甲欄税率表"));
    EXPECT_FALSE(ix2.index->unique);

    // ADD COLUMN and ALTER COLUMN carry a whole field definition in field. DROP COLUMN needs no
    // type and gives just the name, in fieldName.
    auto add = sql::translate(QStringLiteral("ALTER TABLE 給与（月次） ADD COLUMN 支給25 LONG"));
    EXPECT_EQ(add.kind, sql::StatementKind::AlterAddColumn);
    EXPECT_EQ(add.targetTable, QStringLiteral("給与（月次）"));
    EXPECT_EQ(add.field->name, QStringLiteral("支給25"));
    auto alter = sql::translate(QStringLiteral("ALTER TABLE 年調 ALTER COLUMN 摘要欄１ VARCHAR(100)"));
    EXPECT_EQ(alter.kind, sql::StatementKind::AlterColumn);
    EXPECT_EQ(alter.field->size, 100);
    auto drop = sql::translate(QStringLiteral("ALTER TABLE 年調 DROP COLUMN 摘要欄２"));
    EXPECT_EQ(drop.kind, sql::StatementKind::AlterDropColumn);
    EXPECT_EQ(drop.fieldName, QStringLiteral("摘要欄２"));
    EXPECT_EQ(sql::translate(QStringLiteral("DROP TABLE 部門別集計")).kind, sql::StatementKind::DropTable);
    auto di = sql::translate(QStringLiteral("DROP INDEX NewIndex ON 部門別集計保険"));
    EXPECT_EQ(di.kind, sql::StatementKind::DropIndex);
    // There is no separate member for the index here: fieldName holds its name and targetTable the
    // table it belongs to.
    EXPECT_EQ(di.fieldName, QStringLiteral("NewIndex"));
    EXPECT_EQ(di.targetTable, QStringLiteral("部門別集計保険"));
}

TEST(JetTranslate, SyntaxErrors) {
    // Besides broken grammar there are errors of content: a second statement after the semicolon,
    // a column type and a function that do not exist, a date with month 13, and Left with one
    // argument where it needs two. All must be found in translating, before SQLite sees the text.
    const char* bad[] = {
        "SELECT FROM t",  "SELEC * FROM t", "SELECT * FROM t WHERE", "SELECT * FROM t; DROP TABLE t",
        "SELECT 'abc FROM t", "CREATE TABLE t (a FOO)", "SELECT * FROM [t", "SELECT * FROM t WHERE a = #13/45/2020#",
        "UPDATE t SET", "DELETE FROM", "SELECT * FROM t WHERE Foo(a) = 1", "SELECT Left(a) FROM t",
    };
    for (const char* s : bad) {
        try {
            sql::translate(QString::fromUtf8(s));
            ADD_FAILURE() << s;
        } catch (const JetError& e) {
            EXPECT_FALSE(e.text().isEmpty());
        }
    }
}

TEST(JetTranslate, ParametersInBindingOrder) {
    // Declared parameters are numbered as they are declared and not as they are used: [b] is 1 and
    // [a] is 2, so x = [a] becomes ?2. The question mark takes the next number, 3, and has an
    // empty name in the list.
    auto declared = sql::translate(QStringLiteral("PARAMETERS [b] Text, [a] Long; SELECT * FROM t WHERE x = [a] AND y = [b] AND z = ?"));
    EXPECT_EQ(declared.parameterCount, 3);
    EXPECT_EQ(declared.parameterNames, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QString()}));
    EXPECT_TRUE(declared.sql.contains(QStringLiteral("\"x\" = ?2"))) << declared.sql.toStdString();
    // Without a declaration the caller says which bracketed names are parameters, since they look
    // like columns. They are numbered by first use: kana is 1 although it is second in the list
    // passed in. [Kana] is the same name in another letter case and shares ?1.
    auto named = sql::translate(QStringLiteral("SELECT * FROM t WHERE y = [kana] OR x = [月] OR z = [Kana]"),
                                {QStringLiteral("月"), QStringLiteral("kana")});
    EXPECT_EQ(named.parameterNames, (QStringList{QStringLiteral("kana"), QStringLiteral("月")}));
    EXPECT_TRUE(named.sql.contains(QStringLiteral("\"z\" = ?1"))) << named.sql.toStdString();
}

TEST(JetTranslate, TextOrderIgnoresCase) {
    Db db;
    db.exec(QStringLiteral("CREATE TABLE n (v TEXT COLLATE JETTEXT); INSERT INTO n VALUES ('b'), ('A'), ('ｂ'), ('Ａ'), ('a');"));
    QStringList order;
    // The second key is equal wherever the first one is, because the comparison ignores case in
    // Left() too. The order of A and a between themselves is therefore open.
    for (const auto& r : db.jet(QStringLiteral("SELECT v FROM n ORDER BY v, Left(v, 1) DESC"))) order << r[0].toString();
    // Lowered before the comparison, because either of A and a may come first.
    EXPECT_EQ(order.mid(0, 2).join(QString()).toLower(), QStringLiteral("aa"));
    // The half-width letters come before the full-width ones: b stands third, ahead of the
    // full-width a.
    EXPECT_EQ(order[2], QStringLiteral("b"));
    EXPECT_EQ(order.mid(3).join(QString()).toLower(), QStringLiteral("ａｂ"));
    // Of the five rows A and a fall together, so four values are left. Half-width and full-width
    // letters stay different.
    EXPECT_EQ(db.jet(QStringLiteral("SELECT DISTINCT v FROM n")).size(), 4);  // a, b, ａ, ｂ
}

TEST(JetTranslate, FindFirstCriteria) {
    Db db;
    db.exec(QStringLiteral("CREATE TABLE b (\"銀行ID\" INTEGER, \"銀行名\" TEXT COLLATE JETTEXT)"));
    db.exec(QStringLiteral("INSERT INTO b VALUES (1, 'みずほ'), (2, 'ABC銀行')"));
    // The result is a bare condition, to be placed after WHERE by the caller. Its question mark
    // stays a parameter and is bound when the query runs.
    QString c = sql::translateExpression(QStringLiteral("銀行名 = 'abc銀行' And 銀行ID > ?"));
    // Both IDs are above 0, so the name decides. 'abc銀行' equals the stored 'ABC銀行', and one row is
    // found.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT 銀行ID FROM b WHERE ") + c, {0}).size(), 1);
}

}  // namespace
