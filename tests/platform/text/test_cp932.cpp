#include "platform/text/Cp932.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan::text;

namespace {
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
}  // namespace

TEST(Cp932, RoundTripsTheTextsOfTheProgram) {
    // ASCII, kana, kanji, half-width katakana, NEC and IBM extensions, the full-width signs
    // whose codes differ from the JIS mapping.
    const QString text = QStringLiteral("ABC 123 あいう 漢字 ｶﾀｶﾅ ① ⅰ 纊 －～∥￢ ＼ \\~");
    const QByteArray bytes = encodeCp932(text);
    EXPECT_EQ(decodeCp932(bytes), text);
    EXPECT_EQ(encodeCp932(u"ｱ"), hex("b1"));
    EXPECT_EQ(encodeCp932(u"あ"), hex("82a0"));
    EXPECT_EQ(encodeCp932(u"～"), hex("8160"));
    EXPECT_EQ(encodeCp932(u"\\"), hex("5c"));
}

TEST(Cp932, JisVariantsAreTheSameCodes) {
    // 〜 − ‖ ¢ £ ¬ — typed through the other mapping are the code page's own characters.
    EXPECT_EQ(encodeCp932(u"\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014"),
              hex("8160817c816181918192 81ca815c").replace(' ', ""));
    EXPECT_EQ(byteWidth(u"\u301C"), 2);
}

TEST(Cp932, ByteWidths) {
    struct Case { const char16_t* text; int width; } cases[] = {
        {u"", 0},
        {u"ABC", 3},
        {u"ｱｲｳｴｵﾞﾟ", 7},          // half-width katakana: one byte each
        {u"あいう", 6},
        {u"ABCあい", 7},
        {u"Ａ１　", 6},             // full-width letter, digit and space
        {u"①髙", 4},               // NEC special and IBM extension
        {u"\t\r\n", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(byteWidth(QStringView(c.text)), c.width) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(charByteWidth(U'ｱ'), 1);
    EXPECT_EQ(charByteWidth(U'漢'), 2);
    EXPECT_EQ(charByteWidth(U'€'), 0);
    EXPECT_EQ(charByteWidth(U'😀'), 0);
}

TEST(Cp932, UnmappableCharacterIsReportedNotReplaced) {
    struct Case { QString text; char32_t ch; qsizetype pos; } cases[] = {
        {QStringLiteral("給与€"), U'€', 2},
        {QStringLiteral("Café"), U'é', 3},
        {QStringLiteral("ab😀"), U'😀', 2},      // a pair of surrogates is one character
        {QStringLiteral("¥100"), U'¥', 0},       // the yen sign has no code of its own here
    };
    for (const auto& c : cases) {
        try {
            encodeCp932(c.text);
            ADD_FAILURE() << "no error for " << c.text.toStdString();
        } catch (const Cp932Error& e) {
            EXPECT_EQ(e.character(), c.ch);
            EXPECT_EQ(e.position(), c.pos);
            EXPECT_TRUE(e.message().contains(QString::fromUcs4(&c.ch, 1))) << e.message().toStdString();
        }
        EXPECT_THROW(byteWidth(c.text), Cp932Error);
        EXPECT_EQ(firstUnmappable(c.text), c.pos);
    }
}

TEST(Cp932, BytesThatAreNoCp932AreReported) {
    try {
        decodeCp932(hex("41854082a0"));  // row 0x85 holds no character
        FAIL();
    } catch (const Cp932Error& e) {
        EXPECT_EQ(e.position(), 1);
        EXPECT_EQ(e.character(), 0x85u);
    }
    EXPECT_THROW(decodeCp932(hex("4182")), Cp932Error);  // a lead byte without its second byte
}

// The single-byte codes as Windows reads and writes them, where the converter's own table differs:
// a file written on Windows must read the same here, and one written here the same there.
TEST(Cp932, SingleByteCodesAreWindows) {
    const struct {
        const char* bytes;
        char16_t unicode;
    } cases[] = {{"1a", 0x001A}, {"1c", 0x001C}, {"7f", 0x007F}, {"80", 0x0080},
                 {"a0", 0xF8F0}, {"fd", 0xF8F1}, {"fe", 0xF8F2}, {"ff", 0xF8F3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString one(QChar(c.unicode));
        EXPECT_EQ(decodeCp932(hex(c.bytes)), one);
        EXPECT_EQ(encodeCp932(one), hex(c.bytes));
        EXPECT_EQ(charByteWidth(c.unicode), 1);
        // Between double-byte characters, whose second bytes 0x80 and 0xA0 may also be.
        const QByteArray around = hex("8940") + hex(c.bytes) + hex("88a0");
        EXPECT_EQ(decodeCp932(around), QStringLiteral("院") + one + QStringLiteral("唖"));
        EXPECT_EQ(encodeCp932(QStringLiteral("院") + one + QStringLiteral("唖")), around);
    }
    // Their neighbours are left as they were.
    EXPECT_EQ(decodeCp932(hex("1b1d7e")), QStringLiteral("\x1b\x1d~"));
    EXPECT_EQ(decodeCp932(hex("8180")), QStringLiteral("÷"));  // 0x80 as a second byte
    EXPECT_EQ(decodeCp932(hex("88a0")), QStringLiteral("唖"));  // 0xA0 likewise
}

TEST(Cp932, FilesHaveCrLfLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pelkan.ini");
    writeCp932Lines(path, {QStringLiteral("'"), QStringLiteral("[PELKAN] = C:\\DATABASE\\"), QString()});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("'\r\n[PELKAN] = C:\\DATABASE\\\r\n\r\n"));
    EXPECT_EQ(readCp932Lines(path), (QStringList{"'", "[PELKAN] = C:\\DATABASE\\", ""}));

    // Lines ended by LF or CR alone are read too; a last line without an end is kept.
    QFile g(dir.filePath("mixed.txt"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(hex("82a00a41 0d 42 0d0a 43").replace(' ', ""));
    g.close();
    EXPECT_EQ(readCp932Lines(g.fileName()), (QStringList{"あ", "A", "B", "C"}));
}

TEST(Cp932, AFailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("furikomi.dat");
    writeCp932File(path, u"OLD");
    EXPECT_THROW(writeCp932File(path, u"NEW€"), Cp932Error);
    EXPECT_EQ(readCp932File(path), "OLD");
    EXPECT_THROW(readCp932File(dir.filePath("missing.txt")), TextFileError);
    EXPECT_THROW(writeCp932File(dir.filePath("no/such/folder/x.txt"), u"x"), TextFileError);
}
