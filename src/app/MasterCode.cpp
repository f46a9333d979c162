/*
 * Turns numeric start codes into salted PBKDF2 hashes, checks entered codes against them and
 * stores them in pelkan.ini. A stored value is one text, scheme$iterations$salt$hash, which
 * HashMasterCode builds and parse takes apart for both the form check and the match. Changes to a
 * single key go through writeKeyLine, while HashPlainCodeLines rewrites the lines that still hold
 * plain codes; both end in writeIniBytes, which replaces the whole file. MasterCodeToolMain is the
 * command-line front end: it checks its arguments, asks twice for a code and then calls the same
 * writers.
 */
#include "app/MasterCode.h"

#include "app/IniFile.h"
#include "app/Password.h"
#include "platform/shell/Files.h"
#include "platform/text/Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

#include <cstdio>
#include <optional>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace pelkan::app {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Must stay a multiple of 4, because HashMasterCode fills the salt as 32-bit words.
constexpr int kSaltBytes = 16;

// PBKDF2 with HMAC-SHA256, one block (32 bytes).
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // The salt is followed by the block number 1 as four big-endian bytes. The explicit length is
    // needed since the literal starts with a zero byte.
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    // The first round is already in u and t, so the loop starts at 1; an iteration count of 1
    // returns that round unchanged. reset() keeps the key and drops only the data.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt, hash;
};

// Gives nothing unless all four parts are usable, so callers can rely on a non-empty salt and a
// 32-byte hash.
std::optional<Parsed> parse(const QString& stored) {
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts[0].compare(kScheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    bool ok = false;
    Parsed p;
    p.iterations = parts[1].toInt(&ok);
    p.salt = QByteArray::fromHex(parts[2].toLatin1());
    p.hash = QByteArray::fromHex(parts[3].toLatin1());
    // fromHex skips characters that are not hex digits, so a damaged hash shows up here as a wrong
    // length. The upper limit on iterations bounds the time one comparison can take, as the count
    // comes from the file.
    if (!ok || p.iterations < 1 || p.iterations > 10'000'000 || p.salt.isEmpty() || p.hash.size() != 32)
        return std::nullopt;
    return p;
}

// The hash covers the number's decimal text, not what was typed: a slot code written as 0012 is
// read as 12 and hashed as "12". Changing this text would invalidate every stored hash.
QByteArray codeText(qint64 code) { return QByteArray::number(code); }

// Constant-time comparison: the answer does not depend on where the first difference lies.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Only the line's key is upper-cased, so key must be passed in upper case. The whole key is
// compared: [PASS1] does not match a [PASS10] line.
bool isKeyLine(const QString& line, const QString& key) {
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 && !line.trimmed().startsWith(u'\'') && line.left(eq).trimmed().toUpper() == key;
}

// Writes the lines with CR LF ends, in one step and readable by the owner only.
void writeIniBytes(const QString& iniPath, const QByteArray& out) {
    // Nothing touches the existing file until commit() succeeds; leaving earlier discards the
    // temporary file. The permissions are set before the first byte is written, so the codes are
    // never in a file with wider access.
    QSaveFile w(iniPath);
    if (!w.open(QIODevice::WriteOnly) || !w.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || w.write(out) != out.size() || !w.commit())
        throw text::TextFileError(QStringLiteral("ファイル「%1」に書き込めません。").arg(iniPath));
    // The replacement is a new entry of the folder: on the disk only once the folder is.
    if (!shell::syncFolder(QFileInfo(iniPath).absolutePath()))
        throw text::TextFileError(QStringLiteral("ファイル「%1」の置き換えをディスクに書き込めません。").arg(iniPath));
}

// Sets, replaces or (empty value) removes the line of a key; later lines of the same key go.
void writeKeyLine(const QString& iniPath, const QString& key, const QString& value) {
    bool ok = false;
    QList<QByteArray> raw = ReadIniLines(iniPath, &ok);
    if (!ok)
        throw text::TextFileError(QStringLiteral("ファイル「%1」を読めません。").arg(iniPath));
    // Splitting a file that ends in a line feed leaves an empty last element; kept, it would add a
    // blank line at each rewrite.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QByteArray out;
    bool written = false;
    // Encoded before the file is written, so a value that code page 932 cannot hold throws with
    // the file unchanged.
    const QByteArray newLine = text::encodeCp932(QString(key + QStringLiteral(" = ") + value));
    for (const QByteArray& l : raw) {
        QString decoded;
        try {
            // A line that cannot be decoded leaves decoded empty, so it matches no key and is
            // copied through as it is.
            decoded = text::decodeCp932(l);
        } catch (const text::Cp932Error&) {
        }
        if (isKeyLine(decoded, key)) {
            if (!written && !value.isEmpty())
                out += newLine + "\r\n";
            // Set even when the value is empty, and it makes later lines of the same key drop out:
            // of two [MASTERCODE] lines, the first is replaced and the second removed.
            written = true;
            continue;
        }
        out += l + "\r\n";  // every other line stays byte for byte
    }
    if (!written && !value.isEmpty())
        out += newLine + "\r\n";
    writeIniBytes(iniPath, out);
}

// Reads a line from the terminal without showing it.
std::string readHidden(const char* prompt) {
    // Echo goes off before the prompt shows, so that nothing typed at once is shown either.
    termios old{};
    // With piped input there is no echo to switch off, and the line is simply read.
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The Enter key was not echoed either, so the cursor is moved to the next line here.
        std::fputs("\n", stderr);
    }
    return line;
}

}  // namespace

