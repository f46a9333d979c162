#pragma once
// LZH archives as old archivers wrote them (level-0 headers, stored -lh0- members), and their
// split into numbered volumes: libarchive reads LZH but cannot write it. Beside them, archives
// that restore must refuse: another format, and an LZH inside a compression filter.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

namespace lzh_test {

struct Entry {
    QByteArray name;
    QByteArray data;  // as stored: the packed bytes of a member that is not -lh0-
    int type = AE_IFREG;
    QByteArray method = "-lh0-";
    qint64 originalSize = -1;  // the size the header states; the stored size when -1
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
        h.append(e.type == AE_IFDIR ? QByteArray("-lhd-") : e.method);
        le32(h, quint32(e.data.size()));
        le32(h, quint32(e.originalSize >= 0 ? e.originalSize : e.data.size()));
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

// The packed bytes of an -lh5- member that expands to blocks × 65535 × 256 bytes: each block
// holds one code only (a match of 256 bytes at distance 1), so that its trees are single
// symbols and every code takes no bit. A few bytes of archive become many megabytes.
inline QByteArray expandingLh5(int blocks) {
    QByteArray out;
    quint64 acc = 0;
    int pending = 0;
    auto put = [&](quint32 value, int bits) {
        acc = (acc << bits) | (value & ((1u << bits) - 1));
        pending += bits;
        while (pending >= 8) {
            out.append(char((acc >> (pending - 8)) & 0xFF));
            pending -= 8;
        }
    };
    for (int b = 0; b < blocks; ++b) {
        put(65535, 16);  // codes in the block
        put(0, 5);       // the code-length tree: one symbol,
        put(0, 5);       // 0
        put(0, 9);       // the literal and length tree: one symbol,
        put(509, 9);     // a match of 256 bytes
        put(0, 4);       // the position tree: one symbol,
        put(0, 4);       // distance 1
    }
    if (pending) put(0, 8 - pending);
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

// A pax archive made with libarchive itself (it reads LZH but cannot write it): a format the
// backups never had.
inline QByteArray makeTar(const QList<Entry>& entries) {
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

// A gzip stream of the bytes, as libarchive's own writer makes it.
inline QByteArray gzipped(const QByteArray& bytes) {
    QByteArray out(bytes.size() + 4096, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_raw(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    archive_entry* ae = archive_entry_new();
    archive_entry_set_filetype(ae, AE_IFREG);
    archive_entry_set_size(ae, bytes.size());
    archive_write_header(a, ae);
    archive_write_data(a, bytes.constData(), size_t(bytes.size()));
    archive_entry_free(ae);
    archive_write_close(a);
    archive_write_free(a);
    out.resize(qsizetype(used));
    return out;
}

// Sets the size an LZH header states for its first member (offset 11 of a level-0 header).
inline QByteArray withStatedSize(QByteArray lzh, quint32 size) {
    for (int i = 0; i < 4; ++i) lzh[11 + i] = char((size >> (8 * i)) & 0xFF);
    quint8 sum = 0;
    for (int i = 2; i < 2 + quint8(lzh[0]); ++i) sum = quint8(sum + quint8(lzh[i]));
    lzh[1] = char(sum);
    return lzh;
}

}  // namespace lzh_test
