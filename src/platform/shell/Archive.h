#pragma once
// Extraction of archives through libarchive: the LZH archives of older backups, which were
// split into numbered volume files (KyuyoData.001, .002, ...).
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
// extracted whole.
ExtractResult extractArchive(const QStringList& volumes, const QString& destFolder);

}  // namespace pelkan::shell
