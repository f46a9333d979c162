#include "backup/clsDrive.h"

#include "platform/shell/Paths.h"

#include <QDir>
#include <QRegularExpression>
#include <sys/statvfs.h>

namespace pelkan::backup {

namespace {

clsDrive::VolumeSource& source()
{
    static clsDrive::VolumeSource s;
    return s;
}

bool isLetterRoot(const QString& root)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z]:\\\\$"));
    return re.match(root).hasMatch();
}

// File-system capability bits as Windows names them, by the kind of file system.
qint32 flagsOf(const QString& type)
{
    const QString t = type.toLower();
    if (t == QLatin1String("vfat") || t == QLatin1String("exfat") || t == QLatin1String("msdos"))
        return 0x2 | 0x4;
    if (t == QLatin1String("ntfs") || t == QLatin1String("ntfs3"))
        return 0x2 | 0x4 | 0x8 | 0x10;
    if (t == QLatin1String("iso9660") || t == QLatin1String("udf"))
        return 0x4;
    return 0x1 | 0x2 | 0x4 | 0x8;
}

}  // namespace

void clsDrive::setVolumeSource(VolumeSource s) { source() = std::move(s); }

void clsDrive::setDrive(const QString& strNewDrive)
{
    if (strNewDrive.startsWith(QLatin1Char('/'))) {
        root_ = strNewDrive.endsWith(QLatin1Char('/')) ? strNewDrive : strNewDrive + QLatin1Char('/');
        return;
    }
    root_ = (strNewDrive.endsWith(QStringLiteral(":\\")) ? strNewDrive : strNewDrive + QStringLiteral(":\\")).toUpper();
}

QString clsDrive::nativeRoot() const
{
    if (root_.startsWith(QLatin1Char('/')))
        return root_;
    return isLetterRoot(root_) ? shell::mapDrivePath(root_) : QString();
}

shell::VolumeInfo clsDrive::info() const
{
    const QString root = nativeRoot();
    if (root.isEmpty())
        return {};
    return source() ? source()(root) : shell::volumeInfo(root);
}

bool clsDrive::Enabled() const { return info().valid; }

bool clsDrive::MediaCondition() const
{
    const shell::VolumeInfo v = info();
    if (!v.valid || !v.ready)
        return false;
    QDir dir(nativeRoot());
    return dir.exists() && dir.isReadable();
}

double clsDrive::FreeSpace() const { return double(info().bytesFree); }
double clsDrive::AllSpace() const { return double(info().bytesTotal); }

int clsDrive::MediaType() const
{
    const shell::VolumeInfo v = info();
    if (!v.valid)
        return NoRootDir;
    const QString t = v.fileSystemType.toLower();
    if (v.network)
        return Remote;
    if (t == QLatin1String("iso9660") || t == QLatin1String("udf"))
        return CdRom;
    if (t == QLatin1String("tmpfs") || t == QLatin1String("ramfs"))
        return RamDisk;
    if (v.device.contains(QLatin1String("/dev/sd")) && (t == QLatin1String("vfat") || t == QLatin1String("exfat")))
        return Removable;
    return Fixed;
}

void clsDrive::ReadDiskFreeSpace()
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(nativeRoot()).constData(), &st) != 0)
        return;
    bytesPerSector_ = 512;
    sectorsPerCluster_ = qint32(std::max<unsigned long>(1, st.f_frsize / 512));
}

qint32 clsDrive::SectorByte()
{
    ReadDiskFreeSpace();
    return bytesPerSector_;
}

qint32 clsDrive::ClusterSector()
{
    ReadDiskFreeSpace();
    return sectorsPerCluster_;
}

bool clsDrive::ReadVolumeInfo()
{
    const shell::VolumeInfo v = info();
    struct statvfs st {};
    if (!v.valid || ::statvfs(QFile::encodeName(nativeRoot()).constData(), &st) != 0)
        return false;  // the values of the last good read stay
    label_ = v.volumeName;
    fileSystem_ = v.fileSystemType;
    serial_ = qint32(quint32(st.f_fsid));
    maxName_ = qint32(st.f_namemax);
    flags_ = flagsOf(v.fileSystemType);
    return true;
}

QString clsDrive::Volume()
{
    ReadVolumeInfo();
    return label_;
}

QString clsDrive::FileSystem()
{
    ReadVolumeInfo();
    return fileSystem_;
}

qint32 clsDrive::MaxFileName()
{
    ReadVolumeInfo();
    return maxName_;
}

qint32 clsDrive::VolSerial()
{
    ReadVolumeInfo();
    return serial_;
}

qint32 clsDrive::ShowFormat(qint32&, qint32&, qint32& lngType)
{
    if (lngType == 0)
        lngType = 1;
    else if (lngType == 1)
        lngType = 0;
    return -1;
}

}  // namespace pelkan::backup
