// Recordsets: moves and counts, edits, finds, bookmarks, joins written back to their tables.
#include "dao_fixture.h"

#include <QDateTime>

using namespace jet;

class RecordsetTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        run({"CREATE TABLE T (ID LONG, Name TEXT(20), Amount LONG, Flag BIT, Paid DATETIME, Rate CURRENCY)"});
        for (int i = 1; i <= 5; ++i)
            db.execute("INSERT INTO T (ID, Name, Amount) VALUES (?, ?, ?)",
                       {i, QStringLiteral("n%1").arg(i), i * 100});
    }
    QVariant stored(const QString& sql) { return db.scalar(sql); }
};

TEST_F(RecordsetTest, MovesAndCountsAsDao) {
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY ID");
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 1);  // a dynaset counts what it has visited
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs["ID"].toInt(), 5);
    EXPECT_EQ(rs.absolutePosition(), 4);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_JET_ERROR(rs.moveNext(), ErrNoCurrentRecord);
    EXPECT_JET_ERROR(rs.value("ID"), ErrNoCurrentRecord);
    rs.movePrevious();
    EXPECT_EQ(rs["ID"].toInt(), 5);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_JET_ERROR(rs.movePrevious(), ErrNoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(rs["ID"].toInt(), 1);
    rs.move(2);
    EXPECT_EQ(rs["ID"].toInt(), 3);
    rs.move(-10);
    EXPECT_TRUE(rs.bof());

    Recordset table = db.openRecordset("T", RecordsetType::Table);
    EXPECT_EQ(table.recordCount(), 5);  // a table knows its count
    Recordset empty = db.openRecordset("SELECT * FROM T WHERE ID = 0");
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_JET_ERROR(empty.moveFirst(), ErrNoCurrentRecord);
    EXPECT_JET_ERROR(db.openRecordset("Missing"), ErrTableMissing);
    EXPECT_JET_ERROR(db.openRecordset("SELECT * FROM T", RecordsetType::Table), ErrInvalidOperation);
}

TEST_F(RecordsetTest, FieldsByNameAndIndex) {
    Recordset rs = db.openRecordset("T");
    EXPECT_EQ(rs.fieldCount(), 6);
    EXPECT_EQ(rs.fieldName(1), "Name");
    EXPECT_EQ(rs.fieldIndex("name"), 1);  // names compare as Jet
    EXPECT_EQ(rs.fieldIndex("Missing"), -1);
    EXPECT_JET_ERROR(rs["Missing"], ErrItemNotFound);
    EXPECT_JET_ERROR(rs[99], ErrItemNotFound);
    EXPECT_EQ(rs[1].toString(), "n1");
    EXPECT_EQ(rs["AMOUNT"].value().toInt(), 100);
    EXPECT_EQ(rs.fieldType(2), FieldType::Long);
    EXPECT_EQ(rs[1].size(), 20);
    EXPECT_TRUE(rs["Paid"].isNull());
    EXPECT_EQ(rs["Paid"].toString(), "");
    EXPECT_EQ(rs["Flag"].value(), QVariant(false));
}

// A name asked again is found as it reads now: the same string changed in place, or another
// string in its place, finds its own field.
TEST_F(RecordsetTest, NamesAskedAgainFindTheirOwnField) {
    Recordset rs = db.openRecordset("SELECT * FROM T", RecordsetType::Snapshot);
    QString name = QStringLiteral("Name");
    name.detach();  // its own characters, changed below where they lie
    const QChar* at = name.constData();
    EXPECT_EQ(rs.fieldIndex(name), 1);
    EXPECT_EQ(rs.fieldIndex(name), 1);
    name[0] = u'X';
    ASSERT_EQ(name.constData(), at);
    EXPECT_EQ(rs.fieldIndex(name), -1);
    name = QStringLiteral("rate");
    EXPECT_EQ(rs.fieldIndex(name), 5);
    for (int i = 0; i < 3; ++i) {
        const QString made = QStringLiteral("Amoun") + QChar(u"txt"[i]);
        EXPECT_EQ(rs.fieldIndex(made), i == 1 ? -1 : 2) << i;
    }
    EXPECT_EQ(rs["AMOUNT"].toInt(), 100);
}

