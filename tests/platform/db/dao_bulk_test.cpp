// The forward-only reader and the prepared inserter give and store what a recordset gives and
// stores, and follow changes of the schema.
#include "dao_fixture.h"
#include "platform/db/Bulk.h"
#include "platform/db/SqliteSupport.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

using namespace jet;

namespace {

class BulkTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        run({"CREATE TABLE T (ID COUNTER, L LONG, S SHORT, B BYTE, D DOUBLE, C CURRENCY, F BIT, W DATETIME, "
             "X TEXT(5), M MEMO)"});
    }
    // Every stored value and its storage class, row by row.
    std::vector<std::string> raw(const char* table, Database* from = nullptr) {
        std::vector<std::string> rows;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(jet::lite::nativeHandle(from ? *from : db), QByteArray("SELECT L, S, B, D, C, F, W, X, M FROM ").append(table).append(" ORDER BY rowid").constData(),
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << QString::number(sqlite3_column_type(st, i)) + u':' +
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            rows.push_back(row.join(u'|').toStdString());
        }
        sqlite3_finalize(st);
        return rows;
    }
};

// Stored values of every kind, some not in their column's own form (written on the handle).
const char* const kOddRows[] = {
    "INSERT INTO T (L, S, B, D, C, F, W, X, M) VALUES (1, 2, 3, 4.5, 6.25, -1, '2020-01-05 09:05:00', 'ab', 'long text')",
    "INSERT INTO T (L, D, C, F, W, X) VALUES (NULL, NULL, NULL, 0, NULL, '')",
    "INSERT INTO T (L, D, C, W, X) VALUES (2.5, 9007199254740993, 3, 44000, '123')",
    "INSERT INTO T (L, D, F, W, X) VALUES ('12,345', '7.5', 'yes', 'not a date', x'4142')",
    "INSERT INTO T (L, D, X) VALUES (-3.5, -0.5, '全角テキスト')",
    "INSERT INTO T (L, D, W) VALUES (4294967296, 123456789.5, '1999-12-31 23:59:59')",
};

}  // namespace

