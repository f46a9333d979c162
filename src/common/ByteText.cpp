#include "common/ByteText.h"

#include "platform/text/Cp932.h"

namespace pelkan {

namespace {

// The character starting at i, a surrogate pair taken whole.
char32_t charAt(const QString& s, qsizetype i, qsizetype& length) {
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    }
    length = 1;
    return s[i].unicode();
}

// A character the code page cannot hold would be written as "?": one byte.
int widthOf(char32_t ch) {
    const int w = text::charByteWidth(ch);
    return w == 0 ? 1 : w;
}

}  // namespace

int CharByteWidth(const QString& ch) {
    if (ch.isEmpty())
        return 0;
    qsizetype length = 0;
    return widthOf(charAt(ch, 0, length));
}

QString LeftByByte(const QString& text, qint32 width) {
    qint64 total = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 0;
        const int w = widthOf(charAt(text, i, length));
        if (total + w > width)
            break;
        total += w;
        i += length;
    }
    return text.left(i);
}

}  // namespace pelkan