TEST_F(RecordsetTest, AddEditDelete) {
    Recordset rs = db.openRecordset("T", RecordsetType::Table);
    rs.addNew();
    rs["ID"] = 6;
    rs["Name"] = QStringLiteral("新規");
    rs["Amount"] = QStringLiteral("12,345");
    rs["Flag"] = true;
    rs["Paid"] = QDate(2025, 3, 25);
    rs["Rate"] = 0.123456;
    EXPECT_EQ(rs.editMode(), EditMode::AddNew);
    rs.update();
    EXPECT_EQ(rs["ID"].toInt(), 1);  // the position stays where it was
    EXPECT_EQ(rs.recordCount(), 6);
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs["Amount"].toInt(), 12345);
    EXPECT_EQ(rs["Flag"].value(), QVariant(true));
    EXPECT_EQ(rs["Flag"].toInt(), -1);
    EXPECT_EQ(rs["Paid"].value().toDateTime(), QDateTime(QDate(2025, 3, 25), QTime(0, 0)));
    EXPECT_EQ(stored("SELECT Flag + 0 FROM T WHERE ID = 6").toInt(), -1);  // stored as Jet stores it
    EXPECT_EQ(stored("SELECT Paid FROM T WHERE ID = 6"), QVariant(QDateTime(QDate(2025, 3, 25), QTime(0, 0))));
    EXPECT_DOUBLE_EQ(stored("SELECT Rate FROM T WHERE ID = 6").toDouble(), 0.1235);

    rs.moveFirst();
    rs.edit();
    EXPECT_JET_ERROR(rs["Amount"] = QStringLiteral("abc"), ErrTypeMismatch);
    rs["Amount"] = 150;
    EXPECT_EQ(rs["Amount"].toInt(), 150);  // the edit buffer shows the new value
    rs.cancelUpdate();
    EXPECT_EQ(rs["Amount"].toInt(), 100);
    rs.edit();
    rs["Amount"] = 150;
    rs.update();
    EXPECT_EQ(stored("SELECT Amount FROM T WHERE ID = 1").toInt(), 150);
    EXPECT_JET_ERROR(rs.update(), ErrNoEditInProgress);
    EXPECT_JET_ERROR(rs["Amount"] = 1, ErrNoEditInProgress);

    rs.deleteRecord();
    EXPECT_JET_ERROR(rs.value("ID"), ErrRecordDeleted);  // the position stays on the deleted row
    rs.moveNext();
    EXPECT_EQ(rs["ID"].toInt(), 2);
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T WHERE ID = 1").toInt(), 0);

    // Deleting every row in a loop ends at EOF.
    Recordset all = db.openRecordset("SELECT * FROM T");
    while (!all.eof()) {
        all.deleteRecord();
        all.moveNext();
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T").toInt(), 0);
}

TEST_F(RecordsetTest, FindsWithJetCriteria) {
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY ID");
    EXPECT_TRUE(rs.findFirst("Amount > 150"));
    EXPECT_EQ(rs["ID"].toInt(), 2);
    EXPECT_TRUE(rs.findNext("Amount > 150"));
    EXPECT_EQ(rs["ID"].toInt(), 3);
    EXPECT_TRUE(rs.findLast("Amount > 150"));
    EXPECT_EQ(rs["ID"].toInt(), 5);
    EXPECT_TRUE(rs.findPrevious("Amount > 150"));
    EXPECT_EQ(rs["ID"].toInt(), 4);
    EXPECT_FALSE(rs.findNext("Amount > 1000"));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs["ID"].toInt(), 4);  // no match: the position stays
    EXPECT_TRUE(rs.findFirst("[Name] = 'N3'"));  // text compares as Jet, without case
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs["ID"].toInt(), 3);
    EXPECT_TRUE(rs.findFirst("ID = ?", {5}));
    EXPECT_EQ(rs["Name"].toString(), "n5");
    EXPECT_JET_ERROR(rs.findFirst("Missing = 1"), ErrUnknownField);
}

