#pragma once
// Rules of the bank master: the split of a bank's full name into bank and branch, the
// normalised codes and readings of the detail boxes, and the rename of a bank with its employees.
#include "common/RecordBinding.h"

#include <QString>

namespace jet {
class Database;
}

namespace pelkan::masters {

struct BankNameParts {
    QString bank;    // up to and including the first of 銀行, 金庫, 組合, 農協 found, trimmed
    QString branch;  // the rest exactly as it stands
};
// The words are tried in that order; the first word found anywhere in the name decides.
BankNameParts splitBankName(const QString& name);
// The full name: bank, one half-width space, branch.
inline QString joinBankName(const QString& bank, const QString& branch) { return bank + u' ' + branch; }

// A code that reads as a number with leading zeros to the width of the format ("0000", "000");
// an empty text stays empty and any other text unchanged.
QString padCode(const QString& text, const QString& zeros);
// A bank or branch code box: empty, or digits only (full-width ones too); else the message that
// refuses it, naming the box (box: "銀行名のｺｰﾄﾞ", "支店名のｺｰﾄﾞ").
QString CheckCode(const QString& box, const QString& text);
// A reading in the banks' characters (half-width katakana, capitals, digits): what the transfer
// file carries. Only a reading that the box's check passed converts whole.
QString toBankKana(const QString& text);

// The detail boxes of the current bank: each shows and stores one column of 銀行マスター, on its own
// as the box is left; an empty box stores Null.
struct GinkoDetail {
    QString hontenKana, hontenCode, sitenKana, sitenCode;
};
const binding::Binding<GinkoDetail>& ginkoBinding();

// Renames the bank with the given 銀行ID to newName and moves every employee whose 振込銀行名
// is oldName to it, in one transaction over kihon.mdb and the staff database at staffPath;
// throws jet::JetError and changes nothing when any part fails, or when the bank's row no longer
// holds oldName (another clerk renamed or removed it).
void renameBank(jet::Database& kihon, const QString& staffPath, const QVariant& bankId, const QString& oldName,
                const QString& newName);

}  // namespace pelkan::masters
