/*
 * Checks tables of literal paths against the helpers that split, join and map them. The paths are
 * handled as text: the tests create none of the files they name. Both separators are accepted on
 * input, and the expected results are written with "/" alone. The drive mapping also depends on a
 * root kept outside its arguments, so its test sets that root, uses it and clears it before
 * checking the mapping without one.
 */
#include "platform/shell/Paths.h"

#include <QCoreApplication>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan::shell;

// The last point alone splits a name: archive.tar.gz gives base archive.tar and extension gz. The
// folder keeps no final separator except at the root, so /pelkan.mdb lies in "/", while "/" itself
// has four empty parts.
TEST(Paths, NameParts) {
    struct Case { const char* path; const char* folder; const char* file; const char* base; const char* ext; };
    const Case cases[] = {
        {"/data/pelkan/pelkan.mdb", "/data/pelkan", "pelkan.mdb", "pelkan", "mdb"},
        {"/pelkan.mdb", "/", "pelkan.mdb", "pelkan", "mdb"},
        {"pelkan.mdb", "", "pelkan.mdb", "pelkan", "mdb"},
        {"/data/BackUp/", "/data", "BackUp", "BackUp", ""},     // a final separator is ignored
        {"/data/archive.tar.gz", "/data", "archive.tar.gz", "archive.tar", "gz"},
        {"/data/dir.old/readme", "/data/dir.old", "readme", "readme", ""},  // a point in a folder is no extension
        {"/data/name.", "/data", "name.", "name", ""},
        {"C:\\DATA\\給与.txt", "C:/DATA", "給与.txt", "給与", "txt"},  // "\" is a separator too
        {"/", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(folderOf(p), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(fileNameOf(p), QString::fromUtf8(c.file)) << c.path;
        EXPECT_EQ(baseNameOf(p), QString::fromUtf8(c.base)) << c.path;
        EXPECT_EQ(extensionOf(p), QString::fromUtf8(c.ext)) << c.path;
    }
}

// The new extension may come with or without its point, and an empty one takes the old point away
// too: a.txt becomes a.
TEST(Paths, ChangeExtension) {
    struct Case { const char* path; const char* ext; const char* result; };
    const Case cases[] = {
        {"/d/a.txt", ".bak", "/d/a.bak"},
        {"/d/a.txt", "bak", "/d/a.bak"},
        {"/d/dir.old/readme", ".txt", "/d/dir.old/readme.txt"},
        {"a.txt", "", "a"},
        {"KyuyoData.Lzh", "001", "KyuyoData.001"},
    };
    for (const Case& c : cases) EXPECT_EQ(changeExtension(c.path, c.ext), QString::fromUtf8(c.result)) << c.path;
}

TEST(Paths, JoinUsesOneSeparator) {
    struct Case { const char* folder; const char* name; const char* result; };
    const Case cases[] = {
        {"/data/pelkan/", "pelkan.mdb", "/data/pelkan/pelkan.mdb"},
        {"/data/pelkan", "pelkan.mdb", "/data/pelkan/pelkan.mdb"},
        {"/data/pelkan/", "/pelkan.mdb", "/data/pelkan/pelkan.mdb"},
        {"/data", "BackUp\\PELKAN.MDB", "/data/BackUp/PELKAN.MDB"},
        {"", "pelkan.mdb", "pelkan.mdb"},
        {"/", "x", "/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(joinPath(c.folder, c.name), QString::fromUtf8(c.result)) << c.folder << " + " << c.name;
}

TEST(Paths, DriveLettersMapUnderARoot) {
    QTemporaryDir root;
    setDriveRoot(root.path());
    struct Case { const char* path; QString result; };
    const Case cases[] = {
        {"X:\\A\\B\\", root.path() + "/A/B/"},
        {"c:\\DataBase\\Mirt\\DB_MIRT.MDB", root.path() + "/DataBase/Mirt/DB_MIRT.MDB"},  // case of the name kept
        {"D:", root.path() + "/"},
        {"D:\\", root.path() + "/"},
        {"sub\\file.txt", "sub/file.txt"},        // no drive: separators only
        {"/already/native", "/already/native"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapDrivePath(c.path), c.result) << c.path;
    // The root would outlive the temporary folder if it were not cleared, and the expectations
    // below need the mapping without one.
    setDriveRoot({});

    // The program's own drive is the root of the file system that holds the program folder.
    const QString programRoot = QStorageInfo(QCoreApplication::applicationDirPath()).rootPath();
    // A mount root may be "/" or a path such as /home; the separator is added only in the second
    // case, giving /home/DATABASE/ there and /DATABASE/ for "/".
    const QString expected = (programRoot.endsWith('/') ? programRoot : programRoot + '/') + "DATABASE/";
    EXPECT_EQ(mapDrivePath(QString(programDriveLetter()) + ":\\DATABASE\\"), expected);
    EXPECT_EQ(mapDrivePath("Q:\\BK\\"), "/BK/");
}