TEST_F(RecordsetTest, BookmarksAndRequery) {
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY ID");
    rs.move(2);
    const QByteArray third = rs.bookmark();
    rs.moveLast();
    rs.setBookmark(third);
    EXPECT_EQ(rs["ID"].toInt(), 3);
    EXPECT_JET_ERROR(rs.setBookmark(QByteArray("junk")), ErrInvalidBookmark);
    db.execute("INSERT INTO T (ID, Name, Amount) VALUES (9, 'n9', 900)");
    rs.moveLast();
    EXPECT_EQ(rs["ID"].toInt(), 5);  // the set keeps the rows it was opened with
    rs.requery();
    rs.moveLast();
    EXPECT_EQ(rs["ID"].toInt(), 9);
    EXPECT_JET_ERROR(rs.setBookmark(third), ErrInvalidBookmark);  // bookmarks end with a requery
}

TEST_F(RecordsetTest, ReadOnlySets) {
    Recordset snap = db.openRecordset("SELECT * FROM T", RecordsetType::Snapshot);
    EXPECT_FALSE(snap.updatable());
    EXPECT_JET_ERROR(snap.edit(), ErrNotUpdatable);
    EXPECT_JET_ERROR(snap.addNew(), ErrNotUpdatable);
    EXPECT_JET_ERROR(snap.deleteRecord(), ErrNotUpdatable);
    Recordset grouped = db.openRecordset("SELECT Name, SUM(Amount) AS S FROM T GROUP BY Name");
    EXPECT_FALSE(grouped.updatable());
    EXPECT_JET_ERROR(grouped.edit(), ErrNotUpdatable);
    Recordset computed = db.openRecordset("SELECT ID, Amount * 2 AS Twice FROM T");
    EXPECT_TRUE(computed.updatable());
    computed.edit();
    EXPECT_JET_ERROR(computed["Twice"] = 1, ErrFieldNotUpdatable);
    computed["ID"] = 10;
    computed.update();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T WHERE ID = 10").toInt(), 1);
}

TEST_F(RecordsetTest, JoinWritesEachFieldToItsTable) {
    run({"CREATE TABLE [給与マスター] ([職員ID] LONG, [有給残日数] DOUBLE)",
         "CREATE TABLE [給与（月次）] ([職員ID] LONG, [計算月] SHORT, [支給1] LONG)",
         "INSERT INTO [給与マスター] ([職員ID], [有給残日数]) VALUES (1, 10)",
         "INSERT INTO [給与マスター] ([職員ID], [有給残日数]) VALUES (2, 20)",
         "INSERT INTO [給与（月次）] ([職員ID], [計算月], [支給1]) VALUES (1, 4, 1000)",
         "INSERT INTO [給与（月次）] ([職員ID], [計算月], [支給1]) VALUES (2, 4, 2000)"});
    Recordset rs = db.openRecordset(QStringLiteral(
        "SELECT DISTINCTROW [給与（月次）].*, [給与マスター].[有給残日数] FROM [給与（月次）] INNER JOIN [給与マスター] "
        "ON [給与（月次）].[職員ID] = [給与マスター].[職員ID] WHERE [給与（月次）].[職員ID] = ? AND [給与（月次）].[計算月] = ?"),
        RecordsetType::Dynaset, {2, 4});
    ASSERT_FALSE(rs.eof());
    ASSERT_TRUE(rs.updatable());
    rs.edit();
    rs[QStringLiteral("支給1")] = 2500;
    rs[QStringLiteral("有給残日数")] = 19.5;
    rs.update();
    EXPECT_EQ(stored(QStringLiteral("SELECT [支給1] FROM [給与（月次）] WHERE [職員ID] = 2")).toInt(), 2500);
    EXPECT_EQ(stored(QStringLiteral("SELECT [有給残日数] FROM [給与マスター] WHERE [職員ID] = 2")).toDouble(), 19.5);
    EXPECT_EQ(stored(QStringLiteral("SELECT [有給残日数] FROM [給与マスター] WHERE [職員ID] = 1")).toDouble(), 10);
    EXPECT_EQ(stored(QStringLiteral("SELECT [支給1] FROM [給与（月次）] WHERE [職員ID] = 1")).toInt(), 1000);
    // Deleting the joined row deletes the monthly row; the master row stays.
    rs.deleteRecord();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM [給与（月次）] WHERE [職員ID] = 2")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM [給与マスター] WHERE [職員ID] = 2")).toInt(), 1);
}

