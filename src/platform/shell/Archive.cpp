#include "platform/shell/Archive.h"

#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"
#include "platform/text/Cp932.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

namespace pelkan::shell {
namespace {

struct ArchiveDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};

ExtractResult failure(int code, const QString& message) {
    ExtractResult r;
    r.code = code;
    r.message = message;
    return r;
}

QString libarchiveError(archive* a) {
    const char* s = archive_error_string(a);
    return s ? QString::fromLocal8Bit(s) : QString();
}

// The stored name as libarchive converted it; a name it could not convert is tried as UTF-8
// and as Shift-JIS bytes.
QString entryName(archive_entry* e) {
    if (const char* u = archive_entry_pathname_utf8(e)) return QString::fromUtf8(u);
    const char* raw = archive_entry_pathname(e);
    if (!raw) return {};
    const QByteArray bytes(raw);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError()) return asUtf8;
    try {
        return text::decodeCp932(bytes);
    } catch (const text::Cp932Error&) {
        return {};
    }
}

// The last component of a stored name: files go straight into the destination folder.
QString flatName(const QString& stored) {
    QString n = stored;
    n.replace(u'\\', u'/');
    n = n.mid(n.lastIndexOf(u'/') + 1);
    if (n == u"." || n == u"..") return {};
    return n;
}

}  // namespace

ExtractResult extractArchive(const QStringList& volumes, const QString& destFolder, qint64 maxBytes) {
    if (volumes.isEmpty()) return failure(ExtractResult::NoVolumes, QStringLiteral("書庫ファイルが指定されていません。"));
    const QString dest = nativeSeparators(destFolder);
    if (!folderExists(dest))
        return failure(ExtractResult::DestinationMissing, QStringLiteral("解凍先のフォルダ「%1」がありません。").arg(destFolder));

    std::vector<QByteArray> names;
    for (const QString& v : volumes) {
        if (!fileExists(v)) return failure(ExtractResult::VolumeMissing, QStringLiteral("書庫ファイル「%1」がありません。").arg(v));
        names.push_back(QFile::encodeName(nativeSeparators(v)));
    }
    std::vector<const char*> argv;
    for (const QByteArray& n : names) argv.push_back(n.constData());
    argv.push_back(nullptr);

    std::unique_ptr<archive, ArchiveDeleter> a(archive_read_new());
    // No filter is enabled: an archive wrapped in gzip, xz or the like is no archive here.
    archive_read_support_format_lha(a.get());
    // Names in LZH headers are Shift-JIS, written on Japanese Windows.
    archive_read_set_format_option(a.get(), "lha", "hdrcharset", "CP932");
    // The volumes are read one after the other as one stream: the join needs no copy.
    if (archive_read_open_filenames(a.get(), argv.data(), 64 * 1024) != ARCHIVE_OK)
        return failure(ExtractResult::ReadFailed, QStringLiteral("書庫を開けません。") + libarchiveError(a.get()));

    ExtractResult result;
    qint64 total = 0;  // bytes written, all files
    for (;;) {
        archive_entry* entry = nullptr;
        const int rc = archive_read_next_header(a.get(), &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc < ARCHIVE_WARN)
            return failure(ExtractResult::ReadFailed, QStringLiteral("書庫を読めません。") + libarchiveError(a.get()));
        if (archive_entry_filetype(entry) != AE_IFREG) continue;  // folders, links, devices
        const QString name = flatName(entryName(entry));
        if (name.isEmpty())
            return failure(ExtractResult::ReadFailed, QStringLiteral("書庫の中のファイル名を読めません。"));

        const qint64 stated = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        auto pastBound = [&] {
            return failure(ExtractResult::TooLarge,
                           QStringLiteral("「%1」は大きすぎるため解凍できません（%2 バイトの見出しで、解凍できるのは合わせて %3 バイトまでです）。")
                               .arg(name)
                               .arg(stated)
                               .arg(maxBytes));
        };
        auto pastHeader = [&] {
            return failure(ExtractResult::TooLarge,
                           QStringLiteral("「%1」は見出しにある大きさ（%2 バイト）を超えているため解凍できません。書庫が壊れています。")
                               .arg(name)
                               .arg(stated));
        };
        if (stated < 0)
            return failure(ExtractResult::TooLarge, QStringLiteral("「%1」の見出しに大きさがないため解凍できません。").arg(name));
        if (total + stated >= maxBytes) return pastBound();

        QSaveFile out(joinPath(dest, name));
        // Whatever fails, the half-written file is dropped and an older one stays as it was.
        auto cannotWrite = [&] {
            out.cancelWriting();
            return failure(ExtractResult::WriteFailed, QStringLiteral("ファイル「%1」を書き込めません。").arg(name));
        };
        if (!out.open(QIODevice::WriteOnly)) return cannotWrite();
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);  // payroll data
        for (;;) {
            const void* buf = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            const int d = archive_read_data_block(a.get(), &buf, &size, &offset);
            if (d == ARCHIVE_EOF) break;
            // A warning here is a check-sum error of the member (LZH reports its CRC so):
            // the file is damaged and must not replace anything.
            if (d != ARCHIVE_OK) {
                out.cancelWriting();
                if (d == ARCHIVE_WARN)
                    return failure(ExtractResult::ReadFailed,
                                   QStringLiteral("「%1」のチェックサムが合わないため解凍できません。書庫が壊れています。（%2）")
                                       .arg(name, libarchiveError(a.get())));
                return failure(ExtractResult::ReadFailed,
                               QStringLiteral("「%1」を解凍できません。").arg(name) + libarchiveError(a.get()));
            }
            if (offset < 0 || qint64(offset) + qint64(size) > stated) {
                out.cancelWriting();
                return pastHeader();
            }
            // Sparse entries give their blocks at offsets; fill the holes.
            if (offset > out.pos() && !out.seek(offset)) return cannotWrite();
            if (out.write(static_cast<const char*>(buf), qint64(size)) != qint64(size)) return cannotWrite();
        }
        if (out.size() < stated && !out.resize(stated))  // a sparse file's final hole
            return cannotWrite();
        if (!out.commit()) return cannotWrite();
        total += stated;
        result.files << name;
    }
    if (result.files.isEmpty()) return failure(ExtractResult::Empty, QStringLiteral("書庫にファイルがありません。"));
    return result;
}

}  // namespace pelkan::shell
