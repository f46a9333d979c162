// The delivered databases in the plain sqlite3 shell, with and without the program's extension.
#include "dao_fixture.h"
#include "mkdb/MakeDatabases.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace jet;

namespace {

struct ShellRun {
    int exitCode = -1;
    QString out, err;
};

#ifdef __SANITIZE_ADDRESS__
// The runtime of AddressSanitizer this process runs with: an extension built with it loads only
// into a process that has it first, which the system's shell has not.
QString sanitizerRuntime() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (const qsizetype at = line.indexOf('/'); at >= 0 && line.contains("/libasan.so"))
            return QString::fromLocal8Bit(line.mid(at));
    return {};
}
#endif

ShellRun sqliteShell(const QStringList& args) {
    QProcess p;
#ifdef __SANITIZE_ADDRESS__
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), sanitizerRuntime());
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));  // the shell's own are not ours
    p.setProcessEnvironment(env);
#endif
    p.start(QStringLiteral("sqlite3"), args);
    ShellRun r;
    if (!p.waitForFinished(10000)) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

}  // namespace

TEST_F(DaoTest, DeliveredDatabaseIsQueriedInTheSqliteShellWithTheExtension) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        << "the sqlite3 shell is missing (tools/setup.sh installs it)";
    const QString folder = path("data");
    QDir().mkpath(folder);
    pelkan::makeDeliveredDatabases(folder, 202503);
    const QString file = folder + QStringLiteral("/kihon.mdb");
    {
        Database kihon = Database::open(file);
        for (const auto& [id, name] : {std::pair{1, "b銀行 本店"}, std::pair{2, "A銀行 本店"}, std::pair{3, "a銀行 駅前"}})
            kihon.execute(QStringLiteral("INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (?, ?)"),
                          {id, QString::fromUtf8(name)});
    }
    const QString load = QStringLiteral(".load ") + QStringLiteral(PELKAN_SQLITE_EXTENSION);
    struct Case {
        const char* query;
        bool withExtension;
        const char* out;    // the rows, one a line, columns joined by "|"
        const char* error;  // a part of the shell's error text
    };
    const Case cases[] = {
        {"SELECT [銀行ID] FROM [銀行マスター] ORDER BY [銀行名], [銀行ID]", false, "",
         "no such collation sequence: JETTEXT"},
        // Text compares without regard to case, as in the program.
        {"SELECT [銀行ID] FROM [銀行マスター] ORDER BY [銀行名], [銀行ID]", true, "2\n3\n1", ""},
        {"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行名] = 'B銀行 本店'", true, "b銀行 本店", ""},
        // The Jet functions of the engine come along.
        {"SELECT jet_format(1234567, '#,##0'), jet_iif(1 > 2, 'a', 'b')", true, "1,234,567|b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        QStringList args;
        if (c.withExtension) args << QStringLiteral("-cmd") << load;
        args << file << QString::fromUtf8(c.query);
        const ShellRun r = sqliteShell(args);
        if (*c.error) {
            EXPECT_NE(r.exitCode, 0);
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_EQ(r.out, QString::fromUtf8(c.out));
        }
    }
}