// Field by field, the reader's values and conversions equal the snapshot's of the same query,
// for stored, computed and joined columns.
TEST_F(BulkTest, ReaderGivesWhatARecordsetGives) {
    for (const char* sql : kOddRows) ASSERT_EQ(sqlite3_exec(jet::lite::nativeHandle(db), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    const QStringList queries = {
        QStringLiteral("T"),
        QStringLiteral("SELECT *, ID + 1 AS Next, W AS Again, IIf(ID > 2, 1.5, 2) AS Pick, 'x' AS Lit FROM T WHERE ID > ?"),
        QStringLiteral("SELECT T.ID, U.L FROM T INNER JOIN T AS U ON T.ID = U.ID ORDER BY T.ID DESC"),
    };
    for (const QString& q : queries) {
        SCOPED_TRACE(q.toStdString());
        const QVariantList params = q.contains(u'?') ? QVariantList{0} : QVariantList{};
        Recordset rs = q.startsWith(u"SELECT") ? db.openRecordset(q, RecordsetType::Snapshot, params)
                                               : db.openRecordset(q, RecordsetType::Snapshot);
        Reader r = Reader::open(db, q, params);
        ASSERT_EQ(r.fieldCount(), rs.fieldCount());
        int rows = 0;
        for (; !rs.eof(); rs.moveNext(), r.moveNext(), ++rows) {
            ASSERT_FALSE(r.eof());
            for (int i = 0; i < rs.fieldCount(); ++i) {
                SCOPED_TRACE(rs.fieldName(i).toStdString() + " row " + std::to_string(rows));
                EXPECT_EQ(r.fieldName(i), rs.fieldName(i));
                EXPECT_EQ(r.fieldType(i), rs.fieldType(i));
                EXPECT_EQ(r.fieldIndex(rs.fieldName(i)), rs.fieldIndex(rs.fieldName(i)));
                EXPECT_EQ(r.value(i), rs.value(i));
                EXPECT_EQ(r.value(i).typeId(), rs.value(i).typeId());
                EXPECT_EQ(r.isNull(i), rs[i].isNull());
                EXPECT_EQ(r.isWhole(i), rs.value(i).typeId() == QMetaType::Int || rs.value(i).typeId() == QMetaType::LongLong);
                // One look tells Null, a whole number (the one the field gives) and the rest apart.
                qint64 whole = 0;
                const Reader::Held held = r.held(i, &whole);
                EXPECT_EQ(held == Reader::Held::Null, rs[i].isNull());
                EXPECT_EQ(held == Reader::Held::Whole, r.isWhole(i));
                if (held == Reader::Held::Whole) { EXPECT_EQ(QVariant(whole).toLongLong(), rs.value(i).toLongLong()); }
                auto same = [](auto a, auto b) { return a == b; };
                // A conversion that fails fails alike.
                auto both = [&](auto read, auto field) {
                    int readError = 0, fieldError = 0;
                    decltype(read()) a{}, b{};
                    try { a = read(); } catch (const JetError& e) { readError = e.number(); }
                    try { b = field(); } catch (const JetError& e) { fieldError = e.number(); }
                    EXPECT_EQ(readError, fieldError);
                    EXPECT_TRUE(same(a, b));
                };
                both([&] { return r.toLongLong(i); }, [&] { return rs[i].toLongLong(); });
                both([&] { return r.toDouble(i); }, [&] { return rs[i].toDouble(); });
                both([&] { return r.toString(i); }, [&] { return rs[i].toString(); });
            }
        }
        EXPECT_TRUE(r.eof());
        EXPECT_GT(rows, 0);
    }
}

TEST_F(BulkTest, ReaderMovesForwardOnly) {
    run({"INSERT INTO T (L) VALUES (1)", "INSERT INTO T (L) VALUES (2)"});
    Reader r = Reader::open(db, "SELECT L FROM T WHERE L >= ? ORDER BY L", {2});
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.toLongLong(0), 2);
    EXPECT_EQ(r.fieldIndex("l"), 0);
    EXPECT_EQ(r.fieldIndex("Nope"), -1);
    EXPECT_JET_ERROR(r.value(1), ErrItemNotFound);
    r.moveNext();
    EXPECT_TRUE(r.eof());
    EXPECT_JET_ERROR(r.value(0), ErrNoCurrentRecord);
    EXPECT_JET_ERROR(r.moveNext(), ErrNoCurrentRecord);

    EXPECT_TRUE(Reader::open(db, "SELECT L FROM T WHERE L > 5").eof());
    EXPECT_JET_ERROR(Reader::open(db, "SELECT L FROM T WHERE L = ?"), ErrTooFewParameters);
    EXPECT_JET_ERROR(Reader::open(db, "Missing"), ErrTableMissing);

    Reader open = Reader::open(db, "T");
    db.close();
    EXPECT_JET_ERROR(open.eof(), ErrDatabaseClosed);
}

// A layout kept from an earlier read of the same statement gives way to the table as it is now.
TEST_F(BulkTest, ReaderFollowsChangesOfItsTable) {
    run({"INSERT INTO T (L, X) VALUES (7, '8')"});
    const QString q = QStringLiteral("SELECT * FROM T");
    EXPECT_EQ(Reader::open(db, q).fieldCount(), 10);
    // Places found by name hold for every reader of the same shape, and for no reader after.
    const std::shared_ptr<const void> before = Reader::open(db, q).shape();
    EXPECT_EQ(Reader::open(db, q).shape(), before);
    {
        Database second = Database::open(path("test.mdb"));
        second.execute("ALTER TABLE T ADD COLUMN Extra LONG");
        second.execute("UPDATE T SET Extra = 5");
        second.alterField("T", fieldOf("X", FieldType::Long));
        second.close();
    }
    Reader r = Reader::open(db, q);
    ASSERT_EQ(r.fieldCount(), 11);
    EXPECT_EQ(r.fieldName(10), QStringLiteral("Extra"));
    EXPECT_EQ(r.toLongLong(10), 5);
    EXPECT_EQ(r.fieldType(8), FieldType::Long);
    EXPECT_NE(r.shape(), before);
}

// Readers take the connection's prepared statement of their query: two readers of one query at
// once, or a recordset of it beside a reader, each read every row; after the reader is done, a
// change of the table on the handle itself is seen by the next reader of the same query.
TEST_F(BulkTest, ReadersOfOneQueryShareNoRows) {
    run({"INSERT INTO T (L, X) VALUES (1, 'a')", "INSERT INTO T (L, X) VALUES (2, 'b')", "INSERT INTO T (L, X) VALUES (3, 'c')"});
    const QString q = QStringLiteral("SELECT L, X FROM T WHERE L >= ? ORDER BY L");
    auto rest = [](Reader& r) {
        QStringList seen;
        for (; !r.eof(); r.moveNext()) seen << QString::number(r.toLongLong(0)) + r.toString(1);
        return seen;
    };
    {
        Reader a = Reader::open(db, q, {1});
        a.moveNext();
        Reader b = Reader::open(db, q, {2});
        Recordset rs = db.openRecordset(q, RecordsetType::Snapshot, {1});
        EXPECT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rest(b), (QStringList{"2b", "3c"}));
        EXPECT_EQ(rest(a), (QStringList{"2b", "3c"}));
        rs.moveLast();
        EXPECT_EQ(rs.recordCount(), 3);
    }
    const std::shared_ptr<const void> before = Reader::open(db, q, {3}).shape();
    EXPECT_EQ(Reader::open(db, q, {3}).toString(1), QStringLiteral("c"));
    ASSERT_EQ(sqlite3_exec(jet::lite::nativeHandle(db), "DROP TABLE T; CREATE TABLE T (X TEXT, L REAL); INSERT INTO T VALUES ('z', 2.5)",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    Reader r = Reader::open(db, q, {1});
    ASSERT_FALSE(r.eof());
    EXPECT_NE(r.shape(), before);  // the same names, now of other types
    EXPECT_EQ(r.fieldType(0), FieldType::Double);
    EXPECT_EQ(r.value(0), QVariant(2.5));
    EXPECT_FALSE(r.isWhole(0));
    EXPECT_EQ(r.toString(1), QStringLiteral("z"));
    r.moveNext();
    EXPECT_TRUE(r.eof());
}

// Rows written through the inserter are stored exactly as a table recordset's AddNew stores them,
// and a value that cannot be stored fails with the recordset's error.
TEST_F(BulkTest, InserterStoresWhatARecordsetStores) {
    run({"CREATE TABLE U (ID COUNTER, L LONG, S SHORT, B BYTE, D DOUBLE, C CURRENCY, F BIT, W DATETIME, X TEXT(5), M MEMO)"});
    const QStringList columns = {"L", "S", "B", "D", "C", "F", "W", "X", "M"};
    struct Case {
        int column;
        QVariant value;
    };
    const QList<Case> cases = {
        {0, 12}, {0, qint64(-2147483648LL)}, {0, qint64(2147483648LL)}, {0, 2.5}, {0, 3.5}, {0, QStringLiteral("12,345")},
        {0, QStringLiteral("abc")}, {0, true}, {0, QVariant()},
        {1, 32767}, {1, 32768}, {2, 255}, {2, -1}, {2, QStringLiteral("7")},
        {3, 12}, {3, qint64(9007199254740993LL)}, {3, 0.1}, {3, QStringLiteral("1.5")}, {3, QVariant()},
        {4, 1.23456}, {4, 7}, {4, QStringLiteral("2.5")},
        {5, 1}, {5, 0}, {5, QStringLiteral("True")}, {5, 2.0},
        {6, QStringLiteral("2020-01-05 09:05:00")}, {6, QStringLiteral("2020/1/5")}, {6, QDate(2021, 3, 4)},
        {6, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7))}, {6, 44000}, {6, QStringLiteral("nonsense")},
        {7, QStringLiteral("abcde")}, {7, QStringLiteral("abcdef")}, {7, QStringLiteral("")}, {7, 123456}, {7, 1.5},
        {7, QStringLiteral("全角五文字")}, {7, QStringLiteral("全角六文字だ")},
        {8, QString(70000, u'x')}, {8, QStringLiteral("memo")},
    };
    Recordset rs = db.openRecordset("T", RecordsetType::Table);
    QList<int> rsIndex;
    for (const QString& c : columns) rsIndex << rs.fieldIndex(c);
    Inserter w = Inserter::open(db, "U", columns);
    ASSERT_EQ(w.fieldCount(), columns.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(columns[c.column].toStdString() + " <- " + c.value.toString().toStdString());
        int rsError = 0, wError = 0;
        try {
            rs.addNew();
            rs.setValue(rsIndex[c.column], c.value);
            rs.update();
        } catch (const JetError& e) {
            rsError = e.number();
            rs.cancelUpdate();
        }
        try {
            // The typed forms where there is one, as a caller holding such a value writes it.
            switch (c.value.typeId()) {
            case QMetaType::Int: w.set(c.column, c.value.toInt()); break;
            case QMetaType::LongLong: w.set(c.column, c.value.toLongLong()); break;
            case QMetaType::Double: w.set(c.column, c.value.toDouble()); break;
            case QMetaType::QString: w.set(c.column, c.value.toString()); break;
            default:
                if (c.value.isValid())
                    w.set(c.column, c.value);
                else
                    w.setNull(c.column);
            }
            w.insert();
        } catch (const JetError& e) {
            wError = e.number();
        }
        EXPECT_EQ(wError, rsError);
    }
    EXPECT_EQ(raw("U"), raw("T"));
    EXPECT_GT(raw("T").size(), 20);
}

