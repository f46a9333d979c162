// The note of a batch run: a run that died (no end, its lock gone with its process) is told once,
// with how far it stored; a run going on, or one that ended, is no cut-off run.
#include "common/BatchRunNote.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelkan;

namespace {

// A run in a process of its own that stores `done` of `total` and dies without ending.
void runThatDies(const QString& folder, int total, int done) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto* note = new BatchRunNote;  // never destroyed: the process dies as in a crash
        note->begin(folder, QStringLiteral("給与"), QStringLiteral("2021年4月分"), total);
        for (int i = 1; i <= done; ++i)
            note->stored(i);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

TEST(BatchRunNote, ARunThatDiedIsToldOnceWithHowFarItStored) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    runThatDies(dir.path(), 20, 6);
    // The other batch's note is its own.
    EXPECT_EQ(TakeCutOffRun(dir.path(), QStringLiteral("賞与")), QString());
    const QString told = TakeCutOffRun(dir.path(), QStringLiteral("給与"));
    EXPECT_TRUE(told.startsWith(QStringLiteral("前回の一括登録（2021年4月分 給与）は、20人中6人まで登録したところで中断しています")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("登録済みの6人のデータは保存されています"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("中断の直前に登録していた1人のデータも保存されていることがあります"))) << told.toStdString();
    EXPECT_EQ(TakeCutOffRun(dir.path(), QStringLiteral("給与")), QString());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(BatchRunNote, ARunGoingOnOrEndedIsNoCutOffRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        BatchRunNote note;
        note.begin(dir.path(), QStringLiteral("給与"), QStringLiteral("2021年4月分"), 3);
        note.stored(1);
        // Looked at from another workstation (another open of the file): its run holds it.
        EXPECT_EQ(TakeCutOffRun(dir.path(), QStringLiteral("給与")), QString());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        note.stored(3);
        note.end();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(TakeCutOffRun(dir.path(), QStringLiteral("給与")), QString());
    // No data folder known: nothing is noted anywhere.
    BatchRunNote none;
    none.begin(QString(), QStringLiteral("給与"), QStringLiteral("2021年4月分"), 3);
    EXPECT_EQ(TakeCutOffRun(QString(), QStringLiteral("給与")), QString());
}

// Whenever it is looked at while its run writes it, and wherever the run is killed, the note is
// whole: a count of the employees stored, never an empty or half-written file.
TEST(BatchRunNote, TheNoteIsWholeAtEveryMomentOfItsRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int total = 100000;
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto* note = new BatchRunNote;
        note->begin(dir.path(), QStringLiteral("給与"), QStringLiteral("2021年4月分"), total);
        for (int i = 1; i <= total; ++i)
            note->stored(i);
        ::_exit(0);
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("一括登録_給与.run"));
    int looks = 0, broken = 0;
    QString brokenText;
    for (int status = 0; looks < 3000 && ::waitpid(pid, &status, WNOHANG) == 0;) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        ++looks;
        bool ok = false;
        if (lines.size() != 5 || (lines[3].toInt(&ok), !ok)) {
            ++broken;
            brokenText = lines.join(u'|');
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(broken, 0) << brokenText.toStdString();
    EXPECT_GT(looks, 0);
    const QString told = TakeCutOffRun(dir.path(), QStringLiteral("給与"));
    EXPECT_TRUE(told.contains(QStringLiteral("100000人中"))) << told.toStdString();
}
