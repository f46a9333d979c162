#include "platform/shell/Archive.h"
#include "support/LzhMaker.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

using namespace pelkan::shell;

namespace {

using lzh_test::Entry;
using lzh_test::makeLzh;
using lzh_test::writeVolumes;

// A pax archive made with libarchive itself (it reads LZH but cannot write it).
QByteArray makeTar(const QList<Entry>& entries) {
    QByteArray out(1 << 22, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const Entry& e : entries) {
        archive_entry* ae = archive_entry_new();
        archive_entry_set_pathname_utf8(ae, e.name.constData());
        archive_entry_set_filetype(ae, e.type);
        archive_entry_set_perm(ae, 0644);
        if (e.type == AE_IFLNK) archive_entry_set_symlink(ae, "/etc/passwd");
        archive_entry_set_size(ae, e.type == AE_IFREG ? e.data.size() : 0);
        archive_write_header(a, ae);
        if (e.type == AE_IFREG) archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(ae);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.resize(qsizetype(used));
    return out;
}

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
    const QByteArray tar = makeTar({
        {"PELKAN.MDB", db},
        {"sub/folder/事業所名", "ハルモ"},
        {"../evil.txt", "outside?"},
        {"link", {}, AE_IFLNK},
        {"emptydir", {}, AE_IFDIR},
    });
    const QStringList volumes = writeVolumes(work.filePath("KyuyoData"), tar, 3);
    QDir().mkdir(work.filePath("out"));

    const ExtractResult r = extractArchive(volumes, work.filePath("out"));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.files, (QStringList{"PELKAN.MDB", "事業所名", "evil.txt"}));
    EXPECT_EQ(readFile(work.filePath("out/PELKAN.MDB")), db);
    EXPECT_EQ(readFile(work.filePath("out/事業所名")), "ハルモ");
    EXPECT_EQ(readFile(work.filePath("out/evil.txt")), "outside?");  // the stored "../" never leaves the folder
    EXPECT_FALSE(QFile::exists(work.filePath("evil.txt")));
    EXPECT_EQ(QDir(work.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 3);

    // Volumes out of order or missing in the middle do not make an archive.
    EXPECT_FALSE(extractArchive({volumes[0], volumes[2]}, work.filePath("out")).ok());
    EXPECT_EQ(extractArchive({volumes[0], work.filePath("KyuyoData.009")}, work.filePath("out")).code,
              ExtractResult::VolumeMissing);
}

TEST(Archive, LzhWithShiftJisNames) {
    QTemporaryDir work;
    // "ソフト.txt" in Shift-JIS: the second byte of ソ is 0x5C, which is no separator.
    const QByteArray sjisName = QByteArray::fromHex("835c8374836700") .left(6) + ".txt";
    const QByteArray data = randomBytes(5000);
    const QByteArray lzh = makeLzh({{"KYUYO.MDB", data}, {sjisName, "abc"}});
    const QStringList volumes = writeVolumes(work.filePath("KyuyoData"), lzh, 2);

    const ExtractResult r = extractArchive(volumes, work.path());
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.files, (QStringList{"KYUYO.MDB", "ソフト.txt"}));
    EXPECT_EQ(readFile(work.filePath("KYUYO.MDB")), data);
    EXPECT_EQ(readFile(work.filePath("ソフト.txt")), "abc");

    // A damaged member (its check sum no longer matches) fails and leaves no file of it.
    QByteArray bad = lzh;
    bad[bad.indexOf("KYUYO.MDB") + 9 + 2 + 10] ^= 0x55;
    QDir().mkdir(work.filePath("bad"));
    const QStringList badVolumes = writeVolumes(work.filePath("Bad"), bad, 1);
    const ExtractResult b = extractArchive(badVolumes, work.filePath("bad"));
    EXPECT_EQ(b.code, ExtractResult::ReadFailed);
    EXPECT_FALSE(QFile::exists(work.filePath("bad/KYUYO.MDB")));
}

TEST(Archive, Failures) {
    QTemporaryDir work;
    EXPECT_EQ(extractArchive({}, work.path()).code, ExtractResult::NoVolumes);
    const QStringList notArchive = writeVolumes(work.filePath("junk"), "this is no archive at all", 1);
    EXPECT_EQ(extractArchive(notArchive, work.path()).code, ExtractResult::ReadFailed);
    const QStringList tar = writeVolumes(work.filePath("t"), makeTar({{"a", "b"}}), 1);
    EXPECT_EQ(extractArchive(tar, work.filePath("nowhere")).code, ExtractResult::DestinationMissing);
    const QStringList empty = writeVolumes(work.filePath("e"), makeTar({}), 1);
    EXPECT_EQ(extractArchive(empty, work.path()).code, ExtractResult::Empty);
}
