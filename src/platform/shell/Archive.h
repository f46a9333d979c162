#pragma once
// Extraction of the LZH archives of older backups, which were split into numbered volume files
// (KyuyoData.001, .002, ...), through libarchive. Only the LHA format is read, without any
// outer compression filter: a backup can never make the reader start an outside program or
// read a format the backups never had.
#include <QString>
#include <QStringList>

namespace pelkan::shell {

struct ExtractResult {
    enum Code {
        Ok = 0,
        NoVolumes = 1,           // the list of volumes is empty
        VolumeMissing = 2,       // a volume file is not there
        DestinationMissing = 3,  // the destination folder is not there
        ReadFailed = 4,          // not an archive, damaged, or a volume missing in the middle
        WriteFailed = 5,         // a file could not be written into the destination
        Empty = 6,               // the archive holds no file
        TooLarge = 7,            // a file longer than its header says, or more than the room given
    };
    int code = Ok;
    QString message;  // Japanese, for the user
    QStringList files;  // names written into the destination, in archive order
    bool ok() const { return code == Ok; }
};

// Reads the volumes, in the order given, as one archive (the bytes of the volumes joined) and
// writes every file of it directly into destFolder, without stored sub-folders; an existing
// file of the same name is replaced. Only regular files are written (no links or devices), and
// a stored name can never point outside destFolder. A file is replaced only when it was
// extracted whole. No file may grow past the size its header states, and all of them together
// must stay below maxBytes (the room the destination has).
ExtractResult extractArchive(const QStringList& volumes, const QString& destFolder, qint64 maxBytes);

}  // namespace pelkan::shell
