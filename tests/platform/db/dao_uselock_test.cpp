// Who has a database open: the use lock of every open, taking a database for one's own use, and
// the in-use answer that an open gets instead of "damaged" while another holds the file.
#include "dao_fixture.h"
#include "platform/db/SqliteSupport.h"
#include "platform/db/UseLock.h"
#include "support/DeadWriter.h"

#include <QElapsedTimer>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test = pelkan::test;

namespace {

// Runs f in a child process and gives its exit code: another clerk's program.
int inChild(const std::function<int()>& f) {
    jet::closeParkedConnections();  // a connection is never used across a fork
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int openError(const QString& path) {
    try {
        jet::Database::open(path).close();
        return 0;
    } catch (const jet::JetError& e) {
        return e.number();
    }
}

class UseLockTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        run({"CREATE TABLE T (A LONG)"});
        db.close();
        jet::closeParkedConnections();
    }
};

}  // namespace

TEST_F(UseLockTest, TakingForOwnUseIsRefusedWhileAnotherHandleIsOpen) {
    const QString file = path("test.mdb");
    jet::Database other = jet::Database::open(file);
    try {
        jet::ExclusiveUse own({path("free.mdb"), file});
        ADD_FAILURE() << "taken while open";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.number(), jet::ErrFileInUse);
        EXPECT_EQ(e.text(), "データベース 'test.mdb' は他のユーザーが使用中です。（フォルダ '" + dir.path() + "/'）");
    }
    // Nothing was taken by the refused attempt: the free file can be taken alone.
    { jet::ExclusiveUse free({path("free.mdb")}); }
    other.close();
    {
        jet::ExclusiveUse own({file});
        // The holder's own handles open as they need; another process waits and is refused.
        jet::Database mine = jet::Database::open(file);
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(inChild([&] { return openError(file) == jet::ErrFileInUse ? 0 : 1; }), 0);
        EXPECT_GE(waited.elapsed(), jet::kBusyTimeoutMs - 100);  // retried for the busy timeout
        mine.close();
    }
    // Released: another process opens it, and the lock file goes with the last close.
    EXPECT_EQ(inChild([&] { return openError(file); }), 0);
    EXPECT_FALSE(QFile::exists(jet::useLockPath(file)));
    // An open in another process keeps it from being taken here.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    jet::closeParkedConnections();
    const pid_t holder = ::fork();
    if (holder == 0) {
        jet::Database held = jet::Database::open(file);
        char c = 'x';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        ::sleep(30);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    jet::closeParkedConnections();
    EXPECT_THROW(jet::ExclusiveUse({file}), jet::JetError);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_NO_THROW(jet::ExclusiveUse({file}));  // a killed holder's lock goes with it
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(UseLockTest, AFileHeldByAnotherWriterIsInUseNotDamaged) {
    const QString file = path("test.mdb");
    writeFile("garbage.mdb", QByteArray(4096, 'Z'));
    // Another clerk's long write holds the engine's lock past the busy timeout.
    jet::Database writer = jet::Database::open(file);
    ASSERT_EQ(sqlite3_exec(jet::lite::nativeHandle(writer), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const struct {
        const char* name;
        int error;
    } cases[] = {{"test.mdb", jet::ErrFileInUse}, {"missing.mdb", jet::ErrFileNotFound}, {"garbage.mdb", jet::ErrCannotOpenDatabase}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            jet::Database::open(path(c.name));
            ADD_FAILURE() << "opened";
        } catch (const jet::JetError& e) {
            EXPECT_EQ(e.number(), c.error) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(dir.path())) << e.text().toStdString();  // the folder is named
        }
    }
    sqlite3_exec(jet::lite::nativeHandle(writer), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_EQ(openError(file), 0);
}

TEST_F(UseLockTest, InspectionTellsOursWholeAndWhatRunsByItself) {
    const QString file = path("test.mdb");
    jet::FileInspection seen = jet::inspectDatabase(file);
    EXPECT_TRUE(seen.ours);
    EXPECT_TRUE(seen.damage.isEmpty());
    EXPECT_TRUE(seen.triggersAndViews.isEmpty());

    jet::Database d = jet::Database::open(file);
    ASSERT_EQ(sqlite3_exec(jet::lite::nativeHandle(d), "CREATE TRIGGER t1 AFTER INSERT ON T BEGIN SELECT 1; END; CREATE VIEW v1 AS SELECT * FROM T; "
                                       "PRAGMA application_id = 0",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    d.close();
    seen = jet::inspectDatabase(file);
    EXPECT_FALSE(seen.ours);
    EXPECT_EQ(seen.triggersAndViews, (QStringList{"t1", "v1"}));
    EXPECT_THROW(jet::inspectDatabase(path("missing.mdb")), jet::JetError);
}

// A lock file is made as the folder lets its users write, not as the maker's umask has it:
// every clerk of a shared folder takes it. One that another user left behind is replaced once
// nobody holds it, and where it cannot be, the refusal names it and its owner.
TEST_F(UseLockTest, LockFilesAreEveryClerksOfTheFolder) {
    const QString file = path("test.mdb");
    const QString lock = jet::useLockPath(file);
    const mode_t umaskWas = ::umask(022);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0775);
    {
        jet::Database open = jet::Database::open(file);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0664u);
    }
    ::umask(umaskWas);
    if (::geteuid() != 0) GTEST_SKIP() << "another user's lock file needs the tests to run as root";

    test::shareWithEveryone(dir.path());
    test::shareWithEveryone(file);
    QFile left(lock);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    ::chmod(QFile::encodeName(lock).constData(), 0644);
    auto takeAsOther = [&] {
        return test::asAnotherClerk([&] {
            try {
                jet::Database mine = jet::Database::open(file);  // a read lock needs no write access
                mine.close();
                jet::ExclusiveUse own({file});
                return 0;
            } catch (const jet::JetError& e) {
                const QString named = "ロックファイル 'test.mdb-lock' はほかのユーザー（root）のファイルで、書き込みできません。（フォルダ '" +
                                      dir.path() + "/'）";
                return e.number() == jet::ErrLockFileForeign && e.text() == named ? 1 : 2;
            }
        });
    };
    ::chmod(QFile::encodeName(dir.path()).constData(), 01777);
    EXPECT_EQ(takeAsOther(), 1);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    EXPECT_EQ(takeAsOther(), 0);
    // Held by someone: it is in use, and stays.
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    ::chmod(QFile::encodeName(lock).constData(), 0644);
    {
        jet::Database held = jet::Database::open(file);
        EXPECT_EQ(test::asAnotherClerk([&] {
                      try {
                          jet::ExclusiveUse own({file});
                          return 0;
                      } catch (const jet::JetError& e) {
                          return e.number() == jet::ErrFileInUse ? 1 : 2;
                      }
                  }),
                  1);
    }
    // A folder the clerk cannot write: the refusal names the lock file and the folder.
    QFile::remove(lock);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    EXPECT_EQ(test::asAnotherClerk([&] {
                  try {
                      jet::ExclusiveUse own({file});
                      return 0;
                  } catch (const jet::JetError& e) {
                      const QString named = "フォルダ '" + dir.path() + "/' に書き込みできないため、ロックファイル 'test.mdb-lock' を作れません。";
                      return e.number() == jet::ErrFolderNotWritable && e.text() == named ? 1 : 2;
                  }
              }),
              1);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

// The journal of a writer killed in the middle of a save is played back into its own file:
// the file is whole and holds what it held before that save.
TEST_F(UseLockTest, TheJournalOfADeadWriterIsPlayedBackIntoItsFile) {
    const QString file = path("test.mdb");
    {
        jet::Database d = jet::Database::open(file);
        d.execute("INSERT INTO T (A) VALUES (7)");
    }
    jet::closeParkedConnections();
    ASSERT_TRUE(test::killWriterInTheMiddleOfASave(file));
    jet::settleJournal(file);
    EXPECT_FALSE(QFile::exists(jet::journalPath(file)));
    EXPECT_EQ(test::integrityOf(file), "ok 0");
    EXPECT_EQ(jet::Database::open(file, true).scalar("SELECT A FROM T").toInt(), 7);
    EXPECT_NO_THROW(jet::settleJournal(path("none.mdb")));  // no journal, nothing to do

    // One that cannot be played back (another user's, unreadable) refuses, naming the file.
    if (::geteuid() != 0) return;
    ASSERT_TRUE(test::killWriterInTheMiddleOfASave(file));
    test::shareWithEveryone(dir.path());
    test::shareWithEveryone(file);
    ::chmod(QFile::encodeName(jet::journalPath(file)).constData(), 0600);
    EXPECT_EQ(test::asAnotherClerk([&] {
                  try {
                      jet::settleJournal(file);
                      return 0;
                  } catch (const jet::JetError& e) {
                      return e.number() == jet::ErrUnfinishedWork && e.text().contains("'test.mdb'") &&
                                     e.text().contains("test.mdb-journal") && e.text().contains(dir.path())
                                 ? 1
                                 : 2;
                  }
              }),
              1);
    EXPECT_TRUE(QFile::exists(jet::journalPath(file)));
    jet::settleJournal(file);
    EXPECT_EQ(test::integrityOf(file), "ok 0");
}
