#include "backup/Volumes.h"

#include "platform/shell/Archive.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace pelkan::backup {

namespace {
constexpr qint64 kBlock = 64512;
}

QString volumePath(const QString& volumeBase, int n)
{
    const QString prefix = volumeBase.endsWith(QLatin1Char('.')) ? volumeBase : volumeBase + QLatin1Char('.');
    return prefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

bool JoinVolumes(const QString& outputPath, const QString& volumeBase, int count)
{
    const QString out = shell::nativeSeparators(outputPath);
    if (QFile::exists(out) && !QFile::remove(out))
        return false;
    QFile output(out);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    qint64 block = kBlock;  // once cut to a volume's rest it stays so
    for (int i = 1; i <= count; ++i) {
        QFile volume(shell::nativeSeparators(volumePath(volumeBase, i)));
        if (!volume.exists())
            break;
        if (!volume.open(QIODevice::ReadOnly))
            return false;
        const qint64 length = volume.size();
        qint64 copied = 0;
        while (copied != length) {
            block = std::min(block, length - copied);
            const QByteArray bytes = volume.read(block);
            if (bytes.size() != block || output.write(bytes) != block)
                return false;
            copied += block;
        }
    }
    return output.flush();
}

long ExtractLzh(const QString& archivePath, const QString& destFolder, qint64 maxBytes, QString* why)
{
    // As the backup asks for more room than its copies take, the extracted files must leave some.
    const QString dest = shell::nativeSeparators(destFolder);
    const qint64 room = shell::volumeInfo(dest).bytesAvailable;
    const shell::ExtractResult r =
        shell::extractArchive({shell::nativeSeparators(archivePath)}, dest, maxBytes < 0 ? room : std::min(maxBytes, room));
    if (why)
        *why = r.message;
    return r.ok() ? 0 : (r.code == 0 ? -1 : r.code);
}

int CountFiles(const QString& base)
{
    const QFileInfo info(shell::nativeSeparators(base));
    return int(shell::listFiles(info.absolutePath(), info.fileName() + QStringLiteral(".*")).size());
}

}  // namespace pelkan::backup
