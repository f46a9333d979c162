// The text functions over ASCII and CP932 paths: delimiters, roots, " " for empty results,
// and the per-thread result buffers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Dorvex.h"

namespace {

// 表 and ソ end in 0x5C, the byte of "\".
#define HYO "\x95\x5C"
#define SO "\x83\x5C"
// The byte 0x8B can be the first or the second of a CP932 pair, so pairs are found reliably only
// by reading from the start of the text. Followed by HYO, it tests that a final 0x5C is still seen
// as half a character.
#define KYUYO "\x8B\x8B\x97\x5E"

using TextFn = const char* (*)(const char*);

// One row of the table: the function to call, its input and the exact bytes it should return. The
// name serves only to label a failure.
struct Case {
    const char* name;
    TextFn fn;
    const char* path;
    const char* expected;
};

// A root keeps its "\" while a plain folder loses it: "C:\file.txt" gives "C:\", but
// "C:\dir\file.txt" gives "C:\dir". A dot counts as the start of an extension only after the last
// delimiter, so "C:\dir.old\readme" has none.
const Case kCases[] = {
    {"drive", GetDriveName, "C:\\dir\\file.txt", "C:"},
    {"drive", GetDriveName, "\\\\srv\\share\\dir\\file", "\\\\srv\\share"},
    {"drive", GetDriveName, "\\\\srv\\share\\", "\\\\srv\\share"},
    {"drive", GetDriveName, "\\\\srv\\share", "\\\\srv\\share"},
    {"drive", GetDriveName, "\\\\srv\\", "\\\\srv"},
    {"drive", GetDriveName, "dir\\file", " "},
    {"drive", GetDriveName, "", " "},
    {"drive", GetDriveName, "\\\\srv\\" KYUYO HYO "\\dir", "\\\\srv\\" KYUYO HYO},
    {"path", GetPathName, "C:\\dir\\file.txt", "C:\\dir"},
    {"path", GetPathName, "C:\\file.txt", "C:\\"},
    {"path", GetPathName, "C:file.txt", "C:"},
    {"path", GetPathName, "\\file.txt", "\\"},
    {"path", GetPathName, "file.txt", " "},
    {"path", GetPathName, "C:\\dir\\", "C:\\dir"},
    {"path", GetPathName, "\\\\srv\\share\\f", "\\\\srv\\share"},
    {"path", GetPathName, "", " "},
    {"path", GetPathName, "C:\\" KYUYO HYO, "C:\\"},
    {"path", GetPathName, "C:\\" KYUYO HYO "\\", "C:\\" KYUYO HYO},
    {"path", GetPathName, "C:\\" SO "\\a.txt", "C:\\" SO},
    {"file", GetFileName, "C:\\dir\\", " "},
    {"file", GetFileName, "C:file.txt", "file.txt"},
    {"file", GetFileName, "readme", "readme"},
    {"file", GetFileName, "C:\\dir\\" KYUYO HYO, KYUYO HYO},
    {"file", GetFileName, "C:\\" SO "\\" HYO ".mdb", HYO ".mdb"},
    {"file", GetFileName, "", " "},
    {"ext", GetFileExt, "archive.tar.gz", ".gz"},
    {"ext", GetFileExt, "C:\\dir.old\\readme", " "},
    {"ext", GetFileExt, "name.", "."},
    {"ext", GetFileExt, "C:\\a.b\\" KYUYO HYO, " "},
    {"ext", GetFileExt, "C:\\" HYO "." HYO, "." HYO},
    {"ext", GetFileExt, "", " "},
};

class PathText : public ::testing::TestWithParam<Case> {};

TEST_P(PathText, GivesThePartOfThePath)
{
    const Case& c = GetParam();
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(c.fn(c.path), c.expected) << c.name << " of " << c.path;
}

// Makes a test of its own out of each row, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Table, PathText, ::testing::ValuesIn(kCases));

TEST(ChangeExtension, ReplacesOrAppends)
{
    // An empty extension removes the old one, dot included: "a.txt" becomes "a". When nothing is
    // left, as with ".txt", the result is the single space.
    struct { const char* path; const char* ext; const char* expected; } cases[] = {
        {"C:\\dir\\a.txt", ".bak", "C:\\dir\\a.bak"},
        {"C:\\dir.old\\readme", ".txt", "C:\\dir.old\\readme.txt"},
        {"a.txt", "", "a"},
        {".txt", "", " "},
        {"", "", " "},
        {"", ".txt", ".txt"},
        {"C:\\" KYUYO HYO, ".txt", "C:\\" KYUYO HYO ".txt"},
        {"C:\\" HYO "\\" SO ".mdb", ".bak", "C:\\" HYO "\\" SO ".bak"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ChgFileExt(c.path, c.ext), c.expected) << c.path << " " << c.ext;
}

TEST(PathTextNull, NullCountsAsEmpty)
{
    EXPECT_STREQ(GetDriveName(nullptr), " ");
    EXPECT_STREQ(GetPathName(nullptr), " ");
    EXPECT_STREQ(GetFileName(nullptr), " ");
    EXPECT_STREQ(GetFileExt(nullptr), " ");
    EXPECT_STREQ(ChgFileExt(nullptr, nullptr), " ");
    // A null extension acts as an empty one and strips ".txt".
    EXPECT_STREQ(ChgFileExt("a.txt", nullptr), "a");
}

TEST(PathTextLong, LongPathsAreNotCut)
{
    std::string folder = "C:";
    // Each pass adds 7 bytes, one "\" and three characters of two bytes, to the 2 of "C:"; after
    // 10000 passes the folder has 70002 bytes. It ends in 0x5C, which GetPathName must not drop as
    // a delimiter.
    while (folder.size() < 70000)
        folder += "\\" KYUYO HYO;
    const std::string path = folder + "\\name.ext";
    EXPECT_EQ(std::string(GetPathName(path.c_str())), folder);
    EXPECT_STREQ(GetFileName(path.c_str()), "name.ext");
    EXPECT_STREQ(GetFileExt(path.c_str()), ".ext");
    EXPECT_EQ(std::string(ChgFileExt(path.c_str(), ".bak")), folder + "\\name.bak");
    EXPECT_STREQ(GetDriveName(path.c_str()), "C:");
}

TEST(ResultBuffers, EachFunctionKeepsItsOwnUntilItsNextCall)
{
    const char* first = GetPathName("C:\\one\\a.txt");
    EXPECT_STREQ(first, "C:\\one");
    const char* name = GetFileName("C:\\two\\b.txt");
    // The call to GetFileName in between has left this result alone, so the two functions do not
    // share a buffer.
    EXPECT_STREQ(first, "C:\\one");
    EXPECT_STREQ(name, "b.txt");
    const char* second = GetPathName("D:\\three\\c.txt");
    EXPECT_STREQ(second, "D:\\three");
    // Here the addresses are compared on purpose. A caller that needs a result beyond the next
    // call of the same function has to copy it.
    EXPECT_EQ(first, second);  // the same buffer now holds the second result
    EXPECT_STREQ(name, "b.txt");
}

TEST(ResultBuffers, TwoThreadsAtOnceSeeOnlyTheirOwnResults)
{
    // Both threads add to this count, and the test checks it once they have ended.
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    auto run = [&](const std::string& folder) {
        // Holds each thread until both exist, so that their loops overlap.
        while (!go) {
        }
        for (int i = 0; i < 20000; ++i) {
            const std::string path = folder + "\\" + std::to_string(i) + ".txt";
            const char* p = GetPathName(path.c_str());
            const char* f = GetFileName(path.c_str());
            // Gives the other thread a chance to run between the calls and the comparison; a
            // buffer shared by both would then hold the wrong path.
            std::this_thread::yield();
            // The std::string on the left makes both comparisons go by content, not by address.
            if (folder != p || std::to_string(i) + ".txt" != f)
                ++wrong;
        }
    };
    std::thread a(run, std::string("C:\\alpha\\" KYUYO));
    std::thread b(run, std::string("\\\\srv\\share\\beta"));
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
