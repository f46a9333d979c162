#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan::shell;

namespace {
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

TEST(Files, FileAndFolderTestsDoNotMix) {
    QTemporaryDir dir;
    const QString file = dir.filePath("pelkan.mdb");
    writeFile(file, "x");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(folderExists(file));
    EXPECT_TRUE(folderExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.filePath("missing")));
    EXPECT_TRUE(makeFolder(dir.filePath("a/b/c")));
    EXPECT_TRUE(folderExists(dir.filePath("a/b/c")));
    EXPECT_FALSE(makeFolder(joinPath(file, "sub")));  // a file stands in the way
}

TEST(Files, CopyKeepsOrReplacesAsAsked) {
    QTemporaryDir dir;
    const QString src = dir.filePath("src.mdb"), dst = dir.filePath("dst.mdb");
    EXPECT_FALSE(copyFile(src, dst, true));  // no source: nothing is created
    EXPECT_FALSE(QFile::exists(dst));

    writeFile(src, "new");
    writeFile(dst, "old");
    EXPECT_FALSE(copyFile(src, dst, false));
    EXPECT_EQ(readFile(dst), "old");
    EXPECT_TRUE(copyFile(src, dst, true));
    EXPECT_EQ(readFile(dst), "new");
    EXPECT_TRUE(copyFile(src, dir.filePath("fresh.mdb"), false));
    EXPECT_FALSE(copyFile(src, dir.filePath("no/folder/x.mdb"), true));
    // No temporary copy is left behind.
    EXPECT_EQ(listFiles(dir.path(), "*"), (QStringList{"dst.mdb", "fresh.mdb", "src.mdb"}));

    EXPECT_TRUE(deleteFile(dst));
    EXPECT_FALSE(deleteFile(dst));
    EXPECT_FALSE(deleteFile(dir.path()));  // folders are not files
}

TEST(Files, ListMatchesWithoutCase) {
    QTemporaryDir dir;
    for (const char* n : {"KyuyoData.001", "KyuyoData.002", "KYUYODATA.LZH", "other.txt"}) writeFile(dir.filePath(n), "x");
    QDir(dir.path()).mkdir("KyuyoData.dir");
    EXPECT_EQ(listFiles(dir.path(), "kyuyodata.*").size(), 3);
    EXPECT_EQ(listFiles(dir.path(), "kyuyodata.*", true).size(), 4);
    EXPECT_EQ(listFiles(dir.path(), "*.00?"), (QStringList{"KyuyoData.001", "KyuyoData.002"}));
    EXPECT_TRUE(listFiles(dir.filePath("missing")).isEmpty());
}

TEST(Files, VolumeOfAFolder) {
    QTemporaryDir dir;
    const VolumeInfo v = volumeInfo(dir.path());
    EXPECT_TRUE(v.valid);
    EXPECT_TRUE(v.ready);
    EXPECT_FALSE(v.rootPath.isEmpty());
    EXPECT_FALSE(v.fileSystemType.isEmpty());
    EXPECT_GT(v.bytesTotal, 0);
    EXPECT_GE(v.bytesFree, v.bytesAvailable);
    EXPECT_EQ(v.network, !v.shareName.isEmpty());
    EXPECT_FALSE(volumeInfo(dir.filePath("no/such/path")).valid);
    EXPECT_FALSE(documentsFolder().isEmpty());
}
