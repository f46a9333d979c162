#pragma once
// Text widths in bytes of code page 932 (Shift-JIS), as fixed-width fields count them.
#include <QString>

namespace pelkan {

// 0 for the empty text; 1 for a single-byte character of code page 932 (ASCII, half-width
// katakana) and for one the code page cannot hold (it would become "?"); 2 otherwise.
// Only the first character of the text counts; a surrogate pair is one character.
int CharByteWidth(const QString& ch);

// The longest leading part of text whose width in code page 932 bytes does not exceed
// width; a double-byte character is never cut in half.
QString LeftByByte(const QString& text, qint32 width);

}  // namespace pelkan
