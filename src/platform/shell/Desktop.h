#pragma once
// The desktop's own mechanisms: which program opens a type of file (freedesktop MIME
// associations) and shortcuts as freedesktop .desktop files.
#include <QString>
#include <QStringList>

namespace pelkan::shell {

// The MIME type of a file (by content when it exists, else by name), such as "text/plain".
QString mimeTypeOf(const QString& filePath);

// The desktop entry id ("org.gnome.gedit.desktop") registered as default for a MIME type, or
// empty. Asks "xdg-mime query default" when it is installed, otherwise reads the mimeapps.list
// files and the mimeinfo.cache of the XDG folders as xdg-mime does; a type without an
// association of its own takes that of its nearest parent type (text/x-log -> text/plain).
QString defaultDesktopEntry(const QString& mimeType);
// The same lookup without asking xdg-mime (tests; desktops without xdg-utils).
QString defaultDesktopEntryFromFiles(const QString& mimeType);
// Full path of an installed desktop entry id in the XDG application folders, or empty.
QString desktopEntryPath(const QString& desktopId);

// The program (full path) that the desktop opens the file fileName of folder with; empty when
// the file is missing or no program is registered or installed for its type.
QString findExecutableFor(const QString& fileName, const QString& folder);
// Program and arguments that open filePath as the registered entry's Exec line asks; empty
// when there is none.
QStringList openCommandFor(const QString& filePath);

// Writes a .desktop shortcut at path (the folder must exist): an application entry when target
// is an executable program, else a link to the file. False when it could not be written.
bool writeDesktopShortcut(const QString& path, const QString& name, const QString& target,
                          const QString& comment, const QString& workingFolder);

}  // namespace pelkan::shell
