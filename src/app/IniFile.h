#pragma once
// The configuration file pelkan.ini beside the program: the data folders and the start-up
// codes with their access levels. Code page 932, CR LF line ends.
#include <QByteArray>
#include <QList>
#include <QString>

#include "common/SharedSettings.h"

namespace pelkan::app {

// Sets AppFolder from the program folder, then reads its pelkan.ini into the shared settings;
// a missing file is replaced by the default file and leaves folders and codes untouched.
// Only writing the default file can throw.
void ReadIniFile(const QString& programFolder);
// Writes the default pelkan.ini into AppFolder (over any existing one). Throws on failure.
void WriteDefaultIni();

// The reading itself, line by line (each line without its end), into s.
void ParseIniLines(const QList<QByteArray>& lines, SharedSettings& s);
// The lines of the default file.
QStringList DefaultIniLines();

// A number read as the configuration file reads one: blanks ignored, reading stops at the
// first character that cannot continue a decimal number, no digits give 0.
double ValOf(QStringView text);

// The key line that carries the installation's master code hash (see MasterCode.h).
inline QString MasterCodeKey() { return QStringLiteral("[MASTERCODE]"); }

}  // namespace pelkan::app
