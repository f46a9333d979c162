#pragma once
// Questions about files and folders, in the names the screens use, on the shell layer's
// path rules (platform/shell: paths are built with shell::joinPath).
#include <QString>

namespace pelkan {

bool ExistFile(const QString& path);    // false for a folder
bool ExistFolder(const QString& path);  // false for a file
QString FileNameOf(const QString& path);  // last component, with its extension
QString BaseNameOf(const QString& path);  // last component without its last extension
// Full path of an existing folder; empty text when there is none.
QString FolderPathOf(const QString& path);
// The folder that contains the last component; empty text when the path has none.
QString ParentFolderOf(const QString& path);
// True when the source existed and was copied. An existing destination is replaced only
// with overwrite, and then as a whole: a failed copy leaves it as it was.
bool CopyFileIfExist(const QString& source, const QString& destination, bool overwrite);
QString MyDocumentsFolder();
// The program the desktop opens fileName of folder with; empty text when the file is
// missing or no program is registered.
QString FindExecutablePath(const QString& fileName, const QString& folder);
// The name of the file of `folder` that is `name` without regard to case ("" when none), so the
// upper-case copies of the closes are found on a case-sensitive file system too.
QString FileNameNoCase(const QString& folder, const QString& name);
// The name of the sub-folder a yearly close archives `year` into: a blank and the four digits.
QString YearFolderName(int year);
// Full path (no trailing separator) of the archive a yearly close left of `year` in `folder`:
// the sub-folder YearFolderName(year), else the first whose name is the year's digits with blanks
// around them; it holds pelkan.mdb, syokuin.mdb and kihon.mdb, each matched without regard to
// case. A name that only begins with the year or pads it ("2019x", "02019") is no year's.
// "" when there is none.
QString FindYearFolder(const QString& folder, int year);

// ---- What each installation (each program folder, with its own pelkan.ini and data) keeps
// apart from another installation of the same user.

// The installation's program folder: AppFolder once the configuration is read, else the folder
// of the running program.
QString InstallationFolder();
// A settings file of the installation's own ("backup.ini"), in the user's settings folder under
// the installation's name: a program folder the clerk cannot write keeps its settings too.
QString InstallationSettingsFile(const QString& name);
// Where earlier versions kept that file: in the program folder. Still read, never written.
QString FormerInstallationSettingsFile(const QString& name);
// The installation's own working files (lists, logs) under the user's data folder, one folder
// per program folder, readable by its owner only; made when missing.
QString InstallationDataFolder();
// The installation's own setting in file. Where the file has none, the value of the former file
// in the program folder is taken over; else the value an earlier version kept per user (under appName) is taken over once: moved into the file and out of the user's
// settings, so that no other installation of the user takes it too. When the file cannot be
// written, the user's value is given and stays the user's.
QString InstallationSetting(const QString& file, const QString& appName, const QString& section, const QString& key);

}  // namespace pelkan