TEST_F(RecordsetTest, FourTableStaffRecord) {
    run({"CREATE TABLE [基本情報] ([職員ID] LONG, [名字] TEXT(20), [名前] TEXT(20), [所属名] TEXT(20), "
         "[配属名] TEXT(20), [生年月日] DATETIME, [勤務種別] SHORT)",
         "CREATE TABLE [家族区分] ([職員ID] LONG, [老人扶養] SHORT, [その他扶養者] SHORT)",
         "CREATE TABLE [計算区分] ([職員ID] LONG, [介護保険] SHORT)",
         "CREATE TABLE [本人区分] ([職員ID] LONG, [障害者] BIT)"});
    for (int id : {1, 2}) {
        db.execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [勤務種別]) VALUES (?, ?, 1)"),
                   {id, QStringLiteral("山田%1").arg(id)});
        db.execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [老人扶養], [その他扶養者]) VALUES (?, 2, 1)"), {id});
        db.execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [介護保険]) VALUES (?, 0)"), {id});
        db.execute(QStringLiteral("INSERT INTO [本人区分] ([職員ID], [障害者]) VALUES (?, 0)"), {id});
    }
    const QString sql = QStringLiteral(
        "SELECT DISTINCTROW [基本情報].[職員ID], [基本情報].[名字], [基本情報].[名前], [基本情報].[所属名], "
        "[基本情報].[配属名], [基本情報].[生年月日], [家族区分].*, [計算区分].*, [本人区分].*, [基本情報].[勤務種別] "
        "FROM (([基本情報] INNER JOIN [家族区分] ON [基本情報].[職員ID] = [家族区分].[職員ID]) "
        "INNER JOIN [計算区分] ON [家族区分].[職員ID] = [計算区分].[職員ID]) "
        "INNER JOIN [本人区分] ON [計算区分].[職員ID] = [本人区分].[職員ID] WHERE [基本情報].[職員ID] = ?");
    Recordset rs = db.openRecordset(sql, RecordsetType::Dynaset, {2});
    rs.moveLast();
    rs.moveFirst();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("老人扶養")].toInt() + rs[QStringLiteral("その他扶養者")].toInt(), 3);
    EXPECT_EQ(rs[QStringLiteral("職員ID")].toInt(), 2);
    EXPECT_EQ(rs.fieldName(0), QStringLiteral("基本情報.職員ID"));  // two fields of one name: qualified
    rs.edit();
    rs[QStringLiteral("名字")] = QStringLiteral("佐藤");
    rs[QStringLiteral("老人扶養")] = 0;
    rs[QStringLiteral("介護保険")] = 1;
    rs[QStringLiteral("障害者")] = true;
    rs[QStringLiteral("勤務種別")] = 2;
    rs.update();
    EXPECT_EQ(stored(QStringLiteral("SELECT [名字] FROM [基本情報] WHERE [職員ID] = 2")).toString(), QStringLiteral("佐藤"));
    EXPECT_EQ(stored(QStringLiteral("SELECT [勤務種別] FROM [基本情報] WHERE [職員ID] = 2")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT [老人扶養] FROM [家族区分] WHERE [職員ID] = 2")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT [介護保険] FROM [計算区分] WHERE [職員ID] = 2")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT [障害者] + 0 FROM [本人区分] WHERE [職員ID] = 2")).toInt(), -1);
    // The other employee is untouched.
    EXPECT_EQ(stored(QStringLiteral("SELECT [名字] FROM [基本情報] WHERE [職員ID] = 1")).toString(), QStringLiteral("山田1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT [老人扶養] FROM [家族区分] WHERE [職員ID] = 1")).toInt(), 2);

    // An employee missing from one of the tables has no joined record.
    db.execute(QStringLiteral("DELETE FROM [計算区分] WHERE [職員ID] = 1"));
    EXPECT_TRUE(db.openRecordset(sql, RecordsetType::Dynaset, {1}).eof());
}


TEST_F(RecordsetTest, RequeryAfterTheTableChanged) {
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY ID");
    {
        Database other = Database::open(path("test.mdb"));  // another workstation
        other.execute("ALTER TABLE T ADD COLUMN Extra LONG");
    }
    rs.requery();
    EXPECT_GE(rs.fieldIndex("Extra"), 0);
    rs.moveLast();
    rs.edit();
    rs["Amount"] = 1;
    rs["Extra"] = 7;
    rs.update();
    EXPECT_EQ(stored("SELECT Amount FROM T WHERE ID = 5").toInt(), 1);
    EXPECT_EQ(stored("SELECT Extra FROM T WHERE ID = 5").toInt(), 7);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T WHERE Amount = 1").toInt(), 1);
}

