#pragma once
// The bank picker's list: 銀行マスター searched by a part of the name or of the reading.
#include <QString>
#include <QVariant>
#include <vector>

namespace pelkan::staff {

struct BankLine {
    QString name;  // 銀行名: bank, half-width space, branch
    QString code;  // "0005-123", "0005-???", "????-123" or empty
    bool operator==(const BankLine&) const = default;
};

// The code text of a bank line from 本店コード and 支店コード (non-numeric or Null count as 0).
QString BankCodeText(const QVariant& honten, const QVariant& siten);

// Banks in the order of their codes. A term (trimmed) that is not empty keeps the banks whose
// name contains it or whose readings contain it in half-width katakana; the term is matched
// as typed, so * ? # [ are plain characters.
std::vector<BankLine> SearchBank(const QString& text);

}  // namespace pelkan::staff