// Texts of one column row after row, longer and shorter, with characters UTF-8 cannot hold (a
// lone surrogate, also at the end), are stored as a recordset stores them.
TEST_F(BulkTest, InserterTextsRowAfterRow) {
    const QString lone = QString(QChar(0xD800));
    const QStringList texts = {QStringLiteral("部門01"), QStringLiteral("部門01"), QStringLiteral("x"), QString(),
                               QStringLiteral("ab") + lone + QStringLiteral("c"), QStringLiteral("ab") + lone,
                               QStringLiteral("全角テキスト全角テキスト"), QStringLiteral("")};
    run({"CREATE TABLE U (ID COUNTER, L LONG, S SHORT, B BYTE, D DOUBLE, C CURRENCY, F BIT, W DATETIME, X TEXT(5), M MEMO)"});
    Recordset rs = db.openRecordset("T", RecordsetType::Table);
    Inserter w = Inserter::open(db, "U", {"M"});
    for (const QString& t : texts) {
        rs.addNew();
        rs.setValue("M", t);
        rs.update();
        w.set(0, t);
        w.insert();
    }
    EXPECT_EQ(raw("U"), raw("T"));
}

TEST_F(BulkTest, InserterColumnsAndTransactions) {
    EXPECT_JET_ERROR(Inserter::open(db, "Missing", {"L"}), ErrTableMissing);
    EXPECT_JET_ERROR(Inserter::open(db, "T", {"L", "Nope"}), ErrItemNotFound);
    EXPECT_JET_ERROR(Inserter::open(db, "T", {"ID"}), ErrFieldNotUpdatable);

    // Names as Jet compares them; a column not set in a row is Null, then the next row starts empty.
    Inserter w = Inserter::open(db, "t", {"l", "X"});
    EXPECT_JET_ERROR(w.set(2, 1), ErrItemNotFound);
    w.set(0, 1);
    w.set(1, QStringLiteral("a"));
    w.insert();
    w.set(0, 2);
    w.insert();
    EXPECT_EQ(raw("T").at(1), "1:2|5:|5:|5:|5:|1:0|5:|5:|5:");  // the yes/no field's default
    EXPECT_EQ(db.scalar("SELECT Count(*) FROM T WHERE X IS NULL").toInt(), 1);

    // The caller's transaction holds the rows: rolled back, none stays.
    db.beginTrans();
    w.set(0, 3);
    w.insert();
    db.rollback();
    w.set(0, 4);
    w.insert();
    EXPECT_EQ(db.scalar("SELECT Sum(L) FROM T").toInt(), 7);

    db.close();
    EXPECT_JET_ERROR(w.insert(), ErrDatabaseClosed);
}

