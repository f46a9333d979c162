// The start-up code: master code setting, configured codes, and the stored form of the master code.
#include "app/MasterCode.h"
#include "app/Password.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

struct Line {
    qint16 level, code;
    bool usable = true;
};

SharedSettings withCodes(const std::vector<Line>& lines, std::optional<qint64> master) {
    SharedSettings s;
    for (size_t i = 0; i < lines.size(); ++i) {
        s.PassLevelTable[i] = lines[i].level;
        s.PassCodeTable[i] = lines[i].code;
        s.PassSlotUsable[i] = lines[i].usable;
    }
    if (master) s.MasterCodeHash = HashMasterCode(*master, QByteArray("fixed-salt"), 1000);
    s.PassLevel = 99;  // a value no success sets, to see whether the check touched it
    return s;
}

}  // namespace

TEST(StartupPassword, CodeRules) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::optional<qint64> master;
        QString typed;
        bool opens;
        qint16 level;  // PassLevel afterwards
    };
    const std::vector<Case> cases = {
        {"master code gives level 0", {{10, 1234}}, 4321, "4321", true, 0},
        {"master code is compared first", {{10, 4321}}, 4321, "4321", true, 0},
        {"master code with leading zeros", {}, 12, "0012", true, 0},
        {"configured code", {{10, 1234}, {1, 5678}}, 4321, "5678", true, 1},
        {"configured code typed with leading zeros", {{1, 42}}, std::nullopt, "0042", true, 1},
        {"configured code typed without its zeros", {{1, 42}}, std::nullopt, "42", true, 1},
        {"first matching slot wins", {{10, 1111}, {1, 1111}}, std::nullopt, "1111", true, 10},
        {"an unusable slot is skipped", {{10, 1111, false}, {1, 1111}}, std::nullopt, "1111", true, 1},
        {"negative code", {{1, -123}}, std::nullopt, "-123", true, 1},
        {"wrong code", {{10, 1234}}, 4321, "9999", false, 99},
        {"empty box", {{10, 0}}, 0, "", false, 99},
        {"not a number", {{10, 1234}}, std::nullopt, "12a4", false, 99},
        {"0 with no code lines matches no empty slot", {}, std::nullopt, "0", false, 99},
        {"no master code and no codes: nothing opens", {}, std::nullopt, "1234", false, 99},
        {"a fraction matches no code", {{1, 12}}, 12, "12.5", false, 99},
        {"a whole number written with a point", {{1, 12}}, std::nullopt, "12.0", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedSettings s = withCodes(c.lines, c.master);
        EXPECT_EQ(CheckStartCode(c.typed, s, PassCodeHashes{}), c.opens);
        EXPECT_EQ(s.PassLevel, c.level);
    }
}

TEST(StartupPassword, MasterCodeFormIsSaltedAndNeverTheCode) {
    const QString a = HashMasterCode(4321, {}, 1000);
    const QString b = HashMasterCode(4321, {}, 1000);
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_FALSE(a.contains("4321"));
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_TRUE(MatchesMasterCode(a, 4321));
    EXPECT_TRUE(MatchesMasterCode(a.toUpper(), 4321));  // the file's keys are upper-cased at times
    EXPECT_FALSE(MatchesMasterCode(a, 4320));
    for (const QString& bad : {QString(), QStringLiteral("4321"), QStringLiteral("pbkdf2-sha256$0$00$00"),
                              QStringLiteral("md5$1$aa$bb"), a.left(a.size() - 2)})
        EXPECT_FALSE(MatchesMasterCode(bad, 4321)) << bad.toStdString();
}

TEST(StartupPassword, MasterCodeLineIsSetReplacedAndRemoved) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pelkan.ini");
    const QByteArray original = "'\r\n[PELKAN] = /d/\r\n'\x8b\x8b\x97\x5e\r\n[PASS1] = 10,1234\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    auto content = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QString h1 = HashMasterCode(1, {}, 10);
    WriteMasterCodeLine(path, h1);
    EXPECT_EQ(content(), original + "[MASTERCODE] = " + h1.toLatin1() + "\r\n");
    const QString h2 = HashMasterCode(2, {}, 10);
    WriteMasterCodeLine(path, h2);
    EXPECT_EQ(content(), original + "[MASTERCODE] = " + h2.toLatin1() + "\r\n");
    WriteMasterCodeLine(path, QString());
    EXPECT_EQ(content(), original);
    EXPECT_ANY_THROW(WriteMasterCodeLine(dir.filePath("missing.ini"), h1));
}
