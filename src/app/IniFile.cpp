#include "app/IniFile.h"

#include "app/MasterCode.h"
#include "common/SharedSettings.h"
#include "platform/db/Convert.h"
#include "platform/db/Expression.h"
#include "platform/shell/Paths.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace pelkan::app {

namespace {

const QString kIniName = QStringLiteral("pelkan.ini");

QString trimSpaces(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b).toString();
}

// Folder values keep their case (this file system tells cases apart); a Windows-style value
// ("D:\DATA\") has its drive mapped and its separators made ours.
QString folderValue(const QString& value) { return shell::mapDrivePath(value); }

// A level or code as a signed 16-bit number; nothing when it does not fit.
std::optional<qint16> slotNumber(QStringView text) {
    const double d = jet::roundHalfEven(ValOf(text));
    if (!std::isfinite(d) || d < std::numeric_limits<qint16>::min() || d > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(d);
}

// A line as the reader takes it: its text, the place of its first "=" and its key upper-cased;
// nothing for a comment, a line without "=", or bytes that are no text (undecodable then set).
struct IniEntry {
    QString line;
    qsizetype eq;
    QString key;
};
std::optional<IniEntry> entryOf(const QByteArray& raw, bool* undecodable = nullptr) {
    if (undecodable) *undecodable = false;
    QString line;
    try {
        line = trimSpaces(text::decodeCp932(raw));
    } catch (const text::Cp932Error&) {
        if (undecodable) *undecodable = true;
        return std::nullopt;
    }
    if (line.startsWith(u'\''))
        return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return IniEntry{line, eq, trimSpaces(QStringView(line).left(eq)).toUpper()};
}

}  // namespace

double ValOf(QStringView text) {
    // Jet's own Val: one reading of numbers for the whole program.
    static const jet::Expression val = jet::Expression::parse(QStringLiteral("Val([T])"));
    try {
        return val.evaluate(QHash<QString, QVariant>{{QStringLiteral("T"), text.toString()}}).toDouble();
    } catch (const jet::JetError&) {
        return std::numeric_limits<double>::infinity();  // no number that fits anything
    }
}

PassCodeHashes& RunPassCodeHashes() {
    static PassCodeHashes h;
    return h;
}

void ParseIniLines(const QList<QByteArray>& lines, SharedSettings& s) { ParseIniLines(lines, s, RunPassCodeHashes()); }

void ParseIniLines(const QList<QByteArray>& lines, SharedSettings& s, PassCodeHashes& hashes, QList<int>* slotLines) {
    int slot = 0;
    if (slotLines) slotLines->clear();
    hashes.fill(QString());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Bytes that are no text carry nothing.
        const std::optional<IniEntry> entry = entryOf(lines[n]);
        if (!entry)
            continue;
        const QString& line = entry->line;
        const qsizetype eq = entry->eq;
        const QString& key = entry->key;
        const QString value = trimSpaces(QStringView(line).mid(eq + 1));
        if (key == u"[PELKAN]") {
            s.KyuyoIniFolder = s.KyuyoDbFolder = folderValue(value);
        } else if (key == u"[SYOKUIN]") {
            s.SyokuinDbFolder = folderValue(value);
        } else if (key == u"[KIHON]") {
            s.KihonDbFolder = folderValue(value);
        } else if (key == MasterCodeKey()) {
            s.MasterCodeHash = value;
        }
        if (key.contains(u"[PASS")) {
            if (slot >= PassSlotCount)
                continue;
            const int i = slot++;
            if (slotLines) slotLines->append(int(n));
            s.PassSlotUsable[i] = false;
            const qsizetype comma = line.indexOf(u',');
            if (comma <= eq)
                continue;
            const auto level = slotNumber(QStringView(line).mid(eq + 1, comma - eq - 1));
            if (!level)
                continue;
            const QString codeText = line.mid(comma + 1).trimmed();
            if (IsMasterCodeForm(codeText)) {
                hashes[i] = codeText;
                s.PassCodeTable[i] = 0;
            } else {
                if (!IsPlainCodeText(codeText))
                    continue;  // told at the start, never read as another code
                const auto code = slotNumber(codeText);
                if (!code)
                    continue;
                s.PassCodeTable[i] = *code;
            }
            s.PassLevelTable[i] = *level;
            s.PassSlotUsable[i] = true;
        }
    }
}

