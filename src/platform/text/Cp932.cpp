#include "platform/text/Cp932.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <mutex>

namespace pelkan::text {
namespace {

// Debian's Qt resolves "windows-31j" through ICU to the Windows mapping (0x8160 is U+FF5E);
// "Shift_JIS" is the same converter under its older name, kept as a fallback.
const char* converterName() {
    static const char* name = [] {
        for (const char* n : {"windows-31j", "Shift_JIS"}) {
            if (QStringEncoder(n).isValid()) return n;
        }
        return "windows-31j";
    }();
    return name;
}

QStringEncoder makeEncoder() {
    QStringEncoder e(converterName(), QStringConverter::Flag::Stateless);
    if (!e.isValid()) throw Cp932Error(QStringLiteral("シフトJISの変換器がありません。"), 0, -1);
    return e;
}

QStringDecoder makeDecoder() {
    QStringDecoder d(converterName(), QStringConverter::Flag::Stateless);
    if (!d.isValid()) throw Cp932Error(QStringLiteral("シフトJISの変換器がありません。"), 0, -1);
    return d;
}

// The same JIS X 0208 characters under the other common Unicode mapping (text typed or pasted
// on this platform often carries them); they are the characters of these code page 932 codes.
char16_t cp932Variant(char16_t c) {
    switch (c) {
    case 0x301C: return 0xFF5E;  // 〜 wave dash
    case 0x2016: return 0x2225;  // ‖ double vertical line
    case 0x2212: return 0xFF0D;  // − minus sign
    case 0x00A2: return 0xFFE0;  // ¢
    case 0x00A3: return 0xFFE1;  // £
    case 0x00AC: return 0xFFE2;  // ¬
    case 0x2014: return 0x2015;  // — em dash
    default: return c;
    }
}

// The single-byte codes where the library's table (IBM-943 under the Windows name) differs from
// Windows': it rotates 0x1A, 0x1C and 0x7F and reads none of 0x80, 0xA0, 0xFD-0xFF. Windows
// reads these eight bytes as below, so a file written there reads the same here.
struct SingleByte {
    quint8 byte;
    char16_t unicode;
};
constexpr SingleByte kWindowsSingleBytes[] = {
    {0x1A, 0x001A}, {0x1C, 0x001C}, {0x7F, 0x007F}, {0x80, 0x0080},
    {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

int windowsByteOf(char16_t u) {
    for (const SingleByte& s : kWindowsSingleBytes)
        if (s.unicode == u) return s.byte;
    return -1;
}

int windowsCharOf(quint8 b) {
    for (const SingleByte& s : kWindowsSingleBytes)
        if (s.byte == b) return s.unicode;
    return -1;
}

bool isLeadByte(quint8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Widths of the whole basic plane, taken once from the converter itself so that the width and
// the encoder never disagree.
const std::array<quint8, 0x10000>& widthTable() {
    static std::array<quint8, 0x10000> table{};
    static std::once_flag once;
    std::call_once(once, [] {
        // A fresh encoder per character: the ICU-backed converter keeps its error count
        // through resetState().
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const QChar c{cp932Variant(char16_t(u))};
            QStringEncoder e = makeEncoder();
            const QByteArray b = e.encode(QStringView(&c, 1));
            table[u] = (e.hasError() || b.isEmpty() || b.size() > 2) ? 0 : quint8(b.size());
        }
        for (const SingleByte& s : kWindowsSingleBytes) table[s.unicode] = 1;
    });
    return table;
}

QString normalized(QStringView text) {
    QString s = text.toString();
    for (QChar& c : s) c = QChar(cp932Variant(c.unicode()));
    return s;
}

QString decodeErrorMessage(qsizetype pos, quint8 byte) {
    return QStringLiteral("%1 バイト目 (0x%2) はシフトJISの文字として読めません。")
        .arg(pos + 1)
        .arg(QString::number(byte, 16).toUpper().rightJustified(2, u'0'));
}

// Where decoding failed: the first byte that starts no valid character.
qsizetype firstBadByte(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 b = quint8(bytes[i]);
        if (windowsCharOf(b) >= 0) {
            ++i;
            continue;
        }
        const qsizetype len = isLeadByte(b) ? 2 : 1;
        if (i + len > bytes.size()) return i;
        QStringDecoder d = makeDecoder();
        const QString one = d.decode(QByteArrayView(bytes.constData() + i, len));  // decodes on conversion
        if (d.hasError() || one.isEmpty()) return i;
        i += len;
    }
    return -1;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TextFileError(QStringLiteral("ファイル「%1」を開けません。").arg(path));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw TextFileError(QStringLiteral("ファイル「%1」を読めません。").arg(path));
    return bytes;
}

}  // namespace

Cp932Error::Cp932Error(const QString& message, char32_t character, qsizetype position)
    : std::runtime_error(message.toStdString()), message_(message), character_(character), position_(position) {}

TextFileError::TextFileError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

int charByteWidth(char32_t ch) {
    if (ch >= 0x10000) return 0;  // nothing outside the basic plane is in code page 932
    return widthTable()[ch];
}

qsizetype firstUnmappable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate()) return i;
        if (charByteWidth(c.unicode()) == 0) return i;
    }
    return -1;
}

