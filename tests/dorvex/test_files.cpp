// File and folder tests, entry counts and folder making on a scratch tree standing for C:.
#include "dorvex_fixture.h"

namespace {

// The same character in both encodings: the functions under test take CP932, the disk holds UTF-8.
// Its second CP932 byte is 0x5C, so a search for "\" byte by byte would split the name.
#define HYO_CP932 "\x95\x5C"
#define HYO_UTF8 "\xE8\xA1\xA8"

class DorvexFiles : public DorvexDisk {
protected:
    void SetUp() override
    {
        // The base makes the root that write() and at() build on, so it has to run first.
        DorvexDisk::SetUp();
        write("data/pelkan.mdb", "p");
        // The capital extension shows whether masks ignore case: "*.mdb" has to find this file
        // too.
        write("data/Syokuin.MDB", "s");
        write("data/readme", "r");
        write("data/.hidden", "h");
        fs::create_directories(at("data/BackUp"));
        fs::create_directories(at("empty"));
        write(HYO_UTF8 "/" HYO_UTF8 ".mdb", "k");
    }
};

TEST_F(DorvexFiles, FileAndFolderTests)
{
    // Found is -1 and not found is 0, in both result columns.
    struct { const char* path; int32_t file; int32_t folder; } cases[] = {
        {"C:\\data\\pelkan.mdb", -1, 0},
        {"C:\\data\\BackUp", 0, -1},
        {"C:\\data\\BackUp\\", 0, -1},
        {"C:\\data\\missing.mdb", 0, 0},
        {"C:\\data\\*.mdb", -1, 0},   // wildcards are searched by the file test only
        {"C:\\data\\PELKAN.*", -1, 0},
        {"C:\\data\\Back*", 0, 0},    // the first entry found is a folder
        {"C:\\nowhere\\*.*", 0, 0},
        {"C:\\" HYO_CP932 "\\" HYO_CP932 ".mdb", -1, 0},
        {"C:\\" HYO_CP932, 0, -1},
        {"C:\\", 0, -1},
        {"", 0, 0},
        {"C:\\\xFF\xFF", 0, 0},  // not CP932
    };
    // Both functions get each path, so a row also shows that a folder is not taken for a file, nor
    // a file for a folder.
    for (const auto& c : cases) {
        EXPECT_EQ(FileMatch(c.path), c.file) << c.path;
        EXPECT_EQ(FolderMatch(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(FileMatch(nullptr), 0);
    EXPECT_EQ(FolderMatch(nullptr), 0);
}

TEST_F(DorvexFiles, CountsEveryKindOfEntry)
{
    // "*.mdb" counts 2, pelkan.mdb and Syokuin.MDB. "?.mdb" finds the name of one CP932 character,
    // so "?" stands for a character and not for a byte.
    struct { const char* folder; const char* mask; int32_t count; } cases[] = {
        {"C:\\empty", "*.*", 0},
        {"C:\\empty\\", "*.*", 0},
        {"C:\\data", "*.*", 5},   // three files without and with extensions, a hidden one, a folder
        {"C:\\data\\", "*", 5},
        {"C:\\data", "*.mdb", 2},
        {"C:\\data", "?elkan.mdb", 1},
        {"C:\\data", "pelkan.mdb", 1},
        {"C:\\data", "nothing.*", 0},
        {"C:\\nowhere", "*.*", 0},
        {"C:\\" HYO_CP932, "*.*", 1},
        {"C:\\" HYO_CP932 "\\", "?.mdb", 1},
        {"", "*.*", 0},
        {"C:\\data", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFiles(c.folder, c.mask), c.count) << c.folder << " " << c.mask;
    write("two/a.txt", "a");
    write("two/b.txt", "b");
    fs::create_directories(at("two/sub"));
    // Two files and one folder; the entries "." and ".." are not counted.
    EXPECT_EQ(GetFiles("C:\\two", "*.*"), 3);
}

TEST_F(DorvexFiles, MakeDirTakesTheLastComponentForAFileName)
{
    fs::create_directories(at("a"));
    // Without a closing "\" the c counts as a file name, so only b is made; the next call closes
    // with "\" and makes c as well.
    MakeDir("C:\\a\\b\\c");
    EXPECT_TRUE(fs::is_directory(at("a/b")));
    EXPECT_FALSE(fs::exists(at("a/b/c")));
    MakeDir("C:\\a\\b\\c\\");
    EXPECT_TRUE(fs::is_directory(at("a/b/c")));
    // Three missing levels are made in one call.
    MakeDir("C:\\x\\y\\z\\file.txt");
    EXPECT_TRUE(fs::is_directory(at("x/y/z")));
    EXPECT_FALSE(fs::exists(at("x/y/z/file.txt")));
    MakeDir("C:\\" HYO_CP932 "\\" HYO_CP932 "\\");
    EXPECT_TRUE(fs::is_directory(at(HYO_UTF8 "/" HYO_UTF8)));
}

TEST_F(DorvexFiles, MakeDirStopsAtAFolderItCannotMake)
{
    write("blocked", "a file where a folder should go");
    // The file in the way is neither replaced nor entered, and no deeper level is tried elsewhere.
    MakeDir("C:\\blocked\\inner\\deeper\\");
    EXPECT_TRUE(fs::is_regular_file(at("blocked")));
    EXPECT_FALSE(fs::exists(at("blocked/inner")));
    // Empty and null paths have no result to compare; the calls only have to return.
    MakeDir("");
    MakeDir(nullptr);
    MakeDir("C:\\data\\pelkan.mdb");  // an existing file's folder is there already
    EXPECT_EQ(readBytes(at("data/pelkan.mdb")), "p");
}

}  // namespace