// An empty salt asks for a fresh random one, so hashing the same code twice gives different texts.
// Passing a salt makes the result repeatable.
QString HashMasterCode(qint64 code, const QByteArray& salt, int iterations) {
    QByteArray s = salt;
    if (s.isEmpty()) {
        s.resize(kSaltBytes);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(s.data()), kSaltBytes / 4);
    }
    return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(s.toHex()) + u'$'
         + QString::fromLatin1(pbkdf2(codeText(code), s, iterations).toHex());
}

// ParseIniLines uses this to tell a hashed code from a plain one after the comma of a code line.
bool IsMasterCodeForm(const QString& stored) { return parse(stored).has_value(); }

bool MatchesMasterCode(const QString& stored, qint64 code) {
    const auto p = parse(stored);
    return p && sameBytes(pbkdf2(codeText(code), p->salt, p->iterations), p->hash);
}

void WriteMasterCodeLine(const QString& iniPath, const QString& hash) { writeKeyLine(iniPath, MasterCodeKey(), hash); }

// Level 10 for n = 2 gives "[PASS2] = 10,pbkdf2-sha256$...". The hash text has no comma, so the
// reader's split at the first comma stays correct. An empty hash removes the line, and level is
// then ignored.
void WritePassCodeLine(const QString& iniPath, int n, qint16 level, const QString& hash) {
    writeKeyLine(iniPath, QStringLiteral("[PASS%1]").arg(n), hash.isEmpty() ? QString() : QString::number(level) + u',' + hash);
}

