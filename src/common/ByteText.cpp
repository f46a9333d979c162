#include "common/ByteText.h"

#include <QStringEncoder>

namespace pelkan {

namespace {

// Length in UTF-16 units of the character starting at i.
qsizetype charLength(const QString& s, qsizetype i) {
    return (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

int widthOf(QStringView ch) {
    if (ch.isEmpty())
        return 0;
    const char16_t u = ch.front().unicode();
    if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F))  // ASCII, half-width katakana
        return 1;
    QStringEncoder encoder("windows-31j");
    const QByteArray bytes = encoder.encode(ch);
    if (encoder.hasError())
        return 1;
    return bytes.size() == 1 ? 1 : 2;
}

}  // namespace

int CharByteWidth(const QString& ch) {
    if (ch.isEmpty())
        return 0;
    return widthOf(QStringView(ch).left(charLength(ch, 0)));
}

QString LeftByByte(const QString& text, qint32 width) {
    qint64 total = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n = charLength(text, i);
        const int w = widthOf(QStringView(text).mid(i, n));
        if (total + w > width)
            break;
        total += w;
        i += n;
    }
    return text.left(i);
}

}  // namespace pelkan
