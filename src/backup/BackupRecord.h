#pragma once
// The record file "事業所名" of a backup folder (and "事業所名.dat" of older backups): one
// 128-byte record of the business name, the processing month "yyyy/mm" and the volume number
// and count, texts in CP932 behind 16-bit lengths, integers little-endian.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace pelkan::backup {

struct BackupRecord {
    QString OfficeName;
    QString YearMonth;  // "2024/05"
    qint16 VolumeNo = 0;
    qint16 VolumeCount = 0;
};

inline constexpr int RecordLength = 128;
inline const QString RecordFileName = QStringLiteral("事業所名");
inline const QString OldRecordFileName = QStringLiteral("事業所名.dat");

// A record whose texts need more than its 128 bytes, or hold a character CP932 lacks: no
// retry can mend it.
class RecordTooLong : public std::runtime_error {
public:
    explicit RecordTooLong(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The 128 bytes of the record, zero-filled after the last field; throws RecordTooLong.
QByteArray encodeRecord(const BackupRecord& record);
// The record of the first bytes of a file; fewer than 128 bytes read as zeros follow. Throws
// std::runtime_error when a length runs past the record (a damaged file).
BackupRecord decodeRecord(const QByteArray& bytes);

// Writes the record at offset 0 of the file, creating it when missing; an existing file is not
// shortened. Throws RecordTooLong, or std::runtime_error when the file cannot be written.
void writeRecordFile(const QString& path, const BackupRecord& record);
// A missing or empty file gives the empty record; an unreadable or damaged one throws.
BackupRecord readRecordFile(const QString& path);

}  // namespace pelkan::backup
