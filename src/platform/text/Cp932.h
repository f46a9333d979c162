#pragma once
// Code page 932 (Shift-JIS as Windows writes it): conversion, byte widths and whole-file
// reading and writing. A character the code page cannot hold is always an error here: a
// payroll file must never carry a silently replaced character.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace pelkan::text {

// A text that code page 932 cannot carry (encoding), or bytes that are no code page 932
// (decoding). message() is the Japanese text shown to the user.
class Cp932Error : public std::runtime_error {
public:
    Cp932Error(const QString& message, char32_t character, qsizetype position);
    QString message() const { return message_; }
    // The offending character (encoding) or byte value (decoding).
    char32_t character() const { return character_; }
    // Index in the text (UTF-16 units) or in the bytes.
    qsizetype position() const { return position_; }

private:
    QString message_;
    char32_t character_;
    qsizetype position_;
};

// A file that cannot be read or written.
class TextFileError : public std::runtime_error {
public:
    explicit TextFileError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// Width in code page 932 bytes of one character: 1 (ASCII, half-width katakana), 2 (every
// double-byte character), 0 when the code page cannot hold it.
int charByteWidth(char32_t ch);

// Width of a text in code page 932 bytes; throws Cp932Error for the first character that the
// code page cannot hold.
int byteWidth(QStringView text);

// The first character of the text that code page 932 cannot hold, or -1 when there is none.
qsizetype firstUnmappable(QStringView text);

// "「€」(U+20AC)": how an error message names a character.
QString describeCharacter(char32_t ch);

QByteArray encodeCp932(QStringView text);     // throws Cp932Error
QString decodeCp932(const QByteArray& bytes);  // throws Cp932Error on bytes that are no CP932

// Whole files. Lines are written each followed by CR LF; reading accepts CR LF and lone LF and
// gives the lines without their ends (a final line end adds no empty line).
QString readCp932File(const QString& path);   // the text unchanged (line ends kept)
QStringList readCp932Lines(const QString& path);
// Replaces the file only when the whole text converted and was written (no half-written file).
void writeCp932File(const QString& path, QStringView text);
void writeCp932Lines(const QString& path, const QStringList& lines);

}  // namespace pelkan::text