QString describeCharacter(char32_t ch) {
    return QStringLiteral("「%1」(U+%2)")
        .arg(QString::fromUcs4(&ch, 1))
        .arg(QString::number(quint32(ch), 16).toUpper().rightJustified(4, u'0'));
}

namespace {
[[noreturn]] void throwUnmappable(QStringView text, qsizetype i) {
    char32_t ch = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        ch = QChar::surrogateToUcs4(text[i], text[i + 1]);
    throw Cp932Error(describeCharacter(ch) + QStringLiteral(" はシフトJIS（コードページ932）で表せない文字です。"), ch, i);
}
}  // namespace

int byteWidth(QStringView text) {
    int total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int w = c.isSurrogate() ? 0 : charByteWidth(c.unicode());
        if (w == 0) throwUnmappable(text, i);
        total += w;
    }
    return total;
}

QByteArray encodeCp932(QStringView text) {
    const qsizetype bad = firstUnmappable(text);
    if (bad >= 0) throwUnmappable(text, bad);
    const QString all = normalized(text);
    QByteArray out;
    out.reserve(all.size() * 2);
    qsizetype from = 0;
    const auto flush = [&](qsizetype to) {
        if (to <= from) return;
        QStringEncoder e = makeEncoder();
        out += e.encode(QStringView(all).mid(from, to - from));
        if (e.hasError())  // the width table says otherwise; never hand out a replaced character
            throw Cp932Error(QStringLiteral("シフトJISへの変換に失敗しました。"), 0, -1);
    };
    for (qsizetype i = 0; i < all.size(); ++i) {
        const int b = windowsByteOf(all[i].unicode());
        if (b < 0) continue;
        flush(i);
        out += char(b);
        from = i + 1;
    }
    flush(all.size());
    return out;
}

QString decodeCp932(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    bool failed = false;
    qsizetype from = 0;
    const auto flush = [&](qsizetype to) {
        if (to <= from) return;
        QStringDecoder d = makeDecoder();
        out += d.decode(QByteArrayView(bytes.constData() + from, to - from));
        failed = failed || d.hasError();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes[i]);
        if (isLeadByte(b) && i + 1 < bytes.size()) {
            ++i;  // a trail byte is never one of Windows' single bytes
            continue;
        }
        const int c = windowsCharOf(b);
        if (c < 0) continue;
        flush(i);
        out += QChar(char16_t(c));
        from = i + 1;
    }
    flush(bytes.size());
    if (failed) {
        const qsizetype pos = firstBadByte(bytes);
        const quint8 b = pos >= 0 ? quint8(bytes[pos]) : 0;
        throw Cp932Error(decodeErrorMessage(pos < 0 ? 0 : pos, b), b, pos);
    }
    return out;
}

QString readCp932File(const QString& path) {
    const QByteArray bytes = readBytes(path);
    try {
        return decodeCp932(bytes);
    } catch (const Cp932Error& e) {
        throw Cp932Error(QStringLiteral("ファイル「%1」: ").arg(path) + e.message(), e.character(), e.position());
    }
}

QStringList readCp932Lines(const QString& path) {
    const QString text = readCp932File(path);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

void writeCp932File(const QString& path, QStringView text) {
    const QByteArray bytes = encodeCp932(text);  // fails before the file is touched
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw TextFileError(QStringLiteral("ファイル「%1」に書き込めません。").arg(path));
}

void writeCp932Lines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    writeCp932File(path, text);
}

}  // namespace pelkan::text