bool IsPlainCodeText(QStringView text) {
    QString t = text.toString();
    t.remove(u' ').remove(u'\t');
    if (t.startsWith(u'-')) t.remove(0, 1);
    else if (t.isEmpty()) return true;
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringList IniLineFaults(const QList<QByteArray>& lines) {
    QStringList faults;
    QHash<QString, QList<int>> keyLines;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int number = int(n) + 1;
        bool undecodable = false;
        const std::optional<IniEntry> entry = entryOf(lines[n], &undecodable);
        if (undecodable && !lines[n].trimmed().startsWith('\''))
            faults << QStringLiteral("%1 行目に、シフトJIS（Shift_JIS）の文字でないバイトがあります。").arg(number);
        if (!entry)
            continue;
        const QString& line = entry->line;
        const qsizetype eq = entry->eq;
        const QString& key = entry->key;
        if (key == u"[PELKAN]" || key == u"[SYOKUIN]" || key == u"[KIHON]" || key == MasterCodeKey())
            keyLines[key] << number;
        if (!key.contains(u"[PASS"))
            continue;
        const qsizetype comma = line.indexOf(u',');
        if (comma <= eq)
            continue;
        const QString codeText = line.mid(comma + 1).trimmed();
        if (!IsMasterCodeForm(codeText) && !IsPlainCodeText(codeText))
            faults << QStringLiteral("%1 行目（%2）のパスワードは半角の数字ではありません（全角の数字や文字が入っています）。"
                                     "半角の数字４桁で書いてください。")
                          .arg(number)
                          .arg(key);
    }
    for (const QString& key : {QStringLiteral("[PELKAN]"), QStringLiteral("[SYOKUIN]"), QStringLiteral("[KIHON]"), MasterCodeKey()}) {
        const QList<int> at = keyLines.value(key);
        if (at.size() < 2)
            continue;
        QStringList numbers;
        for (int n : at)
            numbers << QString::number(n);
        faults << QStringLiteral("%1 が %2 行目に重ねて書かれています。どれか一つにしてください。").arg(key, numbers.join(QStringLiteral("、")));
    }
    return faults;
}

QStringList DefaultIniLines() {
    // The drive letter of the program folder stands for the root of its file system.
    const QString folder = shell::mapDrivePath(QString(shell::programDriveLetter()) + QStringLiteral(":\\DATABASE\\"));
    return {
        QStringLiteral("'"),
        QStringLiteral("'給与情報のデータバースのあるディレクトリを指定します。"),
        QStringLiteral("'"),
        QStringLiteral("[PELKAN] = ") + folder,
        QString(),
        QStringLiteral("'"),
        QStringLiteral("'職員情報のデータベースのあるディレクトリを指定します。"),
        QStringLiteral("'"),
        QStringLiteral("[SYOKUIN] = ") + folder,
        QString(),
        QStringLiteral("'"),
        QStringLiteral("'基本情報のデータベースのあるディレクトリを指定します。"),
        QStringLiteral("'"),
        QStringLiteral("[KIHON] = ") + folder,
        QString(),
        QStringLiteral("'"),
        QStringLiteral("'これよりパスワードのエリアです。"),
        QStringLiteral("'10=主任コード, 1=オペレータ"),
        QStringLiteral("'"),
    };
}

void WriteDefaultIni() {
    const QString path = sharedSettings().AppFolder + kIniName;
    text::writeCp932Lines(path, DefaultIniLines());
    MakeOwnerOnly(path);
}

namespace {
QList<QByteArray> splitIniLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}
}  // namespace

QList<QByteArray> ReadIniLines(const QString& path, bool* ok) {
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    if (!opened) return {};
    return splitIniLines(f.readAll());
}

bool LooksLikeUtf8(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return true;
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; })) return false;
    // Code page 932 text beyond ASCII almost never forms valid UTF-8 sequences throughout.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    return !utf8.hasError();
}

IniFileReading ReadIniFile(const QString& programFolder) {
    SharedSettings& s = sharedSettings();
    s.AppFolder = programFolder.endsWith(QDir::separator()) ? programFolder : programFolder + QDir::separator();
    const QString path = s.AppFolder + kIniName;
    if (!QFile::exists(path)) {
        WriteDefaultIni();
        return {};  // read by the next start
    }
    IniFileReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.unreadable = file.errorString();
        return reading;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reading.unreadable = file.errorString();
        return reading;
    }
    // Read as code page 932, such a file's folders would be other folders, and a rewrite of its
    // code lines would garble the rest.
    if (LooksLikeUtf8(bytes)) {
        reading.utf8 = true;
        return reading;
    }
    const QList<QByteArray> lines = splitIniLines(bytes);
    reading.faults = IniLineFaults(lines);
    QList<int> slotLines;
    ParseIniLines(lines, s, RunPassCodeHashes(), &slotLines);
    // Which folders this file itself gives, apart from what an earlier reading left.
    SharedSettings own;
    PassCodeHashes ownHashes;
    ParseIniLines(lines, own, ownHashes);
    QStringList& missing = reading.missing;
    if (own.KyuyoIniFolder.isEmpty()) missing << QStringLiteral("[PELKAN]");
    if (own.SyokuinDbFolder.isEmpty()) missing << QStringLiteral("[SYOKUIN]");
    if (own.KihonDbFolder.isEmpty()) missing << QStringLiteral("[KIHON]");
    // The file holds the codes that open the program: nobody else reads it, and a code kept in
    // the clear by an older installation is hashed now. It still opens the program from here
    // on; when the file cannot be written, this run uses the code as it found it.
    MakeOwnerOnly(path);
    HashPlainCodeLines(path, lines, slotLines, s, RunPassCodeHashes());
    return reading;
}

}  // namespace pelkan::app