// A change of the table's definition on the same connection is seen by an open inserter.
TEST_F(BulkTest, InserterFollowsChangesOfItsTable) {
    Inserter w = Inserter::open(db, "T", {"X"});
    EXPECT_JET_ERROR(w.set(0, QStringLiteral("12,345")), ErrFieldTooSmall);
    db.alterField("T", fieldOf("X", FieldType::Long));
    w.set(0, QStringLiteral("12,345"));
    w.insert();
    EXPECT_EQ(raw("T").at(0), "5:|5:|5:|5:|5:|1:0|5:|1:12345|5:");
    db.dropTable("T");
    EXPECT_JET_ERROR(w.set(0, 1), ErrTableMissing);
}

// A prepared statement run with typed values changes the same rows as Database::execute with the
// same values, and reports the same counts and errors.
TEST_F(BulkTest, PreparedStatementsRunAsExecuteRuns) {
    struct Case {
        const char* sql;
        QVariantList values;
        int error;  // 0: none
    };
    const QList<Case> cases = {
        {"INSERT INTO T (L, X, F) VALUES (?, ?, ?)", {1, QStringLiteral("a"), true}, 0},
        {"INSERT INTO T (L, X) VALUES (?, ?)", {QStringLiteral("12,345"), 2.5}, 0},
        {"INSERT INTO T (L, X) VALUES (?, ?)", {1, QStringLiteral("too long")}, ErrFieldTooSmall},
        {"INSERT INTO T (L, D) SELECT L + ?, ? FROM T WHERE L = ?", {10, 0.5, 1}, 0},
        {"UPDATE T SET X = ?, D = ? WHERE L = ?", {QStringLiteral("全角"), QVariant(), 12345}, 0},
        {"UPDATE T SET M = ? WHERE L >= ?", {QStringLiteral("m"), 1}, 0},
        {"UPDATE T SET L = ? WHERE L = ?", {QStringLiteral("x"), 1}, 0},
        {"DELETE FROM T WHERE L = ?", {11}, 0},
        {"DELETE FROM T WHERE L = ?", {999}, 0},
    };
    Database other = Database::create(path("other.mdb"));
    other.execute("CREATE TABLE T (ID COUNTER, L LONG, S SHORT, B BYTE, D DOUBLE, C CURRENCY, F BIT, W DATETIME, "
                  "X TEXT(5), M MEMO)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        int executeError = 0, preparedError = 0, executeCount = -1, preparedCount = -1;
        try {
            other.execute(QString::fromUtf8(c.sql), c.values);
            executeCount = other.recordsAffected();
        } catch (const JetError& e) {
            executeError = e.number();
        }
        try {
            Statement st = Statement::prepare(db, QString::fromUtf8(c.sql));
            ASSERT_EQ(st.parameterCount(), c.values.size());
            for (int i = 0; i < c.values.size(); ++i) {
                const QVariant& v = c.values[i];
                switch (v.typeId()) {
                case QMetaType::Int: st.bind(i + 1, v.toInt()); break;
                case QMetaType::Double: st.bind(i + 1, v.toDouble()); break;
                case QMetaType::QString: st.bind(i + 1, v.toString()); break;
                default:
                    if (v.isValid())
                        st.bind(i + 1, v);
                    else
                        st.bindNull(i + 1);
                }
            }
            preparedCount = st.execute();
            EXPECT_EQ(db.recordsAffected(), preparedCount);
        } catch (const JetError& e) {
            preparedError = e.number();
        }
        EXPECT_EQ(preparedError, executeError);
        EXPECT_EQ(preparedCount, executeCount);
        EXPECT_EQ(c.error, executeError);
    }
    EXPECT_EQ(raw("T"), raw("T", &other));
    EXPECT_EQ(raw("T").size(), 2u);
}

