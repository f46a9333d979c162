/*
 * Checks the helpers that split paths, test for files and folders, and copy a file. Path splitting
 * is tested on text alone, while the other tests work on real files in a temporary folder, written
 * and read back by two small local functions so that a copy is judged by its content too.
 */
#include "common/FileHelpers.h"
#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;
using pelkan::shell::joinPath;

namespace {

// WriteOnly truncates, so a second write replaces the old content. A failed ASSERT leaves only
// this function, not the calling test.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as empty, so the tests compare against non-empty content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The base name is cut at the last dot only: backup.2019.mdb gives backup.2019. A trailing slash
// is ignored, and the root has neither name nor parent.
TEST(CommonFileHelpers, NameParts) {
    const struct {
        const char* path;
        const char* fileName;
        const char* baseName;
        const char* parent;
    } cases[] = {
        {"/data/kyuyo/pelkan.mdb", "pelkan.mdb", "pelkan", "/data/kyuyo"},
        {"/data/kyuyo/backup.2019.mdb", "backup.2019.mdb", "backup.2019", "/data/kyuyo"},
        {"/data/kyuyo/", "kyuyo", "kyuyo", "/data"},
        {"/data", "data", "data", "/"},
        {"給与.mdb", "給与.mdb", "給与", ""},
        {"/", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(FileNameOf(path), QString::fromUtf8(c.fileName));
        EXPECT_EQ(BaseNameOf(path), QString::fromUtf8(c.baseName));
        EXPECT_EQ(ParentFolderOf(path), QString::fromUtf8(c.parent));
    }
}

TEST(CommonFileHelpers, ExistenceAndFolders) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = joinPath(tmp.path(), QStringLiteral("a.txt"));
    writeFile(file, "x");
    EXPECT_TRUE(ExistFile(file));
    EXPECT_FALSE(ExistFolder(file));
    EXPECT_TRUE(ExistFolder(tmp.path()));
    EXPECT_FALSE(ExistFile(tmp.path()));
    EXPECT_FALSE(ExistFile(QString()));

    EXPECT_EQ(FolderPathOf(tmp.path() + QStringLiteral("/./")), QDir::cleanPath(tmp.path()));
    // A missing folder, or a path that is a file, gives an empty path.
    EXPECT_EQ(FolderPathOf(joinPath(tmp.path(), QStringLiteral("missing"))), QString());
    EXPECT_EQ(FolderPathOf(file), QString());
}

TEST(CommonFileHelpers, CopyFileIfExist) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = joinPath(tmp.path(), QStringLiteral("src.mdb"));
    const QString dst = joinPath(tmp.path(), QStringLiteral("dst.mdb"));
    const QString missing = joinPath(tmp.path(), QStringLiteral("missing.mdb"));

    EXPECT_FALSE(CopyFileIfExist(missing, dst, true));
    EXPECT_FALSE(QFile::exists(dst));

    writeFile(src, "new");
    EXPECT_TRUE(CopyFileIfExist(src, dst, false));
    EXPECT_EQ(readFile(dst), QByteArray("new"));

    // Different content in the target tells a refused copy from one that was made.
    writeFile(dst, "old");
    EXPECT_FALSE(CopyFileIfExist(src, dst, false));
    EXPECT_EQ(readFile(dst), QByteArray("old"));
    EXPECT_TRUE(CopyFileIfExist(src, dst, true));
    EXPECT_EQ(readFile(dst), QByteArray("new"));

    // Into a folder that does not exist.
    EXPECT_FALSE(CopyFileIfExist(src, joinPath(tmp.path(), QStringLiteral("none/x.mdb")), true));
}

}  // namespace
