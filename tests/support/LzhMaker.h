#pragma once
// LZH archives as old archivers wrote them (level-0 headers, stored -lh0- members), and their
// split into numbered volumes: libarchive reads LZH but cannot write it.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <archive_entry.h>

namespace lzh_test {

struct Entry {
    QByteArray name;
    QByteArray data;
    int type = AE_IFREG;
};

inline quint16 crc16(const QByteArray& data) {
    quint16 crc = 0;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// An LZH archive with level-0 headers and stored (-lh0-) members, as old archivers wrote.
inline QByteArray makeLzh(const QList<Entry>& entries) {
    QByteArray out;
    auto le32 = [](QByteArray& b, quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
    for (const Entry& e : entries) {
        QByteArray h;
        h.append("-lh0-");
        le32(h, quint32(e.data.size()));
        le32(h, quint32(e.data.size()));
        le32(h, 0x58A16000);  // DOS date and time
        h.append(char(0x20));  // attribute
        h.append(char(0));     // header level
        h.append(char(e.name.size()));
        h.append(e.name);
        const quint16 crc = crc16(e.data);
        h.append(char(crc & 0xFF));
        h.append(char(crc >> 8));
        quint8 sum = 0;
        for (char c : h) sum = quint8(sum + quint8(c));
        out.append(char(h.size()));
        out.append(char(sum));
        out.append(h);
        out.append(e.data);
    }
    out.append(char(0));
    return out;
}

// Splits an archive into the numbered volumes of an old backup.
inline QStringList writeVolumes(const QString& base, const QByteArray& bytes, int count) {
    QStringList paths;
    const qsizetype part = (bytes.size() + count - 1) / count;
    for (int i = 0; i < count; ++i) {
        const QString p = base + QStringLiteral(".%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.mid(i * part, part));
        paths << p;
    }
    return paths;
}

}  // namespace lzh_test