TEST_F(RecordsetTest, RowsDeletedByAnotherStatementAreDeleted) {
    Recordset dyn = db.openRecordset("SELECT * FROM T ORDER BY ID");
    Recordset table = db.openRecordset("T", RecordsetType::Table);
    EXPECT_EQ(dyn["ID"].toInt(), 1);
    EXPECT_EQ(table["ID"].toInt(), 1);

    db.execute("DELETE FROM T WHERE ID = 2");
    dyn.moveNext();
    EXPECT_JET_ERROR(dyn.value("Name"), ErrRecordDeleted);
    EXPECT_JET_ERROR(dyn.edit(), ErrRecordDeleted);
    dyn.moveNext();
    EXPECT_EQ(dyn["ID"].toInt(), 3);
    EXPECT_TRUE(dyn.findFirst("Amount >= 200"));  // a find passes over the deleted row
    EXPECT_EQ(dyn["ID"].toInt(), 3);

    // Another recordset's delete is another statement all the same.
    Recordset first = db.openRecordset("SELECT * FROM T WHERE ID = 1");
    first.deleteRecord();
    EXPECT_JET_ERROR(table.value("ID"), ErrRecordDeleted);
    table.moveNext();  // the row the first statement deleted, not yet read by this set
    EXPECT_JET_ERROR(table.value("ID"), ErrRecordDeleted);
    table.moveNext();
    EXPECT_EQ(table["ID"].toInt(), 3);

    // The set's own writes go on as before.
    dyn.edit();
    dyn["Amount"] = 333;
    dyn.update();
    EXPECT_EQ(dyn["Amount"].toInt(), 333);
    EXPECT_EQ(stored("SELECT Amount FROM T WHERE ID = 3").toInt(), 333);
    dyn.deleteRecord();
    dyn.moveNext();
    EXPECT_EQ(dyn["ID"].toInt(), 4);
}

TEST_F(RecordsetTest, SnapshotHoldsTheRowsOfItsOpening) {
    Recordset snap = db.openRecordset("SELECT * FROM T ORDER BY ID", RecordsetType::Snapshot);
    db.execute("DELETE FROM T WHERE ID = 1");
    db.execute("UPDATE T SET Amount = 0");
    db.execute("INSERT INTO T (ID, Name, Amount) VALUES (9, 'n9', 900)");
    EXPECT_EQ(snap["ID"].toInt(), 1);
    EXPECT_EQ(snap["Amount"].toInt(), 100);
    snap.moveLast();
    EXPECT_EQ(snap["ID"].toInt(), 5);
    EXPECT_EQ(snap["Amount"].toInt(), 500);
    EXPECT_EQ(snap.recordCount(), 5);
}

TEST_F(RecordsetTest, ComputedDatesReadAsDates) {
    db.execute("UPDATE T SET Paid = #2020/01/31#");
    const auto day = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0))); };
    const struct {
        const char* expr;
        QVariant want;
    } cases[] = {
        {"DateSerial(2020, 13, 1)", day(2021, 1, 1)},
        {"DateAdd('m', 1, Paid)", day(2020, 2, 29)},
        {"Paid + 1", day(2020, 2, 1)},
        {"#2020/01/31# - 1", day(2020, 1, 30)},
        {"IIf(ID = 1, Paid, Null)", day(2020, 1, 31)},
        {"Max(Paid)", day(2020, 1, 31)},
        {"Paid - #2020/01/01#", QVariant(30.0)},
        {"Format(Paid, 'yyyy/mm/dd')", QVariant(QStringLiteral("2020/01/31"))},
        {"Name & ''", QVariant(QStringLiteral("n1"))},
    };
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("SELECT %1 AS V FROM T WHERE ID = 1").arg(QString::fromUtf8(c.expr));
        const QVariant scalar = db.scalar(sql);
        EXPECT_EQ(scalar.typeId(), c.want.typeId()) << c.expr;
        EXPECT_EQ(scalar, c.want) << c.expr;
        Recordset rs = db.openRecordset(sql);
        EXPECT_EQ(rs["V"].value(), c.want) << c.expr;
        EXPECT_EQ(rs["V"].value().typeId(), c.want.typeId()) << c.expr;
    }
}
