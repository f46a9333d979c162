#pragma once
// The archive volumes of older backups: KyuyoData.001, .002 ... joined byte for byte into
// KyuyoData.Lzh, which is then extracted flat into a folder.
#include <QString>

namespace pelkan::backup {

// Joins base.001, base.002 ... (base used as it is when it ends with ".") into output,
// replacing it; stops at the first missing number, or after count volumes. False when a file
// could not be read or written.
bool JoinVolumes(const QString& outputPath, const QString& volumeBase, int count = 999);

// Extracts every file of the archive directly into destFolder (no stored sub-folders; a stored
// name never reaches outside it). 0 on success, otherwise a failure number. The files together
// stay below maxBytes, and below the room of the folder where that is less. On failure, why
// (when given) receives the reason for the user: a member longer than its header says, past the
// bound, a bad check sum, and the like.
long ExtractLzh(const QString& archivePath, const QString& destFolder, qint64 maxBytes = -1, QString* why = nullptr);

// The number of files named base + ".*" (base may include its folder).
int CountFiles(const QString& base);

// The volume file of number n: base.001 ...
QString volumePath(const QString& volumeBase, int n);

}  // namespace pelkan::backup
