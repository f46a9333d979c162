#pragma once
// File and folder operations, special folders and drive (volume) information.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace pelkan::shell {

bool fileExists(const QString& path);    // a file (not a folder) is there
bool folderExists(const QString& path);  // a folder (not a file) is there

// Creates the folder and any missing folders above it; true when it exists afterwards. The
// folders it makes are its clerks' (owner and group, 0770, nobody else), with the group and the
// setgid bit of a shared parent kept, so that every clerk of the group works in them.
bool makeFolder(const QString& path);

// The files the program makes are read and written by the clerks of their folder (the owner and
// the folder's group) and by nobody else, whatever the umask.
inline constexpr unsigned kClerkFileMode = 0660;
// The process's own part: new files and folders get no rights for other users of the machine
// (umask 007, which keeps the group's), and a crash leaves no core dump of the pay it held.
void restrictProcessFiles();

// Copies a file; an existing destination is replaced only when overwrite is true, and then in
// one step (the destination is never left half-written). The copy is on the disk when this
// returns true. False when the source is missing or the copy failed.
bool copyFile(const QString& source, const QString& destination, bool overwrite);
// Forces a file's bytes, or a folder's entries (names made, renamed or removed), onto the disk;
// false when that failed.
bool syncFile(const QString& path);
bool syncFolder(const QString& path);

// ---- Checked writes, for copies that must be whole: every write, sync and rename is seen to
// succeed, and a failure throws FileError, whose text names the file, its folder and the reason.

class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

// Tests make one write, sync or rename of the checked operations fail: the hook is asked before
// each, and a non-zero errno it gives is that step's failure.
// MakeFolder is asked before each folder the program makes and for the work folder's places,
// Enter for each folder a path goes through.
enum class FileStep { Write, Sync, Rename, MakeFolder, Enter };
using FileFaultHook = std::function<int(FileStep step, const QString& path)>;
FileFaultHook& fileFaultHook();

// The failure of a write of path with that errno, told as the checked writes tell it.
FileError writeFailure(const QString& path, int error);

// Writes bytes as the whole file at path (a file there is replaced) and forces them onto the disk;
// on failure nothing is left at path.
void writeFileSynced(const QString& path, QByteArrayView bytes);
// Copies at most limit bytes (no limit when negative) from source to destination (replaced);
// the bytes copied, or -1 with nothing left when the source is longer than the limit. With
// sync the copy is on the disk when this returns. On failure nothing is left at destination.
qint64 copyFileChecked(const QString& source, const QString& destination, qint64 limit, bool sync);
// Copies exactly the first length bytes of source to destination (replaced) and forces them onto
// the disk; a source shorter than that is a failure. On failure nothing is left at destination.
void copyFileHeadSynced(const QString& source, const QString& destination, qint64 length);
// Renames in one step (a file at to is replaced).
void renameFile(const QString& from, const QString& to);
void syncFileChecked(const QString& path);
void syncFolderChecked(const QString& path);
// True when both files are there and hold the same bytes (read a block at a time).
bool sameContents(const QString& a, const QString& b);
// Makes a folder, and the folders above it, and leaves it readable by its owner only.
bool makePrivateFolder(const QString& path);
// Writes bytes as the whole file at path in one step (an old file there stays as it was until
// the new one is whole on the disk), in the clerks' mode; throws FileError naming the file.
void replaceFileSynced(const QString& path, QByteArrayView bytes);
// Leaves a file readable and writable by its owner only.
bool makePrivateFile(const QString& path);
// Leaves a file of this user in the clerks' mode.
bool makeClerksFile(const QString& path);

// A program file's place (a database, a copy, a note, a record) holds what another clerk or a
// received folder may have put there: only a plain file, never a link followed out of the folder.
// The refusal that names the thing at path, empty when path holds a plain file or nothing.
QString foreignFileText(const QString& path);
// Throws FileError with that refusal when path holds something else than a plain file.
void checkOwnFile(const QString& path);
// The bytes of the plain file at path, at most limit of them, read without following a link;
// throws FileError naming the file when it is something else or cannot be read.
QByteArray readOwnFile(const QString& path, qint64 limit);

// True when the file was there and is gone.
bool deleteFile(const QString& path);

// Names (not paths) of the entries of a folder that match a wildcard pattern (* and ?),
// compared without regard to case as the program's Windows names expect; sorted by name.
QStringList listFiles(const QString& folder, const QString& pattern = QStringLiteral("*"),
                      bool includeFolders = false);

// The names of a user and of a group of the machine, the number where it has no name.
QString userName(unsigned uid);
QString groupName(unsigned gid);
// Why this user may not go into a folder of a path that is there (a folder of another group's
// clerks): the folder, its owner and group, and what to ask for; empty when nothing stops it.
QString accessRefusal(const QString& path);

// The user's documents folder where the desk has one, else the home folder.
QString documentsFolder();
// The program's per-user data folder (<data home>/Pelkan, XDG_DATA_HOME), made when missing:
// lists and working files go here, never into the program folder. It is the clerk's alone (0700).
QString userDataFolder();
// A folder of the user's own (0700) for working copies: the user's data folder where it can be
// made and written, else one in the system's temporary folder (a home that takes no writes).
// Empty when neither can be had.
QString userWorkFolder();
// The places userWorkFolder tries, for a message that says what it needs.
QStringList userWorkFolderPlaces();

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
