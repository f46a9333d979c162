#pragma once
// The start-up codes: the installation's master code in the line [MASTERCODE] of pelkan.ini and
// the codes of its [PASSn] lines ("[PASS1] = level,hash") are kept only as salted, slow hashes
// (PBKDF2-HMAC-SHA256), so that no code stands in the program or in clear text in any file.
// Text form: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
#include <QByteArray>
#include <QList>
#include <QString>

#include "app/IniFile.h"

namespace pelkan::app {

constexpr int MasterCodeIterations = 200000;

// The stored form of a whole-number code with a fresh random salt (or the given one).
QString HashMasterCode(qint64 code, const QByteArray& salt = {}, int iterations = MasterCodeIterations);
// True when the stored form is well formed and was made from this code. A malformed or empty
// form matches nothing.
bool MatchesMasterCode(const QString& stored, qint64 code);
bool IsMasterCodeForm(const QString& stored);

// Sets, replaces or (with an empty hash) removes the [MASTERCODE] line of a pelkan.ini, keeping
// every other line, code page 932 and CR LF. Throws text::TextFileError when the file cannot
// be read or written.
void WriteMasterCodeLine(const QString& iniPath, const QString& hash);
// The same for the code line [PASSn] (n from 1): "level,hash"; an empty hash removes it.
void WritePassCodeLine(const QString& iniPath, int n, qint16 level, const QString& hash);

// Replaces the plain code of every usable code slot of s by its hash, in the file (whose lines,
// as read, are given with the line of each slot) and in hashes. Nothing is changed when the
// file cannot be written.
void HashPlainCodeLines(const QString& iniPath, const QList<QByteArray>& lines, const QList<int>& slotLines,
                        const SharedSettings& s, PassCodeHashes& hashes);

// Leaves the file readable and writable by its owner only; false when that failed.
bool MakeOwnerOnly(const QString& path);

// True when the pelkan.ini holds a master code or a usable code line, so that some code opens
// the program.
bool HasStartCode(const QString& iniPath);

// The installation tool: "pelkan-mastercode <pelkan.ini>" asks for the master code twice on the
// terminal; "--pass N --level L" sets the code of the line [PASSN] with level L instead;
// "--clear" (with "--pass N": that line) removes it; "--if-unset" asks only when no code opens
// the program yet, and without a terminal prints what to run instead (exit code 3). Returns the
// exit code.
int MasterCodeToolMain(int argc, char** argv);

}  // namespace pelkan::app
