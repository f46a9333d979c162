// Who may read what the file layer makes: the clerks of the folder (its owner and group), never
// the other users of the machine, whatever umask the program was started with.
#include "platform/shell/Files.h"
#include "platform/shell/HeldFile.h"
#include "platform/shell/Paths.h"
#include "support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelkan::shell;

namespace {

using pelkan::test::modeOf;
using pelkan::test::statOf;
using pelkan::test::Umask;

struct ScopedEnv {
    QByteArray name, before;
    bool had;
    ScopedEnv(const char* n, const QString& value) : name(n), before(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
        qputenv(n, value.toUtf8());
    }
    ~ScopedEnv() { had ? (void)qputenv(name, before) : (void)qunsetenv(name); }
};

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(FileModes, EveryFileAndFolderTheLayerMakesIsTheClerksUnderUmask022) {
    const Umask u(022);
    QTemporaryDir dir;
    const QString src = dir.filePath("src.mdb");
    put(src, "payroll");
    ::chmod(QFile::encodeName(src).constData(), 0644);
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"whole file", [](const QString& p) { writeFileSynced(p, "x"); }},
        {"checked copy", [&](const QString& p) { copyFileChecked(src, p, -1, true); }},
        {"head of a database", [&](const QString& p) { copyFileHeadSynced(src, p, 3); }},
        {"copy", [&](const QString& p) { ASSERT_TRUE(copyFile(src, p, true)); }},
        {"file replaced whole", [](const QString& p) { replaceFileSynced(p, "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fresh = dir.filePath(QString::fromUtf8(c.name) + ".new");
        c.make(fresh);
        EXPECT_EQ(modeOf(fresh), 0660u);
        // One that replaces a file everybody could read is the clerks' only as well.
        const QString old = dir.filePath(QString::fromUtf8(c.name) + ".old");
        put(old, "old");
        ::chmod(QFile::encodeName(old).constData(), 0644);
        c.make(old);
        EXPECT_EQ(modeOf(old), 0660u);
    }
    ASSERT_TRUE(makeFolder(dir.filePath("a/b")));
    EXPECT_EQ(modeOf(dir.filePath("a")), 0770u);
    EXPECT_EQ(modeOf(dir.filePath("a/b")), 0770u);
    ASSERT_TRUE(makePrivateFolder(dir.filePath("own")));
    EXPECT_EQ(modeOf(dir.filePath("own")), 0700u);
}

// A folder set up for a group of clerks (2770): what one clerk makes in it the next one of the
// group writes in too.
TEST(FileModes, AFolderMadeInASharedFolderKeepsItsGroupAndSetgid) {
    const Umask u(022);
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    const gid_t clerks = ::geteuid() == 0 ? 4242 : ::getegid();
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), uid_t(-1), clerks), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    ASSERT_TRUE(makeFolder(joinPath(shared, "BackUp/2023")));
    for (const char* sub : {"BackUp", "BackUp/2023"}) {
        SCOPED_TRACE(sub);
        EXPECT_EQ(modeOf(joinPath(shared, sub)), 02770u);
        EXPECT_EQ(statOf(joinPath(shared, sub)).st_gid, clerks);
    }
    writeFileSynced(joinPath(shared, "BackUp/PELKAN.MDB"), "copy");
    EXPECT_EQ(statOf(joinPath(shared, "BackUp/PELKAN.MDB")).st_gid, clerks);
    EXPECT_EQ(modeOf(joinPath(shared, "BackUp/PELKAN.MDB")), 0660u);
    // A copy made in the clerk's own work folder and moved in takes the folder's group too.
    const QString own = dir.filePath("work");
    ASSERT_TRUE(makePrivateFolder(own));
    writeFileSynced(joinPath(own, "KIHON.MDB"), "copy");
    renameFile(joinPath(own, "KIHON.MDB"), joinPath(shared, "BackUp/KIHON.MDB"));
    EXPECT_EQ(statOf(joinPath(shared, "BackUp/KIHON.MDB")).st_gid, clerks);
    EXPECT_EQ(modeOf(joinPath(shared, "BackUp/KIHON.MDB")), 0660u);
}

TEST(FileModes, TheProcessMakesNothingForOtherUsersAndDumpsNoCore) {
    const Umask u(022);
    rlimit before{};
    ::getrlimit(RLIMIT_CORE, &before);
    restrictProcessFiles();
    const mode_t now = ::umask(022);
    EXPECT_EQ(now, mode_t(007));
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    EXPECT_EQ(core.rlim_cur, rlim_t(0));
    EXPECT_EQ(core.rlim_max, rlim_t(0));
    ::setrlimit(RLIMIT_CORE, &before);  // given back where the tests may (as root)
}

