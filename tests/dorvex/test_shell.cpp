// Copy and delete through the file operations, and the shortcut makers' desktop entries.
#include "dorvex_fixture.h"

#include <unistd.h>

#include <map>
#include <sstream>

namespace {

// Source and destination both have a pelkan.mdb, with different contents, so reading the
// destination tells whether it was replaced.
class DorvexShell : public DorvexDisk {
protected:
    void SetUp() override
    {
        DorvexDisk::SetUp();
        write("src/pelkan.mdb", "payroll");
        write("src/syokuin.mdb", "staff");
        write("src/sub/kihon.mdb", "masters");
        write("dst/pelkan.mdb", "old");
    }
    // The trash lies under XDG_DATA_HOME, which the base fixture points into the scratch tree;
    // files/ holds what was deleted and info/ the record of where it came from.
    fs::path trash(const std::string& name) const { return at("home/data/Trash/" + name); }
};

TEST_F(DorvexShell, CopiesFilesFoldersAndMatches)
{
    EXPECT_EQ(CopyFile("C:\\src\\pelkan.mdb", "C:\\dst\\new.mdb", 0), 0);
    EXPECT_EQ(readBytes(at("dst/new.mdb")), "payroll");
    EXPECT_EQ(CopyFile("C:\\src\\syokuin.mdb", "C:\\dst", 0), 0);  // into an existing folder
    EXPECT_EQ(readBytes(at("dst/syokuin.mdb")), "staff");
    // Neither made nor here exists yet: for a mask the destination is taken as a folder, and both
    // levels are made.
    EXPECT_EQ(CopyFile("C:\\src\\*.mdb", "C:\\made\\here", 0), 0);
    EXPECT_EQ(readBytes(at("made/here/pelkan.mdb")), "payroll");
    EXPECT_EQ(readBytes(at("made/here/syokuin.mdb")), "staff");
    // A folder copied onto an existing folder goes inside it under its own name, giving dst/sub.
    EXPECT_EQ(CopyFile("C:\\src\\sub", "C:\\dst", 0), 0);
    EXPECT_EQ(readBytes(at("dst/sub/kihon.mdb")), "masters");
}

TEST_F(DorvexShell, ReplacesOnlyWithoutConfirm)
{
    // With the flag set, a destination that exists already ends the call as cancelled and keeps
    // its contents.
    EXPECT_EQ(CopyFile("C:\\src\\pelkan.mdb", "C:\\dst\\pelkan.mdb", 1), DORVEX_ERR_CANCELLED);
    EXPECT_EQ(readBytes(at("dst/pelkan.mdb")), "old");
    // Only the low byte carries the flag.
    EXPECT_EQ(CopyFile("C:\\src\\pelkan.mdb", "C:\\dst\\pelkan.mdb", 0x100), 0);
    EXPECT_EQ(readBytes(at("dst/pelkan.mdb")), "payroll");
    // The mask takes in pelkan.mdb, which exists in dst, and syokuin.mdb, which does not. The one
    // conflict refuses the whole call, so the file that would replace nothing is not copied
    // either.
    EXPECT_EQ(CopyFile("C:\\src\\*.mdb", "C:\\dst", 1), DORVEX_ERR_CANCELLED);
    EXPECT_FALSE(fs::exists(at("dst/syokuin.mdb")));  // nothing half-done
}

TEST_F(DorvexShell, ReportsWhatWasNotCopied)
{
    // In the last row the destination is a folder, but adding the file's name to it leads back to
    // the source, so it counts as the same file.
    struct { const char* source; const char* destination; int32_t code; } cases[] = {
        {"C:\\src\\missing.mdb", "C:\\dst", DORVEX_ERR_NOT_FOUND},
        {"C:\\src\\*.txt", "C:\\dst", DORVEX_ERR_NOT_FOUND},
        {"C:\\nowhere\\*.*", "C:\\dst", DORVEX_ERR_NOT_FOUND},
        {"", "C:\\dst", DORVEX_ERR_BAD_ARGUMENT},
        {"C:\\src\\pelkan.mdb", "", DORVEX_ERR_BAD_ARGUMENT},
        {"C:\\src\\pelkan.mdb", "C:\\src\\pelkan.mdb", DORVEX_ERR_SAME_FILE},
        {"C:\\src\\pelkan.mdb", "C:\\src", DORVEX_ERR_SAME_FILE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyFile(c.source, c.destination, 0), c.code) << c.source << " -> " << c.destination;
    // A refused copy onto itself must not have emptied the source.
    EXPECT_EQ(readBytes(at("src/pelkan.mdb")), "payroll");
    // Without write permission on the folder no new file can be made in it, which brings out the
    // general failure code.
    fs::permissions(at("dst"), fs::perms::owner_write, fs::perm_options::remove);
    if (access(at("dst").c_str(), W_OK) != 0) {  // root writes anywhere
        EXPECT_EQ(CopyFile("C:\\src\\syokuin.mdb", "C:\\dst\\syokuin.mdb", 0), DORVEX_ERR_FAILED);
    }
    // Without this the cleanup in TearDown could not remove the files inside dst.
    fs::permissions(at("dst"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(DorvexShell, DeleteMovesToTheTrashWithItsRecord)
{
    EXPECT_EQ(DeleteFile("C:\\dst\\pelkan.mdb", 1), 0);
    EXPECT_FALSE(fs::exists(at("dst/pelkan.mdb")));
    EXPECT_EQ(readBytes(trash("files/pelkan.mdb")), "old");
    const std::string info = readBytes(trash("info/pelkan.mdb.trashinfo"));
    // Path has to follow the group line directly and name the place on the real disk, not the C:
    // path that was passed in.
    EXPECT_NE(info.find("[Trash Info]\nPath=" + at("dst/pelkan.mdb").string()), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);
    // A second file of that name gets a name of its own in the trash.
    write("dst/pelkan.mdb", "again");
    EXPECT_EQ(DeleteFile("C:\\dst\\pelkan.mdb", 0), 0);
    EXPECT_EQ(readBytes(trash("files/pelkan.mdb")), "old");
    // The first file keeps its plain name and contents; the newcomer takes the suffix .2, so
    // nothing in the trash is overwritten.
    EXPECT_EQ(readBytes(trash("files/pelkan.mdb.2")), "again");
}

TEST_F(DorvexShell, DeleteOfAMaskTakesFilesOnly)
{
    EXPECT_EQ(DeleteFile("C:\\src\\*.*", 0), 0);
    EXPECT_FALSE(fs::exists(at("src/pelkan.mdb")));
    EXPECT_FALSE(fs::exists(at("src/syokuin.mdb")));
    EXPECT_EQ(readBytes(at("src/sub/kihon.mdb")), "masters");
    // Only the folder sub is left now, and since a mask passes over folders there is nothing to
    // find.
    EXPECT_EQ(DeleteFile("C:\\src\\*.*", 0), DORVEX_ERR_NOT_FOUND);
    EXPECT_EQ(DeleteFile("C:\\src\\missing", 0), DORVEX_ERR_NOT_FOUND);
    EXPECT_EQ(DeleteFile("", 0), DORVEX_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DeleteFile("C:\\src\\sub", 0), 0);  // named alone, a folder goes whole
    EXPECT_EQ(readBytes(trash("files/sub/kihon.mdb")), "masters");
}

// Reads a desktop entry into a map, with the first line stored under "group". The other lines are
// split at their first "=", so a value may itself contain one; lines without "=" are skipped, and
// of a repeated key the last value stays.
std::map<std::string, std::string> readEntry(const fs::path& file)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(readBytes(file));
    std::string line;
    std::getline(in, line);
    keys["group"] = line;
    while (std::getline(in, line))
        if (const auto eq = line.find('='); eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    return keys;
}

TEST_F(DorvexShell, ShortcutIsWrittenAndReadBack)
{
    write("prog/Pelkan", "#!/bin/sh\n");
    // The execute permission decides the kind of entry: this target becomes an Application, while
    // the text file further down, which lacks it, becomes a Link.
    fs::permissions(at("prog/Pelkan"), fs::perms::owner_exec, fs::perm_options::add);
    // 給与ソフト: the ソ ends in the byte of "\".
    EXPECT_EQ(MakeProgramShortCut("\\Tools\\Report.lnk", "C:\\prog\\Pelkan",
                                  "\x8B\x8B\x97\x5E\x83\x5C\x83\x74\x83\x67", "C:\\prog"), 1);
    // The folder part of the name is kept below applications, and .lnk gives way to .desktop.
    const fs::path file = at("home/data/applications/Tools/Report.desktop");
    // The checks that follow read this file, so the test stops here if it is missing.
    ASSERT_TRUE(fs::is_regular_file(file));
    auto keys = readEntry(file);
    EXPECT_EQ(keys["group"], "[Desktop Entry]");
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Report");
    EXPECT_EQ(keys["Comment"], "\xE7\xB5\xA6\xE4\xB8\x8E\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88");  // 給与ソフト
    EXPECT_EQ(keys["Exec"], "\"" + at("prog/Pelkan").string() + "\"");
    EXPECT_EQ(keys["Path"], at("prog").string());

    // A file that is no program becomes a link to it.
    write("docs/a b.txt", "x");
    EXPECT_EQ(MakeStartMenuShortCut("\\Read.lnk", "C:\\docs\\a b.txt", "", ""), 1);
    keys = readEntry(at("home/data/applications/Read.desktop"));
    EXPECT_EQ(keys["Type"], "Link");
    // The space in the file name is written as %20, as a URL requires.
    EXPECT_EQ(keys["URL"], "file://" + at("docs/a%20b.txt").string());
    // An empty description leaves the key out instead of writing an empty one.
    EXPECT_EQ(keys.count("Comment"), 0u);
}

TEST_F(DorvexShell, ShortcutFoldersAreMadeOnlyWhereAsked)
{
    // The last column tells whether a maker creates a missing Tools folder itself. The first two
    // makers write to the same place, so the second one finds the file already there.
    struct {
        uint8_t (*make)(const char*, const char*, const char*, const char*);
        const char* folder;
        bool makesFolders;
    } makers[] = {
        {MakeProgramShortCut, "home/data/applications", true},
        {MakeStartMenuShortCut, "home/data/applications", true},
        {MakeSendtoShortCut, "home/data/sendto", true},
        {MakeStartUpShortCut, "home/config/autostart", false},
        {MakeRecentShortCut, "home/data/recent", false},
    };
    write("prog/report.txt", "r");
    for (const auto& m : makers) {
        const fs::path file = at(std::string(m.folder) + "/Tools/Report.desktop");
        // A maker that creates no folders has to return 0 and leave no file behind.
        EXPECT_EQ(m.make("\\Tools\\Report.lnk", "C:\\prog\\report.txt", "d", "C:\\prog"),
                  m.makesFolders ? 1 : 0) << m.folder;
        EXPECT_EQ(fs::exists(file), m.makesFolders) << m.folder;
        fs::create_directories(at(std::string(m.folder) + "/Tools"));
        // With the folder in place all five succeed; for the makers that wrote the file before,
        // this also shows that an existing shortcut is no obstacle.
        EXPECT_EQ(m.make("\\Tools\\Report.lnk", "C:\\prog\\report.txt", "d", "C:\\prog"), 1) << m.folder;
        EXPECT_TRUE(fs::exists(file)) << m.folder;
    }
}

TEST_F(DorvexShell, ShortcutEdges)
{
    write("prog/report.txt", "r");
    fs::create_directories(at("home/data/applications"));
    // Without a leading "\" the name is appended to the folder's own name.
    EXPECT_EQ(MakeProgramShortCut("App.lnk", "C:\\prog\\report.txt", "", ""), 1);
    EXPECT_TRUE(fs::exists(at("home/data/applicationsApp.desktop")));
    EXPECT_EQ(MakeProgramShortCut("", "C:\\prog\\report.txt", "", ""), 0);
    EXPECT_EQ(MakeProgramShortCut("\\No.lnk", "", "", ""), 0);
    // The byte 0xFF is not valid CP932, so the description cannot be converted and the call fails
    // without leaving a file.
    EXPECT_EQ(MakeProgramShortCut("\\Bad.lnk", "C:\\prog\\report.txt", "\xFF", ""), 0);
    EXPECT_FALSE(fs::exists(at("home/data/applications/Bad.desktop")));
    // A plain file stands where the folder Blocked would have to be, so even a maker that creates
    // folders returns 0.
    write("home/data/applications/Blocked", "a file");
    EXPECT_EQ(MakeProgramShortCut("\\Blocked\\In.lnk", "C:\\prog\\report.txt", "", ""), 0);
}

}  // namespace
