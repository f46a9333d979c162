// A write guard refuses, with its own text, the statements that would change the tables it names,
// however they are made (a statement, a recordset, one prepared before the guard), and lets
// everything else through; lifting it or closing the database ends it.
#include "dao_fixture.h"

#include "platform/db/WriteGuard.h"

namespace {

struct WriteGuard : DaoTest {
    void SetUp() override {
        DaoTest::SetUp();
        run({"CREATE TABLE Typed (Id LONG, Amount LONG, Print LONG)", "CREATE TABLE Work (Id LONG)",
             "INSERT INTO Typed (Id, Amount, Print) VALUES (1, 100, 0)"});
    }
    void guard() {
        jet::setWriteGuard(
            db, [](const QString& table, const QString& column) { return table == "Typed" && column != "Print"; },
            QStringLiteral("書き込めません"));
    }
    QString refusal(const QString& sql) {
        try {
            db.execute(sql);
        } catch (const jet::JetError& e) {
            return e.text();
        }
        return {};
    }
};

TEST_F(WriteGuard, RefusesTheNamedWritesAndLetsTheRestThrough) {
    db.execute("UPDATE Typed SET Amount = 150");  // prepared before the guard, refused after it
    guard();
    for (const char* sql : {"UPDATE Typed SET Amount = 200", "INSERT INTO Typed (Id) VALUES (2)", "DELETE FROM Typed",
                            "UPDATE Typed SET Amount = 150"})
        EXPECT_EQ(refusal(sql), QStringLiteral("書き込めません")) << sql;
    {
        jet::Recordset rs = db.openRecordset("Typed", jet::RecordsetType::Table);
        EXPECT_ANY_THROW({
            rs.edit();
            rs.setValue("Amount", 300);
            rs.update();
        });
    }
    EXPECT_EQ(refusal("UPDATE Typed SET Print = 1"), QString());
    EXPECT_EQ(refusal("INSERT INTO Work (Id) VALUES (1)"), QString());
    EXPECT_EQ(db.scalar("SELECT Amount FROM Typed").toInt(), 150);
    jet::setWriteGuard(db, {}, {});
    EXPECT_EQ(refusal("UPDATE Typed SET Amount = 200"), QString());
    guard();
    db.close();
    db = jet::Database::open(path("test.mdb"));
    EXPECT_EQ(refusal("UPDATE Typed SET Amount = 250"), QString()) << "the guard went with the close";
}

}  // namespace
