#pragma once
// The installation's master code: kept only as a salted, slow hash (PBKDF2-HMAC-SHA256) in
// the line [MASTERCODE] of pelkan.ini, so that the code stands neither in the program nor in
// clear text in any file. Text form: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
#include <QByteArray>
#include <QString>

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

// True when the pelkan.ini holds a master code or a usable code line, so that some code opens
// the program.
bool HasStartCode(const QString& iniPath);

// The installation tool: "pelkan-mastercode <pelkan.ini>" asks for the code twice on the
// terminal; "--clear" removes it; "--if-unset" asks only when no code opens the program yet,
// and without a terminal prints what to run instead (exit code 3). Returns the exit code.
int MasterCodeToolMain(int argc, char** argv);

}  // namespace pelkan::app