// A data folder of a group this clerk is not in is said to be so, by folder, owner and group;
// a folder that is simply missing is no refusal (it is told as missing).
TEST(FileModes, AFolderOfAnotherGroupIsToldAsSuch) {
    QTemporaryDir dir;
    const QString data = dir.filePath("clerks/data");
    ASSERT_TRUE(makeFolder(data));
    EXPECT_EQ(accessRefusal(joinPath(data, "pelkan.mdb")), QString());
    EXPECT_EQ(accessRefusal(dir.filePath("missing/data")), QString());
    const QString clerks = dir.filePath("clerks");
    fileFaultHook() = [&](FileStep s, const QString& p) { return s == FileStep::Enter && p == clerks ? EACCES : 0; };
    const QString told = accessRefusal(data + "/");
    fileFaultHook() = {};
    const struct stat st = statOf(clerks);
    EXPECT_EQ(told, "フォルダ '" + clerks + "/' を開く権限がありません（所有者 " + userName(st.st_uid) + "、グループ " +
                        groupName(st.st_gid) + "）。このフォルダを使うには、管理者にグループ " + groupName(st.st_gid) +
                        " へ加えてもらってから、ログインし直してください。");
}

// Working copies go where the user may write: the data folder of the home, else a folder of the
// user's own in the temporary folder; one someone else put there is never taken.
TEST(FileModes, TheWorkFolderLeavesAHomeThatTakesNoWrites) {
    QTemporaryDir dir;
    const ScopedEnv data("XDG_DATA_HOME", dir.filePath("home/.local/share"));
    const ScopedEnv temp("TMPDIR", dir.filePath("tmp"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("tmp")));
    const QStringList places = userWorkFolderPlaces();
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0], dir.filePath("home/.local/share/Pelkan"));
    EXPECT_EQ(places[1], dir.filePath("tmp/pelkan-%1").arg(::geteuid()));
    EXPECT_EQ(userWorkFolder(), places[0]);
    // In the home it is the clerk's alone: a primary group shared by several users plants
    // nothing beside its work files. One an earlier release made for the group is taken back.
    EXPECT_EQ(modeOf(places[0]), 0700u);
    ::chmod(QFile::encodeName(places[0]).constData(), 0770);
    EXPECT_EQ(userDataFolder(), places[0]);
    EXPECT_EQ(modeOf(places[0]), 0700u);

    const QString home = dir.filePath("home");
    fileFaultHook() = [&](FileStep s, const QString& p) {
        return s == FileStep::MakeFolder && p.startsWith(home) ? EACCES : 0;
    };
    EXPECT_EQ(userWorkFolder(), places[1]);
    EXPECT_EQ(modeOf(places[1]), 0700u);
    // A link in its place (to a folder others read) is not the user's own folder.
    ASSERT_TRUE(QDir(places[1]).removeRecursively());
    ASSERT_TRUE(QFile::link(dir.filePath("home"), places[1]));
    EXPECT_EQ(userWorkFolder(), QString());
    fileFaultHook() = {};
}

// Where the program writes or reads back one of its files, a link or a file of another kind put
// there by someone else is refused by name: nothing is written through it nor read from it.
TEST(FileModes, ALinkOrAPipeWhereAProgramFileBelongsIsRefusedNamed) {
    QTemporaryDir dir;
    const QString outside = dir.filePath("letter.txt");
    put(outside, "A's own letter");
    const QString src = dir.filePath("src.mdb");
    put(src, "payroll");
    const QString at = dir.filePath("place");
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::function<void()> use;
    };
    const auto link = [&] { ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(at).constData()), 0); };
    const auto pipe = [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0660), 0); };
    const Case cases[] = {
        {"whole file over a link", link, [&] { writeFileSynced(at, "x"); }},
        {"whole file over a pipe", pipe, [&] { writeFileSynced(at, "x"); }},
        {"checked copy onto a link", link, [&] { copyFileChecked(src, at, -1, true); }},
        {"checked copy from a link", link, [&] { copyFileChecked(at, dir.filePath("copy"), -1, true); }},
        {"checked copy from a pipe", pipe, [&] { copyFileChecked(at, dir.filePath("copy"), -1, true); }},
        {"sync of a link", link, [&] { syncFileChecked(at); }},
        {"reading a note that is a link", link, [&] { readOwnFile(at, 100); }},
        {"reading a note that is a pipe", pipe, [&] { readOwnFile(at, 100); }},
        {"a held piece that is a link", link, [&] { HeldFile h(at); }},
        {"a held piece that is a pipe", pipe, [&] { HeldFile h(at); }},
        {"the plain-file check", link, [&] { checkOwnFile(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(at);
        QFile::remove(dir.filePath("copy"));
        c.plant();
        try {
            c.use();
            ADD_FAILURE() << "not refused";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.text().contains("'place'")) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains("シンボリックリンク") || e.text().contains("通常のファイルでないもの")) << e.text().toStdString();
        }
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "A's own letter");
        EXPECT_FALSE(QFile::exists(dir.filePath("copy")));
        EXPECT_FALSE(sameContents(at, outside));
    }
    // Plain files go on as before; a piece a killed writer left is taken again.
    QFile::remove(at);
    EXPECT_EQ(foreignFileText(at), QString());
    { HeldFile h(at); EXPECT_TRUE(h.held()); }
    { HeldFile again(at); EXPECT_TRUE(again.held()); }
    writeFileSynced(at, "x");
    EXPECT_EQ(readOwnFile(at, 100), "x");
}
