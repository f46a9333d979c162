#pragma once
// Paths of the program on this platform. The program was written for drive letters and "\";
// here every path is built with joinPath (the platform's "/"), and a fixed path that names a
// drive (X:\A\B\) goes through mapDrivePath.
#include <QString>

namespace pelkan::shell {

// folder + name with one platform separator between them; "\" in either counts as a separator.
// An empty folder gives the name alone.
QString joinPath(const QString& folder, const QString& name);

// "\" becomes the platform separator; nothing else changes.
QString nativeSeparators(const QString& path);

// X:\A\B\ -> <root of X>/A/B/. The drive letter of the program folder (programDriveLetter())
// is the root of the file system that holds the program folder; every other letter is "/".
// A path without a drive letter only gets its separators converted.
QString mapDrivePath(const QString& path);
// Roots every drive letter at folder (tests); an empty folder restores the real roots.
void setDriveRoot(const QString& folder);
QString driveRoot(QChar driveLetter);
// The letter that stands for the program's own drive in fixed paths and default settings.
QChar programDriveLetter();
// The folder of the running program, without a final separator.
QString programFolder();

// Name parts, as the Windows file-system object gives them (a final separator is ignored):
// /a/b/c.txt -> folder /a/b, file name c.txt, base name c, extension txt (without the point).
QString folderOf(const QString& path);
QString fileNameOf(const QString& path);
QString baseNameOf(const QString& path);
QString extensionOf(const QString& path);
// The path with its extension replaced by ext (given with or without its point); an empty
// ext removes the extension.
QString changeExtension(const QString& path, const QString& ext);

}  // namespace pelkan::shell
