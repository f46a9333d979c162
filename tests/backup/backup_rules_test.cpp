// The record file byte for byte, the joining and extraction of archive volumes, and the drive
// questions.
#include "backup/BackupRecord.h"
#include "backup/Volumes.h"
#include "backup/clsDrive.h"
#include "backup_files.h"
#include "support/LzhMaker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan::backup;
using namespace Qt::StringLiterals;

namespace {

using backup_test::bytesOf;
using backup_test::put;

TEST(RecordFile, LaysOutTheRecordByteForByte)
{
    // Five double-byte characters, ten bytes.
    const BackupRecord rec{u"ヤマダ商店"_s, u"2024/05"_s, 1, 1};
    const QByteArray b = encodeRecord(rec);
    ASSERT_EQ(b.size(), 128);
    EXPECT_EQ(b.left(2), QByteArray("\x0A\x00", 2));
    EXPECT_EQ(b.mid(2, 10), QByteArray("\x83\x84\x83\x7D\x83\x5F\x8F\xA4\x93\x58", 10));
    EXPECT_EQ(b.mid(12, 2), QByteArray("\x07\x00", 2));
    EXPECT_EQ(b.mid(14, 7), QByteArray("2024/05"));
    EXPECT_EQ(b.mid(21, 2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(b.mid(23, 2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(b.mid(25), QByteArray(103, '\0'));

    QTemporaryDir dir;
    const QString path = dir.filePath(RecordFileName);
    put(path, QByteArray(200, 'x'));  // an existing file is written over, not shortened
    writeRecordFile(path, rec);
    const QByteArray file = bytesOf(path);
    EXPECT_EQ(file.size(), 200);
    EXPECT_EQ(file.left(128), b);
    const BackupRecord back = readRecordFile(path);
    EXPECT_EQ(back.OfficeName, rec.OfficeName);
    EXPECT_EQ(back.YearMonth, rec.YearMonth);
    EXPECT_EQ(back.VolumeCount, 1);
}

TEST(RecordFile, RefusesWhatTheRecordCannotHold)
{
    const QString fits = QString(113, u'a');
    EXPECT_EQ(encodeRecord({fits, u"2024/05"_s, 1, 1}).size(), 128);
    EXPECT_THROW(encodeRecord({fits + u"a"_s, u"2024/05"_s, 1, 1}), RecordTooLong);
    EXPECT_THROW(encodeRecord({QString(57, u'山'), u"2024/05"_s, 1, 1}), RecordTooLong);  // 114 bytes
    EXPECT_THROW(encodeRecord({u"\U0001F600商店"_s, u"2024/05"_s, 1, 1}), RecordTooLong);
}

TEST(RecordFile, MissingEmptyAndDamagedFiles)
{
    QTemporaryDir dir;
    const BackupRecord none = readRecordFile(dir.filePath(u"missing"_s));
    EXPECT_TRUE(none.OfficeName.isEmpty());
    EXPECT_EQ(none.VolumeCount, 0);
    put(dir.filePath(u"empty"_s), {});
    EXPECT_TRUE(readRecordFile(dir.filePath(u"empty"_s)).YearMonth.isEmpty());
    struct { const char* name; QByteArray bytes; } damaged[] = {
        {"name longer than the record", QByteArray("\xC8\x00", 2) + QByteArray(126, 'a')},
        {"month past the record", QByteArray("\x02\x00" "ab" "\x7F\x00", 6)},
        {"no code page 932", QByteArray("\x02\x00\x81\x20\x00\x00", 6)},
    };
    for (const auto& d : damaged) {
        put(dir.filePath(u"bad"_s), d.bytes);
        EXPECT_THROW(readRecordFile(dir.filePath(u"bad"_s)), std::runtime_error) << d.name;
    }
    QDir(dir.path()).mkdir(u"folder"_s);
    EXPECT_THROW(readRecordFile(dir.filePath(u"folder"_s)), std::runtime_error);
    // A short file reads as if zeros followed.
    put(dir.filePath(u"short"_s), QByteArray("\x02\x00" "AB" "\x07\x00" "2001/02" "\x01\x00" "\x03", 16));
    const BackupRecord s = readRecordFile(dir.filePath(u"short"_s));
    EXPECT_EQ(s.OfficeName, u"AB"_s);
    EXPECT_EQ(s.VolumeCount, 3);
}

TEST(Volumes, JoinInNumberOrderUntilTheFirstGap)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(u"KyuyoData"_s);
    QByteArray first(64513, '\0');
    for (int i = 0; i < first.size(); ++i) first[i] = char(i * 7);
    put(base + u".001"_s, first);
    put(base + u".002"_s, "0123456789");
    put(base + u".004"_s, "after a gap");
    const QString out = dir.filePath(u"KyuyoData.Lzh"_s);
    put(out, QByteArray(100000, 'z'));  // replaced, not appended to
    EXPECT_TRUE(JoinVolumes(out, base));
    EXPECT_EQ(bytesOf(out), first + "0123456789");

    EXPECT_TRUE(JoinVolumes(out, base + u"."_s, 1));  // a base ending in "." is used as it is
    EXPECT_EQ(bytesOf(out), first);
    EXPECT_TRUE(JoinVolumes(out, dir.filePath(u"Other"_s), 2));  // no 001: an empty output
    EXPECT_EQ(bytesOf(out), QByteArray());
    EXPECT_FALSE(JoinVolumes(dir.filePath(u"no/such/folder/out"_s), base));

    EXPECT_EQ(CountFiles(base), 4);  // .001 .002 .004 .Lzh
    put(dir.filePath(u"Base.001"_s), "a");
    put(dir.filePath(u"base.002"_s), "b");
    put(dir.filePath(u"Base.Lzh"_s), "c");
    EXPECT_EQ(CountFiles(dir.filePath(u"Base"_s)), 3);
}

TEST(Volumes, ExtractsFlatAndRefusesDamage)
{
    QTemporaryDir dir;
    const QByteArray payroll(5000, 'p');
    const QByteArray lzh = lzh_test::makeLzh({{"DATA\\Pelkan.Mdb", payroll}, {"Kihon.Mdb", "k"}});
    const QStringList volumes = lzh_test::writeVolumes(dir.filePath(u"KyuyoData"_s), lzh, 3);
    const QString archive = dir.filePath(u"KyuyoData.Lzh"_s);
    ASSERT_TRUE(JoinVolumes(archive, dir.filePath(u"KyuyoData"_s), 3));
    const QString out = dir.filePath(u"out"_s);
    QDir().mkdir(out);
    EXPECT_EQ(ExtractLzh(archive, out + u"/"_s), 0);
    EXPECT_EQ(bytesOf(out + u"/Pelkan.Mdb"_s), payroll);
    EXPECT_EQ(bytesOf(out + u"/Kihon.Mdb"_s), "k");

    QByteArray bad = lzh;
    bad[40] = char(bad[40] ^ 0x55);  // a stored byte no longer matches its check sum
    put(archive, bad);
    EXPECT_NE(ExtractLzh(archive, out + u"/"_s), 0);
    put(archive, "not an archive at all");
    EXPECT_NE(ExtractLzh(archive, out + u"/"_s), 0);
    EXPECT_NE(ExtractLzh(dir.filePath(u"missing.Lzh"_s), out + u"/"_s), 0);
}

TEST(Drive, RootsAsTheDrivePropertyStoresThem)
{
    struct { const char* in; const char* stored; } cases[] = {
        {"d", "D:\\"}, {"c:\\", "C:\\"}, {"D:", "D::\\"}, {"\\\\server\\share\\", "\\\\SERVER\\SHARE\\:\\"},
        {"/srv/backup", "/srv/backup/"}, {"/", "/"},
    };
    for (const auto& c : cases) {
        clsDrive d;
        d.setDrive(QString::fromUtf8(c.in));
        EXPECT_EQ(d.Drive(), QString::fromUtf8(c.stored)) << c.in;
    }
    clsDrive bad;
    bad.setDrive(u"D:"_s);
    EXPECT_FALSE(bad.Enabled());
    EXPECT_FALSE(bad.MediaCondition());
    bad.setDrive(u"\\\\server\\share\\"_s);
    EXPECT_FALSE(bad.Enabled());
}

TEST(Drive, AnswersFromTheVolumeAndKeepsTheLastRead)
{
    QTemporaryDir dir;
    pelkan::shell::VolumeInfo v;
    v.valid = v.ready = true;
    v.bytesFree = 3000000000LL;  // above 2^31
    v.bytesTotal = 8000000000LL;
    v.fileSystemType = u"vfat"_s;
    v.volumeName = u"BACKUP"_s;
    clsDrive::setVolumeSource([&](const QString&) { return v; });
    clsDrive d;
    d.setDrive(dir.path());
    EXPECT_FALSE(d.CaseSensitive() || d.CasePreserved() || d.Unicode() || d.ACLs());  // no read yet
    EXPECT_TRUE(d.Enabled());
    EXPECT_TRUE(d.MediaCondition());
    EXPECT_EQ(d.FreeSpace(), 3000000000.0);
    EXPECT_EQ(d.AllSpace(), 8000000000.0);
    EXPECT_EQ(d.Volume(), u"BACKUP"_s);
    EXPECT_FALSE(d.CaseSensitive());
    EXPECT_TRUE(d.CasePreserved());
    EXPECT_FALSE(d.VolCompress());
    v.ready = false;  // a drive without its medium
    EXPECT_TRUE(d.Enabled());
    EXPECT_FALSE(d.MediaCondition());
    v.valid = false;  // a failed read keeps the values of the last good one
    EXPECT_EQ(d.FileSystem(), u"vfat"_s);
    EXPECT_EQ(d.MediaType(), clsDrive::NoRootDir);
    clsDrive::setVolumeSource({});

    qint32 wnd = 0, drive = 0, type = 1;
    EXPECT_EQ(d.ShowFormat(wnd, drive, type), -1);
    EXPECT_EQ(type, 0);
}

}  // namespace