TEST_F(BulkTest, PreparedStatementValuesAndErrors) {
    EXPECT_JET_ERROR(Statement::prepare(db, "SELECT * FROM T"), ErrCannotExecuteSelect);
    EXPECT_JET_ERROR(Statement::prepare(db, "CREATE TABLE U (A LONG)"), ErrInvalidOperation);
    EXPECT_JET_ERROR(Statement::prepare(db, "UPDATE T SET ? WHERE"), ErrSqlSyntax);

    Statement st = Statement::prepare(db, "INSERT INTO T (L, X) VALUES (?, ?)");
    EXPECT_JET_ERROR(st.bind(3, 1), ErrItemNotFound);
    EXPECT_JET_ERROR(st.bind(0, 1), ErrItemNotFound);
    st.bind(1, 1);
    EXPECT_JET_ERROR(st.execute(), ErrTooFewParameters);
    // Each run takes its values: the next needs its own.
    st.bind(1, 2);
    st.bindNull(2);
    EXPECT_EQ(st.execute(), 1);
    EXPECT_JET_ERROR(st.execute(), ErrTooFewParameters);

    // A change of the target's definition between runs: the values are converted for it as it is now.
    st.bind(1, 3);
    st.bind(2, QStringLiteral("1,234"));
    st.execute();
    db.alterField("T", fieldOf("X", FieldType::Long));
    st.bind(1, 4);
    st.bind(2, QStringLiteral("1,234"));
    st.execute();
    EXPECT_EQ(raw("T").at(1), "1:3|5:|5:|5:|5:|1:0|5:|1:1234|5:");  // the text, converted by the rebuild
    EXPECT_EQ(raw("T").at(2), "1:4|5:|5:|5:|5:|1:0|5:|1:1234|5:");

    db.close();
    EXPECT_JET_ERROR(st.execute(), ErrDatabaseClosed);
}
