#pragma once
// Who has a database file open. The engine's own locks show only a running statement, so an
// idle clerk's open database is invisible to them; every open therefore holds a shared lock on a
// lock file beside the database ("<file>-lock", removed by the last one to close), and taking
// the database for oneself (a restore, the yearly close) is a write lock on it that no open
// holds against. The locks are open-file-description locks: they work between processes on
// one machine, between machines through a file system that passes locks on (NFS with its lock
// service, SMB), and between two handles of one process.
#include <QString>
#include <QStringList>

namespace jet {

// Error numbers of the use locks.
enum UseLockError : int {
    ErrFileInUse = 3045,  // the file is open elsewhere, or taken for another's own use
    ErrNoLocking = 3050,  // the folder's file system takes no locks
    ErrLockFileForeign = 3051,    // the lock file is another user's and cannot be written
    ErrFolderNotWritable = 3053,  // the lock file cannot be made: the folder takes no writes
    ErrUnfinishedWork = 3054,     // a journal beside the file that could not be played back
};

// What a file must show before it may take a database's place (a restore).
struct FileInspection {
    bool ours = false;             // made by this program (its application id in the header)
    QStringList damage;            // the engine's integrity check findings; empty when whole
    QStringList triggersAndViews;  // names of the triggers and views it holds
};
// Reads the file as a database and checks it whole; a file that is no database throws as an
// open does.
FileInspection inspectDatabase(const QString& path);

// A rollback journal beside a database is the file's own unfinished transaction (a writer that
// died in the middle of a save). It is played back into its file before the file is moved,
// copied or replaced, so that no other file ever meets it. Throws ErrUnfinishedWork, naming the
// file and its folder, when the journal is still there afterwards. Where nobody else has the
// file open (taken for one's own use) that is a journal that could not be played back.
void settleJournal(const QString& databasePath);
QString journalPath(const QString& databasePath);

// The engine's busy timeout: how long an open waits for a lock held by someone else.
inline constexpr int kBusyTimeoutMs = 5000;

QString useLockPath(const QString& databasePath);

// The shared lock of one open database.
class UseLock {
public:
    UseLock() = default;
    ~UseLock() { release(); }
    UseLock(const UseLock&) = delete;
    UseLock& operator=(const UseLock&) = delete;

    // Takes it for the file, retrying for the busy timeout while the file is taken for
    // someone's own use; throws the in-use error (ErrFileInUse, folder named) after that.
    // Where no lock file can be made (a read-only folder, another user's unreadable file) or
    // the file system takes no locks, the open goes on without one.
    void acquire(const QString& databasePath);
    void release();
    bool held() const { return !path_.isEmpty(); }

private:
    QString path_;  // the lock file; empty when none is held
};

// Taking databases for one's own use. Refused (ErrFileInUse, naming the file and its folder)
// while any other handle, of this process or another, has one of them open; nothing is taken
// then. A lock file that another user made and nobody holds is replaced by one of this user;
// where that cannot be done the refusal names the file and its owner (ErrLockFileForeign), and
// where no lock file can be made at all, the file and the folder (ErrFolderNotWritable). While held, only this process opens them (its own handles reopen freely); others wait
// and are then told the file is in use.
class ExclusiveUse {
public:
    explicit ExclusiveUse(const QStringList& databasePaths);
    ~ExclusiveUse() { release(); }
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;
    void release();

private:
    QStringList paths_;
};

}  // namespace jet
