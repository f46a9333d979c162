#include "backup/BackupRecord.h"

#include "platform/shell/Files.h"
#include "platform/text/Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::backup {

namespace {

void putShort(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

qint16 getShort(const QByteArray& bytes, int at)
{
    return qint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

QByteArray encoded(const QString& text)
{
    try {
        return text::encodeCp932(text);
    } catch (const text::Cp932Error& e) {
        throw RecordTooLong(QStringLiteral("事業所名に控えの記録に書けない文字があります。\r\n") + e.message());
    }
}

[[noreturn]] void damaged(const QString& path)
{
    throw std::runtime_error(QStringLiteral("控えの記録ファイル %1 が壊れています。").arg(path).toStdString());
}

}  // namespace

QByteArray encodeRecord(const BackupRecord& record)
{
    const QByteArray name = encoded(record.OfficeName);
    const QByteArray month = encoded(record.YearMonth);
    if (8 + name.size() + month.size() > RecordLength)
        throw RecordTooLong(QStringLiteral("事業所名が長すぎるため控えの記録ファイルに書けません。\r\n"
                                           "事業所名を%1バイト以内にしてください。")
                                .arg(RecordLength - 8 - month.size()));
    QByteArray out;
    putShort(out, int(name.size()));
    out.append(name);
    putShort(out, int(month.size()));
    out.append(month);
    putShort(out, record.VolumeNo);
    putShort(out, record.VolumeCount);
    out.append(QByteArray(RecordLength - out.size(), '\0'));
    return out;
}

BackupRecord decodeRecord(const QByteArray& bytes)
{
    QByteArray r = bytes.left(RecordLength);
    r.append(QByteArray(RecordLength - r.size(), '\0'));
    BackupRecord rec;
    const int l = getShort(r, 0);
    if (l < 0 || 2 + l + 6 > RecordLength)
        throw std::runtime_error("name length");
    const int m = getShort(r, 2 + l);
    if (m < 0 || 8 + l + m > RecordLength)
        throw std::runtime_error("month length");
    rec.OfficeName = text::decodeCp932(r.mid(2, l));
    rec.YearMonth = text::decodeCp932(r.mid(4 + l, m));
    rec.VolumeNo = getShort(r, 4 + l + m);
    rec.VolumeCount = getShort(r, 6 + l + m);
    return rec;
}

void writeRecordFile(const QString& path, const BackupRecord& record)
{
    const QByteArray bytes = encodeRecord(record);
    // Written over in place, never through a link put at its name.
    try {
        shell::checkOwnFile(path);
    } catch (const shell::FileError& e) {
        throw std::runtime_error(QStringLiteral("控えの記録ファイル %1 を書けません。\r\n%2").arg(path, e.text()).toStdString());
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, shell::kClerkFileMode);
    QFile f;
    // The backup's clerks read it, nobody else, whatever the umask.
    if (fd < 0 || !f.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle) || ::fchmod(fd, shell::kClerkFileMode) != 0 ||
        !f.seek(0) || f.write(bytes) != bytes.size() || !f.flush()) {
        const QString why = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString();
        if (fd >= 0 && !f.isOpen())
            ::close(fd);
        throw std::runtime_error(QStringLiteral("控えの記録ファイル %1 を書けません。\r\n%2").arg(path, why).toStdString());
    }
}

BackupRecord readRecordFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    QByteArray bytes;
    try {
        bytes = shell::readOwnFile(path, RecordLength);
    } catch (const shell::FileError& e) {
        throw std::runtime_error(QStringLiteral("控えの記録ファイル %1 を読めません。\r\n%2").arg(path, e.text()).toStdString());
    }
    if (bytes.isEmpty())
        return {};
    try {
        return decodeRecord(bytes);
    } catch (const std::exception&) {
        damaged(path);
    }
}

}  // namespace pelkan::backup
