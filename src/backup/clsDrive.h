#pragma once
// Questions about one drive: here a drive is the file system (mount) that holds a folder, and a
// drive letter stands for the root that the program's path mapping gives it.
#include "platform/shell/Files.h"

#include <QString>
#include <functional>

namespace pelkan::backup {

class clsDrive {
public:
    // Drive types as the system reports them.
    enum { DriveUnknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

    QString Drive() const { return root_; }
    // "c" and "c:\" give "C:\"; a folder path of this platform is kept as it is, with its
    // final separator.
    void setDrive(const QString& strNewDrive);

    bool Enabled() const;         // the root is that of a mounted file system
    bool MediaCondition() const;  // the root can be listed
    double FreeSpace() const;     // free bytes of the whole volume
    double AllSpace() const;
    int MediaType() const;
    qint32 SectorByte();
    qint32 ClusterSector();

    QString Volume();
    void setVolume(const QString&) {}  // labels are not set from the program on this platform
    QString FileSystem();
    qint32 MaxFileName();
    qint32 VolSerial();
    bool ACLs() const { return flags_ & 0x8; }
    bool Unicode() const { return flags_ & 0x4; }
    bool FileCompress() const { return flags_ & 0x10; }
    bool VolCompress() const { return flags_ & 0x8000; }
    bool CaseSensitive() const { return flags_ & 0x1; }
    bool CasePreserved() const { return flags_ & 0x2; }
    // No format dialog here: the system's failure result; lngType is swapped as on NT.
    qint32 ShowFormat(qint32& lnghWnd, qint32& lngDrive, qint32& lngType);

    // Tests stand in for the volume information of a root.
    using VolumeSource = std::function<shell::VolumeInfo(const QString& root)>;
    static void setVolumeSource(VolumeSource source);

private:
    QString nativeRoot() const;
    shell::VolumeInfo info() const;
    bool ReadVolumeInfo();
    void ReadDiskFreeSpace();

    QString root_;
    qint32 sectorsPerCluster_ = 0, bytesPerSector_ = 0;
    QString label_, fileSystem_;
    qint32 serial_ = 0, maxName_ = 0, flags_ = 0;
};

}  // namespace pelkan::backup
