// Feeds arbitrary bytes to restore's reading of an old backup's archive: it may refuse one, but
// never crash, write outside its folder, write a file other than a plain one, or write more than
// the room it was given.
#include "platform/shell/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    constexpr qint64 kRoom = 4 << 20;
    QTemporaryDir work;
    if (!work.isValid()) return 0;
    const QString volume = work.filePath(QStringLiteral("KyuyoData.001"));
    const QString out = work.filePath(QStringLiteral("out"));
    {
        QFile f(volume);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir().mkdir(out);
    const pelkan::shell::ExtractResult r = pelkan::shell::extractArchive({volume}, out, kRoom);
    // Only the volume and the destination folder stand beside each other.
    if (QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size() != 2)
        std::abort();
    qint64 total = 0;
    for (const QFileInfo& fi : QDir(out).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!fi.isFile() || fi.isSymLink()) std::abort();
        total += fi.size();
    }
    if (total >= kRoom) std::abort();
    if (r.ok() && r.files.isEmpty()) std::abort();
    return 0;
}
