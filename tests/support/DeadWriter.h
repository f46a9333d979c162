#pragma once
// Two things a shared data folder meets: the program of another workstation killed in the
// middle of a save, and a clerk who is another Unix user.
#include "support/ChildWait.h"
#include "platform/db/Database.h"
#include "platform/db/JetError.h"
#include "platform/db/UseLock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelkan::test {

// Another program writes into the database and is killed with SIGKILL before it commits. Its
// page cache is one page, so the engine has already written changed pages into the file:
// the file holds half a transaction, and its hot journal lies beside it. The writer is the
// sqlite3 shell, a process of its own. True when the journal is there afterwards.
inline bool killWriterInTheMiddleOfASave(const QString& databasePath)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), databasePath});
    if (!shell.waitForStarted(10000))
        return false;
    shell.write("PRAGMA cache_size = 1;\n"
                "BEGIN;\n"
                "CREATE TABLE half_saved (x);\n"
                "INSERT INTO half_saved WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "SELECT randomblob(900) FROM n;\n"
                "SELECT 'written';\n");
    QByteArray out;
    while (!out.contains("written") && shell.waitForReadyRead(20000))
        out += shell.readAllStandardOutput();
    shell.kill();
    shell.waitForFinished(10000);
    return out.contains("written") && QFileInfo::exists(databasePath + QStringLiteral("-journal"));
}

// This test program's tests of `filter` run in a process of its own, on the offscreen platform,
// with envName set to folder (how such a test knows it is the child); waited for up to two
// minutes. Whether it ended, how (CrashExit when it was killed) and what it printed.
struct ChildRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString output;
};
inline ChildRun runTestsInAChild(const char* envName, const QString& folder, const QString& filter)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(envName), folder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ChildRun r;
    r.finished = child.waitForFinished(120000);
    r.status = child.exitStatus();
    r.output = QString::fromLocal8Bit(child.readAll());
    return r;
}

// The engine's integrity check of a file and whether the half-saved table is in it: "ok 0"
// when it is whole and holds nothing of the dead writer's save.
inline QString integrityOf(const QString& databasePath)
{
    try {
        const jet::FileInspection seen = jet::inspectDatabase(databasePath);
        jet::Database db = jet::Database::open(databasePath, true);
        const bool half = db.tableNames().contains(QStringLiteral("half_saved"), Qt::CaseInsensitive);
        db.close();
        return (seen.damage.isEmpty() ? QStringLiteral("ok") : seen.damage.join(u' ')) + (half ? QStringLiteral(" 1") : QStringLiteral(" 0"));
    } catch (const jet::JetError& e) {
        return e.text();
    }
}

// The user id of another clerk: nobody, when the tests run as root (who may write any file);
// else the tests' own user, for whom a read-only file is as foreign.
inline constexpr uid_t kOtherUser = 65534;

// Runs f in a child process as another user when the tests run as root, else as this user;
// gives f's result (-1 when the child died, -2 when it had not ended after two minutes and was
// killed, which is told on stderr).
inline int asAnotherClerk(const std::function<int()>& f)
{
    // A child forked while the thread pool holds threads has a pool whose threads it lacks: the
    // raster engine's work handed to them would never end. The pool lets its threads go first.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
            ::_exit(100);
        ::_exit(f());
    }
    bool ended = true;
    const int status = waitForChild(pid, "the other clerk's process", &ended);
    if (!ended) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lets another clerk reach and write path (a folder or file): every folder above it is made
// passable, the path itself writable by all.
inline void shareWithEveryone(const QString& path)
{
    ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0777 : 0666);
    for (QString p = QFileInfo(path).absolutePath(); p != QStringLiteral("/") && !p.isEmpty(); p = QFileInfo(p).absolutePath()) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) == 0 && (st.st_mode & 0001) == 0)
            ::chmod(QFile::encodeName(p).constData(), st.st_mode | 0011);
        if (p == QStringLiteral("/tmp"))
            break;
    }
}

}  // namespace pelkan::test
