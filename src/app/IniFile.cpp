#include "app/IniFile.h"

#include "common/SharedSettings.h"
#include "platform/db/Convert.h"
#include "platform/shell/Paths.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <limits>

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

}  // namespace

double ValOf(QStringView text) {
    QString s;
    for (const QChar c : text)
        if (c != u' ' && c != u'\t') s += c;
    // sign, digits, one point, an exponent: the longest leading decimal number
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return 0.0;
    QString num = m.captured(0);
    num.replace(u'd', u'e').replace(u'D', u'e');
    bool ok = false;
    const double d = num.toDouble(&ok);
    return ok ? d : std::numeric_limits<double>::infinity();
}

void ParseIniLines(const QList<QByteArray>& lines, SharedSettings& s) {
    int slot = 0;
    for (const QByteArray& raw : lines) {
        QString line;
        try {
            line = trimSpaces(text::decodeCp932(raw));
        } catch (const text::Cp932Error&) {
            continue;  // bytes that are no text carry nothing
        }
        if (line.startsWith(u'\''))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = trimSpaces(QStringView(line).left(eq)).toUpper();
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
            s.PassSlotUsable[i] = false;
            const qsizetype comma = line.indexOf(u',');
            if (comma <= eq)
                continue;
            const auto level = slotNumber(QStringView(line).mid(eq + 1, comma - eq - 1));
            const auto code = slotNumber(QStringView(line).mid(comma + 1));
            if (!level || !code)
                continue;
            s.PassLevelTable[i] = *level;
            s.PassCodeTable[i] = *code;
            s.PassSlotUsable[i] = true;
        }
    }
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
    text::writeCp932Lines(sharedSettings().AppFolder + kIniName, DefaultIniLines());
}

void ReadIniFile(const QString& programFolder) {
    SharedSettings& s = sharedSettings();
    s.AppFolder = programFolder.endsWith(QDir::separator()) ? programFolder : programFolder + QDir::separator();
    QFile f(s.AppFolder + kIniName);
    if (!f.exists()) {
        WriteDefaultIni();
        return;  // read by the next start
    }
    if (!f.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    ParseIniLines(lines, s);
}

}  // namespace pelkan::app
