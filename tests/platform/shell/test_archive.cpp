#include "platform/shell/Archive.h"
#include "support/LzhMaker.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>


using namespace pelkan::shell;

namespace {

constexpr qint64 kRoom = qint64(1) << 40;

using lzh_test::Entry;
using lzh_test::gzipped;
using lzh_test::makeLzh;
using lzh_test::makeTar;
using lzh_test::withStatedSize;
using lzh_test::writeVolumes;

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray randomBytes(int n) {
    QByteArray b(n, '\0');
    for (char& c : b) c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

}  // namespace

TEST(Archive, JoinsVolumesInOrderAndExtractsFlat) {
    QTemporaryDir work;
    const QByteArray db = randomBytes(300000);
    const QByteArray lzh = makeLzh({
        {"PELKAN.MDB", db},
        {"sub\\folder\\\x8e\x96\x8b\xc6\x8f\x8a\x96\xbc", "ハルモ"},  // 事業所名 in Shift-JIS
        {"../evil.txt", "outside?"},
        {"emptydir", {}, AE_IFDIR},
    });
    const QStringList volumes = writeVolumes(work.filePath("KyuyoData"), lzh, 3);
    QDir().mkdir(work.filePath("out"));

    const ExtractResult r = extractArchive(volumes, work.filePath("out"), kRoom);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.files, (QStringList{"PELKAN.MDB", "事業所名", "evil.txt"}));
    EXPECT_EQ(readFile(work.filePath("out/PELKAN.MDB")), db);
    EXPECT_EQ(readFile(work.filePath("out/事業所名")), "ハルモ");
    EXPECT_EQ(readFile(work.filePath("out/evil.txt")), "outside?");  // the stored "../" never leaves the folder
    EXPECT_FALSE(QFile::exists(work.filePath("evil.txt")));
    EXPECT_EQ(QDir(work.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 3);

    // Volumes out of order or missing in the middle do not make an archive.
    EXPECT_FALSE(extractArchive({volumes[0], volumes[2]}, work.filePath("out"), kRoom).ok());
    EXPECT_EQ(extractArchive({volumes[0], work.filePath("KyuyoData.009")}, work.filePath("out"), kRoom).code,
              ExtractResult::VolumeMissing);
}

TEST(Archive, LzhWithShiftJisNames) {
    QTemporaryDir work;
    // "ソフト.txt" in Shift-JIS: the second byte of ソ is 0x5C, which is no separator.
    const QByteArray sjisName = QByteArray::fromHex("835c8374836700") .left(6) + ".txt";
    const QByteArray data = randomBytes(5000);
    const QByteArray lzh = makeLzh({{"KYUYO.MDB", data}, {sjisName, "abc"}});
    const QStringList volumes = writeVolumes(work.filePath("KyuyoData"), lzh, 2);

    const ExtractResult r = extractArchive(volumes, work.path(), kRoom);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.files, (QStringList{"KYUYO.MDB", "ソフト.txt"}));
    EXPECT_EQ(readFile(work.filePath("KYUYO.MDB")), data);
    EXPECT_EQ(readFile(work.filePath("ソフト.txt")), "abc");

    // A damaged member (its check sum no longer matches) fails and leaves no file of it.
    QByteArray bad = lzh;
    bad[bad.indexOf("KYUYO.MDB") + 9 + 2 + 10] ^= 0x55;
    QDir().mkdir(work.filePath("bad"));
    const QStringList badVolumes = writeVolumes(work.filePath("Bad"), bad, 1);
    const ExtractResult b = extractArchive(badVolumes, work.filePath("bad"), kRoom);
    EXPECT_EQ(b.code, ExtractResult::ReadFailed);
    EXPECT_FALSE(QFile::exists(work.filePath("bad/KYUYO.MDB")));
}

TEST(Archive, Failures) {
    QTemporaryDir work;
    EXPECT_EQ(extractArchive({}, work.path(), kRoom).code, ExtractResult::NoVolumes);
    const QStringList notArchive = writeVolumes(work.filePath("junk"), "this is no archive at all", 1);
    EXPECT_EQ(extractArchive(notArchive, work.path(), kRoom).code, ExtractResult::ReadFailed);
    const QStringList lzh = writeVolumes(work.filePath("t"), makeLzh({{"a", "b"}}), 1);
    EXPECT_EQ(extractArchive(lzh, work.filePath("nowhere"), kRoom).code, ExtractResult::DestinationMissing);
    const QStringList empty = writeVolumes(work.filePath("e"), makeLzh({{"dir", {}, AE_IFDIR}}), 1);
    EXPECT_EQ(extractArchive(empty, work.path(), kRoom).code, ExtractResult::Empty);
}

TEST(Archive, ReadsOnlyPlainLzhWithinItsBounds) {
    const QByteArray data = randomBytes(20000);
    const QByteArray lzh = makeLzh({{"Pelkan.Mdb", data}});
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 room;
        int code;
    } cases[] = {
        {"plain LZH", lzh, kRoom, ExtractResult::Ok},
        {"another archive format", makeTar({{"Pelkan.Mdb", data}}), kRoom, ExtractResult::ReadFailed},
        {"LZH inside a compression filter", gzipped(lzh), kRoom, ExtractResult::ReadFailed},
        {"member longer than its header says", withStatedSize(lzh, 100), kRoom, ExtractResult::TooLarge},
        {"member larger than the room", lzh, 20000, ExtractResult::TooLarge},
        {"header claims more than the room", withStatedSize(lzh, 0xFFFFFFF0u), qint64(1) << 31, ExtractResult::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        QDir().mkdir(work.filePath("out"));
        const ExtractResult r = extractArchive(writeVolumes(work.filePath("KyuyoData"), c.bytes, 1), work.filePath("out"), c.room);
        EXPECT_EQ(r.code, c.code) << r.message.toStdString();
        const QStringList left = QDir(work.filePath("out")).entryList(QDir::Files | QDir::Hidden);
        if (c.code == ExtractResult::Ok) {
            EXPECT_EQ(readFile(work.filePath("out/Pelkan.Mdb")), data);
            EXPECT_EQ(QFile::permissions(work.filePath("out/Pelkan.Mdb")) & (QFile::ReadGroup | QFile::ReadOther), 0);
        } else {
            EXPECT_TRUE(left.isEmpty()) << left.join(",").toStdString();
        }
    }
}
