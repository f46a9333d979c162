// The configuration file: reading its lines, the default file, and bad input.
#include "app/IniFile.h"
#include "common/SharedSettings.h"
#include "platform/shell/Paths.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

// The parser takes undecoded lines, so the test texts are turned into CP932 bytes first. The lines
// carry no line ends.
QList<QByteArray> encode(const QStringList& lines) {
    QList<QByteArray> out;
    for (const QString& l : lines) out << text::encodeCp932(l);
    return out;
}

// Level and code are compared only for a usable slot; for an unusable one the zeros in the table
// are fillers.
struct Slot {
    int index;
    bool usable;
    qint16 level;
    qint16 code;
};

struct IniCase {
    const char* name;
    QStringList lines;
    QString pelkan, syokuin, kihon;
    std::vector<Slot> codeSlots;  // slots to check; every other slot must be unusable
};

const QString sep = QDir::separator();

}  // namespace

TEST(StartupIni, LinesAsTheReaderTakesThem) {
    // Some rows work at the limits of 16 bits: level 40000 and code -32769 lie outside, and
    // 32767.5 would round to 32768, so these slots are unusable. Level 2.5 gives 2 because halves
    // go to the even number, and 1e2 gives 100. A rejected line still uses up its slot: after
    // three bad lines, the good fourth one is in slot 3.
    const std::vector<IniCase> cases = {
        {"folders, comment lines and blanks",
         {"'", "' comment = not an entry", "[PELKAN] = /srv/Kyuyo/", "", "[SYOKUIN] = /srv/Syokuin/", "  ' [KIHON] = /no/",
          "[KIHON]=/srv/Kihon/"},
         "/srv/Kyuyo/", "/srv/Syokuin/", "/srv/Kihon/", {}},
        {"keys in any case, values keep theirs", {"[pelkan] = /Data/Mixed/"}, "/Data/Mixed/", "", "", {}},
        {"a Windows-style value: drive to the root, separators ours",
         {"[PELKAN] = c:\\data\\"}, shell::driveRoot('c') + "data/", "", "", {}},
        {"spaces inside the brackets match no key", {"[ PELKAN ] = /x/"}, "", "", "", {}},
        {"an apostrophe after a value belongs to it", {"[KIHON] = /DB/ ' note"}, "", "", "/DB/ ' note", {}},
        {"only the first = splits", {"[KIHON] = /A=B/"}, "", "", "/A=B/", {}},
        {"a folder without final separator is kept as it is", {"[PELKAN] = /data"}, "/data", "", "", {}},
        {"the later of two equal keys wins", {"[SYOKUIN] = /one/", "[SYOKUIN] = /two/"}, "", "/two/", "", {}},
        {"a line without = carries nothing", {"[PELKAN] /x/", "[PASS1] 10,1234"}, "", "", "", {}},
        {"code lines fill slots in file order, whatever their keys",
         {"[PASS9] = 10,1234", "' comment", "", "[pass1] = 1, 0042", "[PASSWORD] = 5,77"}, "", "", "",
         {{0, true, 10, 1234}, {1, true, 1, 42}, {2, true, 5, 77}}},
        {"a bad code line takes its slot; the next takes the next",
         {"[PASS1] = 10 1234", "[PASS2] = 40000,1", "[PASS3] = 1,-32769", "[PASS4] = 1,7"}, "", "", "",
         {{0, false, 0, 0}, {1, false, 0, 0}, {2, false, 0, 0}, {3, true, 1, 7}}},
        {"a comma before the = leaves the slot unusable", {"[PASS,1] = 10"}, "", "", "", {{0, false, 0, 0}}},
        {"empty level or code read as 0", {"[PASS1] = ,1234", "[PASS2] = 3,"}, "", "", "",
         {{0, true, 0, 1234}, {1, true, 3, 0}}},
        {"levels: blanks ignored, stop at the first non-digit, half to even; codes plain digits",
         {"[PASS1] = 1 0,12 34", "[PASS2] = 2x,99", "[PASS3] = 2.5,3", "[PASS4] = -1,0012", "[PASS5] = 1e2,1500",
          "[PASS6] = 32767.5,1", "[PASS7] = 1,-12"},
         "", "", "",
         {{0, true, 10, 1234}, {1, true, 2, 99}, {2, true, 2, 3}, {3, true, -1, 12}, {4, true, 100, 1500},
          {5, false, 0, 0}, {6, true, 1, -12}}},
        {"a code of another form takes its slot and opens with no code",
         {"[PASS1] = 10,99abc", "[PASS2] = 10,3.5", "[PASS3] = 10,+0012", "[PASS4] = 10,1.5e3", "[PASS5] = 10,１２３４",
          "[PASS6] = 10,12O4", "[PASS7] = 1,7"},
         "", "", "",
         {{0, false, 0, 0}, {1, false, 0, 0}, {2, false, 0, 0}, {3, false, 0, 0}, {4, false, 0, 0}, {5, false, 0, 0},
          {6, true, 1, 7}}},
    };
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets new settings, so slots and folders of the case before cannot make it
        // pass.
        SharedSettings s;
        ParseIniLines(encode(c.lines), s);
        EXPECT_EQ(s.KyuyoIniFolder, c.pelkan);
        // The single key PELKAN fills two settings, the folder as read from the file and the
        // database folder, and they must agree.
        EXPECT_EQ(s.KyuyoDbFolder, c.pelkan);
        EXPECT_EQ(s.SyokuinDbFolder, c.syokuin);
        EXPECT_EQ(s.KihonDbFolder, c.kihon);
        std::vector<bool> checked(PassSlotCount, false);
        for (const Slot& sl : c.codeSlots) {
            checked[sl.index] = true;
            EXPECT_EQ(s.PassSlotUsable[sl.index], sl.usable) << "slot " << sl.index;
            if (sl.usable) {
                EXPECT_EQ(s.PassLevelTable[sl.index], sl.level) << "slot " << sl.index;
                EXPECT_EQ(s.PassCodeTable[sl.index], sl.code) << "slot " << sl.index;
            }
        }
        // The slots a case does not name must have stayed unusable. This catches a comment, a
        // blank or a folder line that wrongly took a slot.
        for (int i = 0; i < PassSlotCount; ++i)
            if (!checked[i]) {
                EXPECT_FALSE(s.PassSlotUsable[i]) << "slot " << i;
            }
    }
}

