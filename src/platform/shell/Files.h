#pragma once
// File and folder operations, special folders and drive (volume) information.
#include <QString>
#include <QStringList>

namespace pelkan::shell {

bool fileExists(const QString& path);    // a file (not a folder) is there
bool folderExists(const QString& path);  // a folder (not a file) is there

// Creates the folder and any missing folders above it; true when it exists afterwards.
bool makeFolder(const QString& path);

// Copies a file; an existing destination is replaced only when overwrite is true, and then in
// one step (the destination is never left half-written). False when the source is missing or
// the copy failed.
bool copyFile(const QString& source, const QString& destination, bool overwrite);
// Forces a file's bytes, or a folder's entries (names made, renamed or removed), onto the disk;
// false when that failed.
bool syncFile(const QString& path);
bool syncFolder(const QString& path);
// Makes a folder, and the folders above it, and leaves it readable by its owner only.
bool makePrivateFolder(const QString& path);
// Leaves a file readable and writable by its owner only.
bool makePrivateFile(const QString& path);

// True when the file was there and is gone.
bool deleteFile(const QString& path);

// Names (not paths) of the entries of a folder that match a wildcard pattern (* and ?),
// compared without regard to case as the program's Windows names expect; sorted by name.
QStringList listFiles(const QString& folder, const QString& pattern = QStringLiteral("*"),
                      bool includeFolders = false);

// The user's documents folder.
QString documentsFolder();
// The program's per-user data folder (<data home>/Pelkan, XDG_DATA_HOME), made when missing:
// lists and working files go here, never into the program folder.
QString userDataFolder();

// The volume (file system) that holds a path.
struct VolumeInfo {
    bool valid = false;     // the path lies on a known file system
    bool ready = false;     // mounted and readable
    bool readOnly = false;
    bool network = false;   // NFS, SMB/CIFS, sshfs and the like
    QString rootPath;       // mount point
    QString device;
    QString fileSystemType;
    QString volumeName;     // label
    QString shareName;      // the share ("//server/share", "server:/export") of a network volume, else empty
    qint64 bytesFree = 0;       // free bytes of the whole volume
    qint64 bytesAvailable = 0;  // free bytes this user may write
    qint64 bytesTotal = 0;
};
VolumeInfo volumeInfo(const QString& path);

}  // namespace pelkan::shell
