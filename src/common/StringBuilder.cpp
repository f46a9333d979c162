#include "common/StringBuilder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace pelkan {

namespace {

// length × 0.5 + 1, a half rounded to the even neighbour.
qsizetype growthFor(qsizetype length) {
    if (length % 2 == 0)
        return length / 2 + 1;
    const qsizetype whole = (length + 1) / 2;  // length × 0.5 + 1 = whole + 0.5
    return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace

StringBuilder::StringBuilder() { Clear(65536); }

void StringBuilder::Append(const QString& strAppendText) {
    if (strAppendText.isEmpty())
        return;
    const qsizetype needed = qsizetype(used_) + strAppendText.size();
    if (needed > std::numeric_limits<qint32>::max())
        throw std::length_error("text too long");
    qsizetype capacity = buffer_.size();
    while (capacity < needed)
        capacity += growthFor(capacity);
    if (capacity != buffer_.size())
        buffer_.resize(capacity, QChar(u' '));
    std::copy(strAppendText.cbegin(), strAppendText.cend(), buffer_.begin() + used_);
    used_ = qint32(needed);
}

void StringBuilder::AppendLine(const QString& strAppendText) {
    if (strAppendText.isEmpty())
        return;
    Append(strAppendText + QStringLiteral("\r\n"));
}

QString StringBuilder::ToString() const { return buffer_.left(used_); }

qint32 StringBuilder::Length() const { return used_; }

void StringBuilder::Clear(qint32 Length) {
    if (Length < 0)
        throw std::invalid_argument("negative length");
    buffer_ = QString(Length, QChar(u' '));
    used_ = 0;
}

}  // namespace pelkan
