#pragma once
// Collects a long text part by part: appends write into a space-filled buffer that grows
// by about half when full, so building a text of n characters copies it O(log n) times.
#include <QString>

namespace pelkan {

class StringBuilder {
public:
    StringBuilder();  // a buffer of 65,536 spaces

    void Append(const QString& strAppendText);
    // The text and CR LF; nothing at all for an empty text.
    void AppendLine(const QString& strAppendText);
    QString ToString() const;
    qint32 Length() const;
    // The buffer becomes Length spaces and the text empty; std::invalid_argument when negative.
    void Clear(qint32 Length);

    qint32 Capacity() const { return qint32(buffer_.size()); }

private:
    QString buffer_;
    qint32 used_ = 0;
};

}  // namespace pelkan
