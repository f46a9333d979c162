#include "app/MasterCode.h"

#include "app/IniFile.h"
#include "app/Password.h"
#include "platform/text/Cp932.h"

#include <QFile>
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
constexpr int kSaltBytes = 16;

// PBKDF2 with HMAC-SHA256, one block (32 bytes).
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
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

std::optional<Parsed> parse(const QString& stored) {
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts[0].compare(kScheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    bool ok = false;
    Parsed p;
    p.iterations = parts[1].toInt(&ok);
    p.salt = QByteArray::fromHex(parts[2].toLatin1());
    p.hash = QByteArray::fromHex(parts[3].toLatin1());
    if (!ok || p.iterations < 1 || p.iterations > 10'000'000 || p.salt.isEmpty() || p.hash.size() != 32)
        return std::nullopt;
    return p;
}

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

bool isMasterCodeLine(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 && !line.trimmed().startsWith(u'\'') && line.left(eq).trimmed().toUpper() == MasterCodeKey();
}

// Reads a line from the terminal without showing it.
std::string readHidden(const char* prompt) {
    // Echo goes off before the prompt shows, so that nothing typed at once is shown either.
    termios old{};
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
        std::fputs("\n", stderr);
    }
    return line;
}

}  // namespace

QString HashMasterCode(qint64 code, const QByteArray& salt, int iterations) {
    QByteArray s = salt;
    if (s.isEmpty()) {
        s.resize(kSaltBytes);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(s.data()), kSaltBytes / 4);
    }
    return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(s.toHex()) + u'$'
         + QString::fromLatin1(pbkdf2(codeText(code), s, iterations).toHex());
}

bool IsMasterCodeForm(const QString& stored) { return parse(stored).has_value(); }

bool MatchesMasterCode(const QString& stored, qint64 code) {
    const auto p = parse(stored);
    return p && sameBytes(pbkdf2(codeText(code), p->salt, p->iterations), p->hash);
}

void WriteMasterCodeLine(const QString& iniPath, const QString& hash) {
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        throw text::TextFileError(QStringLiteral("ファイル「%1」を読めません。").arg(iniPath));
    QList<QByteArray> raw = f.readAll().split('\n');
    f.close();
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QByteArray out;
    bool written = false;
    const QByteArray newLine = text::encodeCp932(QString(MasterCodeKey() + QStringLiteral(" = ") + hash));
    for (QByteArray l : raw) {
        if (l.endsWith('\r'))
            l.chop(1);
        QString decoded;
        try {
            decoded = text::decodeCp932(l);
        } catch (const text::Cp932Error&) {
        }
        if (isMasterCodeLine(decoded)) {
            if (!written && !hash.isEmpty())
                out += newLine + "\r\n";
            written = true;
            continue;
        }
        out += l + "\r\n";  // every other line stays byte for byte
    }
    if (!written && !hash.isEmpty())
        out += newLine + "\r\n";
    QSaveFile w(iniPath);
    if (!w.open(QIODevice::WriteOnly) || w.write(out) != out.size() || !w.commit())
        throw text::TextFileError(QStringLiteral("ファイル「%1」に書き込めません。").arg(iniPath));
}

bool HasStartCode(const QString& iniPath) {
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    SharedSettings s;
    ParseIniLines(lines, s);
    return IsMasterCodeForm(s.MasterCodeHash) || std::ranges::count(s.PassSlotUsable, true) > 0;
}

int MasterCodeToolMain(int argc, char** argv) {
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    const bool clear = args.contains(QStringLiteral("--clear"));
    const bool ifUnset = args.contains(QStringLiteral("--if-unset"));
    QStringList files = args;
    files.removeAll(QStringLiteral("--clear"));
    files.removeAll(QStringLiteral("--if-unset"));
    if (files.size() != 1 || (clear && ifUnset)) {
        std::fputs("使い方: pelkan-mastercode [--clear | --if-unset] <pelkan.ini のパス>\n", stderr);
        return 2;
    }
    try {
        if (clear) {
            WriteMasterCodeLine(files[0], QString());
            std::fputs("マスターコードを削除しました。\n", stderr);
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
                return 3;
            }
            std::fputs("起動用のコードがまだありません。パスワード画面で使うマスターコードを設定します。\n", stderr);
        }
        const QString first = QString::fromStdString(readHidden("マスターコード（４桁まで）: ")).trimmed();
        const auto number = PasswordNumber(first);
        if (!number || first.size() > 4 || *number != static_cast<double>(static_cast<qint64>(*number))) {
            std::fputs("マスターコードは４文字までの整数で入力してください。\n", stderr);
            return 1;
        }
        const QString second = QString::fromStdString(readHidden("もう一度入力してください: ")).trimmed();
        if (PasswordNumber(second) != number) {
            std::fputs("２回の入力が一致しません。\n", stderr);
            return 1;
        }
        WriteMasterCodeLine(files[0], HashMasterCode(static_cast<qint64>(*number)));
        std::fputs("マスターコードを設定しました。\n", stderr);
        return 0;
    } catch (const text::TextFileError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    } catch (const text::Cp932Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    }
    return 1;
}

}  // namespace pelkan::app
