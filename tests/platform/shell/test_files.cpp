#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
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

// Each checked write, sync and rename that the disk refuses is seen: the operation throws,
// naming the file, its folder and the reason, and leaves no half-written file behind.
TEST(Files, CheckedOperationsSeeEveryFailedStep) {
    QTemporaryDir dir;
    const QString src = dir.filePath("src.mdb"), dst = dir.filePath("dst.mdb");
    writeFile(src, QByteArray(3 << 20, 'x'));  // more than one block of the copy
    struct Case {
        const char* name;
        FileStep failing;
        int nth;  // the step of that kind that fails, from 1
        int error;
        std::function<void()> run;
        QString told;
        QString left;  // the file that must not be there afterwards
    };
    const QString folder = dir.path() + "/";
    const Case cases[] = {
        {"write of a whole file", FileStep::Write, 1, ENOSPC, [&] { writeFileSynced(dst, "bytes"); },
         "ファイル 'dst.mdb' を書き込めませんでした（フォルダ '" + folder + "'）。ディスクの空き容量が足りません。", dst},
        {"write of a file replaced whole", FileStep::Write, 1, ENOSPC, [&] { replaceFileSynced(dst, "bytes"); },
         "ファイル 'dst.mdb' を書き込めませんでした（フォルダ '" + folder + "'）。ディスクの空き容量が足りません。", dst},
        {"sync of a whole file", FileStep::Sync, 1, EIO, [&] { writeFileSynced(dst, "bytes"); },
         "ファイル 'dst.mdb' をディスクに書き込めませんでした（フォルダ '" + folder + "'）。ディスクの読み書きでエラーが起きました。", dst},
        {"third block of a copy", FileStep::Write, 3, EIO, [&] { copyFileChecked(src, dst, -1, true); },
         "ファイル 'dst.mdb' を書き込めませんでした（フォルダ '" + folder + "'）。", dst},
        {"sync of a copy", FileStep::Sync, 1, EIO, [&] { copyFileChecked(src, dst, -1, true); },
         "ファイル 'dst.mdb' をディスクに書き込めませんでした", dst},
        {"rename", FileStep::Rename, 1, EACCES, [&] { renameFile(src, dst); },
         "ファイル 'src.mdb' を 'dst.mdb' に置き換えられませんでした（フォルダ '" + folder + "'）。書き込みが許可されていません。", dst},
        {"sync of a folder", FileStep::Sync, 1, EIO, [&] { syncFolderChecked(dir.path()); },
         "フォルダ '" + dir.path() + "' をディスクに書き込めませんでした。", {}},
        // Reasons the system gives only in English are told in Japanese, with what to do.
        {"sync the file system refuses", FileStep::Sync, 1, EINVAL, [&] { writeFileSynced(dst, "bytes"); },
         "ファイル 'dst.mdb' をディスクに書き込めませんでした（フォルダ '" + folder +
             "'）。このディスク（フォルダ）では、この書き込みができません（エラー番号 22）。別のフォルダかディスクを選んで、もう一度実行してください。",
         dst},
        {"a reason without words of its own", FileStep::Write, 1, EMLINK, [&] { writeFileSynced(dst, "bytes"); },
         "ファイル 'dst.mdb' を書き込めませんでした（フォルダ '" + folder + "'）。予期しないエラーが起きました（エラー番号 " +
             QString::number(EMLINK) + "：",
         dst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int seen = 0;
        fileFaultHook() = [&](FileStep s, const QString&) { return s == c.failing && ++seen == c.nth ? c.error : 0; };
        try {
            c.run();
            ADD_FAILURE() << "no failure";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.text().startsWith(c.told)) << e.text().toStdString();
            EXPECT_TRUE(e.text().endsWith("。")) << e.text().toStdString();
        }
        fileFaultHook() = {};
        if (!c.left.isEmpty()) { EXPECT_FALSE(QFile::exists(c.left)); }
        EXPECT_TRUE(QFile::exists(src));
        EXPECT_EQ(listFiles(dir.path(), "*"), QStringList{"src.mdb"});
    }
    // A file replaced whole stays as it was when the new one cannot be written.
    writeFile(dst, "old");
    fileFaultHook() = [](FileStep s, const QString&) { return s == FileStep::Sync ? EIO : 0; };
    EXPECT_THROW(replaceFileSynced(dst, "new"), FileError);
    fileFaultHook() = {};
    EXPECT_EQ(readFile(dst), "old");
    EXPECT_EQ(listFiles(dir.path(), "*"), (QStringList{"dst.mdb", "src.mdb"}));
    replaceFileSynced(dst, "new");
    EXPECT_EQ(readFile(dst), "new");
    QFile::remove(dst);
    // A copy longer than its bound leaves nothing.
    EXPECT_EQ(copyFileChecked(src, dst, 1000, false), -1);
    EXPECT_FALSE(QFile::exists(dst));
    EXPECT_EQ(copyFileChecked(src, dst, 3 << 20, false), 3 << 20);
    EXPECT_EQ(readFile(dst), readFile(src));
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

// A desk without a documents folder is offered the home folder, never a folder that is not there.
TEST(Files, DocumentsFolderIsOneThatIsThere) {
    QTemporaryDir dir;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    const QString offered = documentsFolder();
    QDir().mkdir(dir.filePath("Documents"));
    const QString withDocuments = documentsFolder();
    qputenv("HOME", home);
    EXPECT_EQ(offered, dir.path());
    EXPECT_EQ(withDocuments, dir.filePath("Documents"));
}