bool MakeOwnerOnly(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// lines and slotLines must belong to the same ParseIniLines call that filled s and hashes, since
// slotLines[i] is the index in lines of slot i.
void HashPlainCodeLines(const QString& iniPath, const QList<QByteArray>& lines, const QList<int>& slotLines,
                        const SharedSettings& s, PassCodeHashes& hashes) {
    QList<QByteArray> out = lines;
    QList<std::pair<int, QString>> hashed;
    for (int i = 0; i < slotLines.size() && i < PassSlotCount; ++i) {
        // Lines the reader could not use stay as written, and slots that already hold a hash are
        // not hashed again.
        if (!s.PassSlotUsable[i] || !hashes[i].isEmpty())
            continue;
        // No second byte of a double-byte character is a comma: the first comma byte is the
        // line's first comma.
        QByteArray& line = out[slotLines[i]];
        const QString hash = HashMasterCode(s.PassCodeTable[i]);
        line = line.left(line.indexOf(',') + 1) + hash.toLatin1();
        hashed.append({i, hash});
    }
    if (hashed.isEmpty())
        return;
    try {
        // Unlike in writeKeyLine, the empty last element is kept: joining "a", "b", "" gives back
        // the final line end.
        writeIniBytes(iniPath, out.join("\r\n"));
    } catch (const text::TextFileError&) {
        return;
    }
    // Done only after the write succeeded; until then the slots keep working from the plain codes
    // in s.
    for (const auto& [i, hash] : hashed)
        hashes[i] = hash;
}

bool HasStartCode(const QString& iniPath) {
    bool ok = false;
    const QList<QByteArray> lines = ReadIniLines(iniPath, &ok);
    if (!ok)
        return false;
    // Local settings keep this check from changing the run's shared settings and hashes.
    SharedSettings s;
    PassCodeHashes hashes;
    ParseIniLines(lines, s, hashes);
    return IsMasterCodeForm(s.MasterCodeHash) || std::ranges::count(s.PassSlotUsable, true) > 0;
}

int MasterCodeToolMain(int argc, char** argv) {
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    QStringList files = args;
    // "--pass N" and "--level L" take the number that follows them.
    auto takeNumber = [&](const QString& option, int& value, bool& given) {
        const qsizetype at = files.indexOf(option);
        if (at < 0)
            return true;
        given = true;
        bool ok = false;
        if (at + 1 < files.size())
            value = files[at + 1].toInt(&ok);
        files.remove(at, ok ? 2 : 1);
        return ok;
    };
    int passNo = 0, level = 0;
    bool pass = false, levelGiven = false;
    const bool numbersOk = takeNumber(QStringLiteral("--pass"), passNo, pass) &&
                           takeNumber(QStringLiteral("--level"), level, levelGiven);
    const bool clear = files.removeAll(QStringLiteral("--clear")) > 0;
    const bool ifUnset = files.removeAll(QStringLiteral("--if-unset")) > 0;
    // The level must fit 16 bits because it is narrowed to qint16 when written. Clearing a slot
    // needs no level, but setting one does.
    if (files.size() != 1 || (clear && ifUnset) || !numbersOk || (pass && (passNo < 1 || ifUnset)) ||
        (levelGiven && !pass) || (pass && !clear && !levelGiven) || level < -32768 || level > 32767) {
        std::fputs("使い方: pelkan-mastercode [--clear | --if-unset] <pelkan.ini のパス>\n"
                   "        pelkan-mastercode --pass 番号 --level 権限 <pelkan.ini のパス>\n"
                   "        pelkan-mastercode --clear --pass 番号 <pelkan.ini のパス>\n",
                   stderr);
        return 2;
    }
    const char* what = pass ? "起動コード" : "マスターコード";
    try {
        if (clear) {
            if (pass)
                WritePassCodeLine(files[0], passNo, 0, QString());
            else
                WriteMasterCodeLine(files[0], QString());
            std::fprintf(stderr, "%sを削除しました。\n", what);
            return 0;
        }
        if (ifUnset) {
            if (HasStartCode(files[0]))
                return 0;
            // Without a code the program cannot be entered; the code is never taken from a pipe.
            if (!isatty(STDIN_FILENO)) {
                std::fprintf(stderr,
                             "起動用のコードがまだありません。端末で次を実行してマスターコードを設定してください:\n  %s %s\n",
                             argv[0], files[0].toLocal8Bit().constData());
                // The exit codes differ so that a calling script can tell them apart: 0 done or
                // nothing to do, 1 refused input or file error, 2 wrong usage, 3 a code is needed
                // but there is no terminal.
                return 3;
            }
            std::fputs("起動用のコードがまだありません。パスワード画面で使うマスターコードを設定します。\n", stderr);
        }
        const QString first =
            QString::fromStdString(readHidden(pass ? "起動コード（４桁まで）: " : "マスターコード（４桁まで）: ")).trimmed();
        const auto number = PasswordNumber(first);
        // The length counts characters, so a minus sign uses one of the four. The cast comparison
        // refuses fractions: 12.5 would become 12 and no longer be equal.
        if (!number || first.size() > 4 || *number != static_cast<double>(static_cast<qint64>(*number))) {
            std::fprintf(stderr, "%sは４文字までの整数で入力してください。\n", what);
            return 1;
        }
        const QString second = QString::fromStdString(readHidden("もう一度入力してください: ")).trimmed();
        // The two entries are compared as numbers, not as text; a second entry that is no number
        // also counts as different.
        if (PasswordNumber(second) != number) {
            std::fputs("２回の入力が一致しません。\n", stderr);
            return 1;
        }
        const QString hash = HashMasterCode(static_cast<qint64>(*number));
        if (pass)
            WritePassCodeLine(files[0], passNo, qint16(level), hash);
        else
            WriteMasterCodeLine(files[0], hash);
        std::fprintf(stderr, "%sを設定しました。\n", what);
        return 0;
    } catch (const text::TextFileError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    } catch (const text::Cp932Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    }
    return 1;
}

}  // namespace pelkan::app
