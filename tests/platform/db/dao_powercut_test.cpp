// What a power cut leaves after a commit the program reported: the files as their syncs left
// them. The removal of a rollback journal reaches the disk only once its folder is synced; an
// unlink the folder never saw comes back at the cut, whole and hot. A file system shim keeps a
// copy of each journal whose removal was not synced, puts it back as the cut would, and the
// program then opens the database again: every reported commit must be there.
#include "dao_fixture.h"
#include "platform/db/Recordset.h"

#include <QDirIterator>
#include <sqlite3.h>

namespace {

// The unix file system of the engine, with its removals watched.
struct CutShim {
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs shim{};
    static inline QStringList unsynced;  // journals whose removal no folder sync followed

    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        const QString path = QString::fromUtf8(name);
        const QString kept = path + QStringLiteral(".cut");
        QFile::remove(kept);
        unsynced.removeAll(path);
        if (!syncDir && QFileInfo::exists(path) && QFile::copy(path, kept)) unsynced << path;
        return base->xDelete(base, name, syncDir);
    }
    static void install() {
        base = sqlite3_vfs_find(nullptr);
        shim = *base;
        shim.zName = "powercut";
        shim.xDelete = &remove;
        sqlite3_vfs_register(&shim, 1);
        unsynced.clear();
    }
    static void uninstall() { sqlite3_vfs_unregister(&shim); }
    // The cut: every removal that was never synced is undone.
    static void cut() {
        for (const QString& journal : unsynced) {
            QFile::remove(journal);
            QFile::rename(journal + QStringLiteral(".cut"), journal);
        }
        unsynced.clear();
    }
};

class PowerCut : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        CutShim::install();
        for (const char* name : {"a.mdb", "b.mdb"}) {
            jet::Database d = jet::Database::create(dir.filePath(QString::fromLatin1(name)));
            d.execute(QStringLiteral("CREATE TABLE T (ID LONG PRIMARY KEY, V LONG)"));
            d.execute(QStringLiteral("INSERT INTO T (ID, V) VALUES (1, 0)"));
        }
    }
    void TearDown() override { CutShim::uninstall(); }
    int valueIn(const char* name) {
        jet::Database d = jet::Database::open(dir.filePath(QString::fromLatin1(name)));
        return d.scalar(QStringLiteral("SELECT V FROM T WHERE ID = 1")).toInt();
    }

    QTemporaryDir dir;
};

TEST_F(PowerCut, EveryKindOfCommitIsOnTheDiskWhenItReturns) {
    const struct {
        const char* kind;
        std::function<void(jet::Database&)> save;
        const char* file;  // where the saved value lies
    } saves[] = {
        {"one statement", [](jet::Database& d) { d.execute(QStringLiteral("UPDATE T SET V = 3 WHERE ID = 1")); }, "a.mdb"},
        {"a transaction",
         [](jet::Database& d) {
             jet::Transaction tr(d);
             d.execute(QStringLiteral("UPDATE T SET V = 3 WHERE ID = 1"));
             d.execute(QStringLiteral("INSERT INTO T (ID, V) VALUES (2, 2)"));
             tr.commit();
         },
         "a.mdb"},
        {"a recordset's edit",
         [](jet::Database& d) {
             jet::Recordset rs = d.openRecordset(QStringLiteral("SELECT * FROM T WHERE ID = 1"), jet::RecordsetType::Dynaset);
             rs.edit();
             rs.setValue(QStringLiteral("V"), 3);
             rs.update();
         },
         "a.mdb"},
        {"an attached database in one transaction with its own",
         [this](jet::Database& d) {
             d.attach(QStringLiteral("B"), dir.filePath(QStringLiteral("b.mdb")));
             jet::Transaction tr(d);
             d.execute(QStringLiteral("UPDATE T SET V = 3 WHERE ID = 1"));
             d.execute(QStringLiteral("UPDATE B.T SET V = 3 WHERE ID = 1"));
             tr.commit();
         },
         "b.mdb"},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.kind);
        for (const char* name : {"a.mdb", "b.mdb"}) {
            jet::Database d = jet::Database::open(dir.filePath(QString::fromLatin1(name)));
            d.execute(QStringLiteral("DELETE FROM T WHERE ID <> 1"));
            d.execute(QStringLiteral("UPDATE T SET V = 0"));
        }
        {
            jet::Database d = jet::Database::open(dir.filePath(QStringLiteral("a.mdb")));
            s.save(d);
        }
        EXPECT_TRUE(CutShim::unsynced.isEmpty()) << CutShim::unsynced.join(u' ').toStdString();
        CutShim::cut();
        EXPECT_EQ(valueIn("a.mdb"), 3);
        EXPECT_EQ(valueIn(s.file), 3);
    }
}

}  // namespace