// Line i carries code 1000 + i, so slot 99 must hold 1099 in both rounds. The extra line would
// bring 1100, which may not turn up in any slot, neither over the last one nor at the start again.
TEST(StartupIni, HundredCodeLinesFillEverySlotAndTheHundredAndFirstIsIgnored) {
    for (const int count : {100, 101}) {
        QStringList lines;
        for (int i = 0; i < count; ++i) lines << QStringLiteral("[PASS%1] = 1,%2").arg(i).arg(1000 + i);
        SharedSettings s;
        ParseIniLines(encode(lines), s);
        EXPECT_TRUE(s.PassSlotUsable[99]);
        EXPECT_EQ(s.PassCodeTable[99], 1099) << count << " lines";
        for (int i = 0; i < PassSlotCount; ++i) EXPECT_NE(s.PassCodeTable[i], 1100);
    }
}

// The first call finds no file, writes the default one and leaves the folders unset; the second
// call finds that file and takes the folders from it.
TEST(StartupIni, MissingFileIsReplacedByTheDefaultFileAndNotRead) {
    QTemporaryDir dir;
    // The settings are shared by the whole process, so values from an earlier test have to be
    // cleared before the empty folders mean anything.
    sharedSettings() = SharedSettings{};
    ReadIniFile(dir.path());
    EXPECT_EQ(sharedSettings().AppFolder, dir.path() + sep);
    EXPECT_TRUE(sharedSettings().KyuyoIniFolder.isEmpty());
    EXPECT_TRUE(sharedSettings().SyokuinDbFolder.isEmpty());

    QFile f(dir.filePath("pelkan.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 19);
    // Equal counts of CR LF and of LF alone mean that no line ends in a bare LF.
    EXPECT_EQ(bytes.count('\n'), 19);  // every line ends with CR LF
    const QStringList lines = text::decodeCp932(bytes).split(QStringLiteral("\r\n"));
    // Nineteen line ends split the text into twenty parts, the last being the empty rest after the
    // final CR LF.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "'");
    EXPECT_EQ(lines[1], "'給与情報のデータバースのあるディレクトリを指定します。");
    const QString folder = shell::mapDrivePath("C:\\DATABASE\\");
    EXPECT_TRUE(folder.endsWith(sep + "DATABASE" + sep));
    EXPECT_EQ(lines[3], "[PELKAN] = " + folder);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[8], "[SYOKUIN] = " + folder);
    EXPECT_EQ(lines[13], "[KIHON] = " + folder);
    EXPECT_EQ(lines[17], "'10=主任コード, 1=オペレータ");
    EXPECT_EQ(lines[18], "'");

    // The next start reads it.
    ReadIniFile(dir.path());
    EXPECT_EQ(sharedSettings().KyuyoIniFolder, folder);
    EXPECT_EQ(sharedSettings().KihonDbFolder, folder);
}

TEST(StartupIni, DefaultFolderIsTheRootOfTheProgramFoldersFileSystem) {
    // A root that already ends in a separator must not produce a double one, while /mnt/d needs
    // one put in before DATABASE.
    shell::setDriveRoot("/");
    EXPECT_EQ(DefaultIniLines()[3], "[PELKAN] = /DATABASE/");
    shell::setDriveRoot("/mnt/d");
    EXPECT_EQ(DefaultIniLines()[8], "[SYOKUIN] = /mnt/d/DATABASE/");
    // The drive root outlives the test, so it is set back to empty. The checks above are
    // non-fatal, and this line is therefore reached even when one of them fails.
    shell::setDriveRoot({});
}

TEST(StartupIni, EmptyOrGarbageFileSetsNothingAndIsNotRewritten) {
    QByteArray garbage;
    // As 131 is odd, 256 steps in a row give every byte value once; 4096 steps give each of them
    // sixteen times, including zero bytes, CR, LF and the equals sign.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 131 + 7) % 256);
    // The leading CR LF puts the valid entry on a line of its own. It must still be read after the
    // garbage, and the unreadable line behind it must not undo it.
    garbage += "\r\n[PELKAN] = /after/garbage/\r\n\x81\x39=\xff\xfe\r\n";
    for (const QByteArray& content : {QByteArray(), garbage}) {
        QTemporaryDir dir;
        {
            // The inner block closes the file and so writes it out before ReadIniFile opens it.
            QFile f(dir.filePath("pelkan.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        sharedSettings() = SharedSettings{};
        ReadIniFile(dir.path());
        QFile f(dir.filePath("pelkan.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // An empty file counts as present: it is not replaced by the default file, unlike a
        // missing one.
        EXPECT_EQ(f.readAll(), content);
        EXPECT_EQ(sharedSettings().KyuyoIniFolder, content.isEmpty() ? QString() : QStringLiteral("/after/garbage/"));
    }
}

TEST(StartupIni, UnwritableProgramFolderThrows) {
    sharedSettings() = SharedSettings{};
    // The folder does not exist, so there is no file to read and the default file cannot be
    // created either. That failure must come out as an exception; its type is left open.
    EXPECT_ANY_THROW(ReadIniFile(QStringLiteral("/nonexistent/folder/of/the/program")));
}
