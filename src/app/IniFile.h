#pragma once
// The configuration file pelkan.ini beside the program: the data folders and the start-up
// codes with their access levels. Code page 932, CR LF line ends.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "common/SharedSettings.h"

namespace pelkan::app {

// What reading pelkan.ini found wrong with it; all empty when it was read whole, or missing.
struct IniFileReading {
    // The data-folder lines ("[PELKAN]", "[SYOKUIN]", "[KIHON]") the file lacks or leaves without
    // a folder.
    QStringList missing;
    // Why a file that is there could not be read (nothing of it was taken).
    QString unreadable;
    // The file is in UTF-8, not code page 932: its lines were not taken, nor the file rewritten.
    bool utf8 = false;
    // Lines the file has but that cannot be taken as written, each said by its number (see
    // IniLineFaults).
    QStringList faults;
    bool fine() const { return missing.isEmpty() && unreadable.isEmpty() && !utf8 && faults.isEmpty(); }
};

// Sets AppFolder from the program folder, then reads its pelkan.ini into the shared settings;
// a missing file is replaced by the default file and leaves folders and codes untouched. A code
// line that still holds its code in the clear gets the code's salted hash in its place, and the
// file is left readable by its owner only. Only writing the default file can throw.
IniFileReading ReadIniFile(const QString& programFolder);

// The bytes are text in UTF-8 (a byte-order mark, or characters beyond ASCII that read as UTF-8),
// as an editor saves it, rather than code page 932.
bool LooksLikeUtf8(const QByteArray& bytes);
// Writes the default pelkan.ini into AppFolder (over any existing one). Throws on failure.
void WriteDefaultIni();

// The codes of the code slots that pelkan.ini keeps as salted hashes, by slot (empty where the
// line holds a plain code), beside the code tables of the shared settings.
using PassCodeHashes = std::array<QString, PassSlotCount>;
// The run's, filled with the shared settings by ReadIniFile.
PassCodeHashes& RunPassCodeHashes();

// The reading itself, line by line (each line without its end), into s and hashes; slotLines,
// when given, gets for each code slot filled the index of its line.
void ParseIniLines(const QList<QByteArray>& lines, SharedSettings& s, PassCodeHashes& hashes,
                   QList<int>* slotLines = nullptr);
// The same into the run's hashes.
void ParseIniLines(const QList<QByteArray>& lines, SharedSettings& s);
// What keeps lines from being taken as written, one text a line, naming it by its number (a
// code is never shown): bytes that are no code page 932 text, a code line whose code is not
// plain ASCII digits (full-width digits, letters: it would open with another code), a folder or
// master code key written twice.
QStringList IniLineFaults(const QList<QByteArray>& lines);
// A code as a code line may give it in the clear: ASCII digits, a minus sign before them, blanks
// anywhere; or nothing, which is the code 0.
bool IsPlainCodeText(QStringView text);

// The lines of the default file.
QStringList DefaultIniLines();

// A number read as the configuration file reads one: blanks ignored, reading stops at the
// first character that cannot continue a decimal number, no digits give 0.
double ValOf(QStringView text);

// Reads the lines of a pelkan.ini, each without its line end.
QList<QByteArray> ReadIniLines(const QString& path, bool* ok = nullptr);

// The key line that carries the installation's master code hash (see MasterCode.h).
inline QString MasterCodeKey() { return QStringLiteral("[MASTERCODE]"); }

}  // namespace pelkan::app
