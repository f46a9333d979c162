// The row writer of the record screens: what it adds, edits, keeps and refuses.
#include "common/StoreRow.h"

#include "platform/db/Database.h"
#include "platform/db/JetError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace Qt::StringLiterals;

namespace {

// A table with one row, keyed on ID. 名前 holds four characters at most, so the five of あいうえお are
// refused, and the primary key makes a second row 1 collide.
class StoreRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = jet::Database::create(dir.filePath(u"pelkan.mdb"_s));
        db.execute(u"CREATE TABLE 台帳 (ID LONG, 名前 TEXT(4), 数 LONG, CONSTRAINT PrimaryKey PRIMARY KEY (ID))"_s);
        db.execute(u"INSERT INTO 台帳 (ID, 名前, 数) VALUES (1, 'あ', 5)"_s);
    }
    // Closes the file before the temporary folder that holds it is removed.
    void TearDown() override { db.close(); }
    static RowPlace place(int id) { return {u"台帳"_s, {u"ID"_s}, {id}}; }
    // Reads the row anew from the database and folds it into one text, such as あ/5, or none when
    // there is no row.
    QString row(int id) {
        const LoadedRow r = readRow(db, place(id));
        if (!r.exists()) return u"none"_s;
        return r.value(u"名前"_s).toString() + u'/' + r.value(u"数"_s).toString();
    }

    QTemporaryDir dir;
    jet::Database db;
};

// Each case tries to store a name together with 数 = 7, so the text afterwards shows which of the
// two columns were written.
TEST_F(StoreRowTest, AddsEditsKeepsAndRefuses) {
    struct Case {
        const char* what;
        int id;
        QString name;  // 名前; "keep": the column keeps what it holds
        RowWrite write;
        RefusedValue refused;
        int error;     // 0: stored
        QString after;
    };
    const Case cases[] = {
        {"an edit", 1, u"い"_s, RowWrite::Edit, RefusedValue::FailsTheSave, 0, u"い/7"_s},
        {"a kept column", 1, u"keep"_s, RowWrite::AddOrEdit, RefusedValue::FailsTheSave, 0, u"あ/7"_s},
        {"a new row", 2, u"う"_s, RowWrite::AddOrEdit, RefusedValue::FailsTheSave, 0, u"う/7"_s},
        {"a text too long fails the save", 1, u"あいうえお"_s, RowWrite::Edit, RefusedValue::FailsTheSave, 3163, u"あ/5"_s},
        {"a text too long keeps its column", 1, u"あいうえお"_s, RowWrite::Edit, RefusedValue::KeepsTheColumn, 0, u"あ/7"_s},
        // Two clerks adding one number: the second never writes over the first one's row.
        {"an add over a stored row", 1, u"い"_s, RowWrite::Add, RefusedValue::FailsTheSave, 3022, u"あ/5"_s},
        {"an edit of a row gone", 2, u"い"_s, RowWrite::Edit, RefusedValue::FailsTheSave, 3021, u"none"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the table back to the single row あ/5. Without this the row 2 added by the third
        // case would still be there for the edit that expects it gone.
        db.execute(u"DELETE FROM 台帳 WHERE ID <> 1"_s);
        db.execute(u"UPDATE 台帳 SET 名前 = 'あ', 数 = 5"_s);
        RowColumns columns;
        const QString name = c.name;
        // The value comes from a function so that it can throw Keep instead of returning: 名前 stays
        // あ while 数 still becomes 7.
        columns.put(u"名前"_s, [name]() -> QVariant {
            if (name == u"keep"_s) throw binding::Keep();
            return name;
        });
        columns.putValue(u"数"_s, 7);
        try {
            const StoredRow s = storeRow(db, place(c.id), columns, {}, c.write, c.refused);
            // Reached only when nothing was thrown, so a case that should have been refused fails
            // here.
            EXPECT_EQ(c.error, 0);
            EXPECT_FALSE(s.otherClerk);
            EXPECT_EQ(s.stored.value(u"数"_s).toInt(), 7);  // read back
        } catch (const jet::JetError& e) {
            EXPECT_EQ(e.number(), c.error) << e.text().toStdString();
        }
        // Checked after a refusal too: あ/5 shows that a failed save left 数 alone as well.
        EXPECT_EQ(row(c.id), c.after);
    }
}

// Another clerk's save after the load is found on the columns written, not on the others.
TEST_F(StoreRowTest, AnotherClerksSaveIsFoundOnTheColumnsWritten) {
    // A second connection to the same file plays the other clerk.
    jet::Database other = jet::Database::open(db.name());
    const LoadedRow loaded = readRow(db, place(1));
    RowColumns columns;
    columns.putValue(u"数"_s, 9);
    // Changes 名前, which is not among the columns to be written. The save goes through and both
    // changes remain, giving い/9.
    other.execute(u"UPDATE 台帳 SET 名前 = 'い'"_s);
    const StoredRow first = storeRow(db, place(1), columns, loaded);
    EXPECT_FALSE(first.otherClerk);
    EXPECT_EQ(row(1), u"い/9"_s);

    other.execute(u"UPDATE 台帳 SET 数 = 3"_s);
    // The comparison starts from the row as first stored, with 数 at 9. The database now holds 3,
    // so the save is held back and nothing is written.
    const StoredRow second = storeRow(db, place(1), columns, first.stored);
    EXPECT_TRUE(second.otherClerk);
    EXPECT_EQ(second.stored.value(u"数"_s).toInt(), 3);  // as the other clerk left it
    EXPECT_EQ(row(1), u"い/3"_s);
    // Saved knowingly over the row she was told of.
    EXPECT_FALSE(storeRow(db, place(1), columns, second.stored).otherClerk);
    EXPECT_EQ(row(1), u"い/9"_s);
    other.close();
}

}  // namespace
