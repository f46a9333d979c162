#pragma once
// The bank transfer data file: 120-byte code page 932 records (header "1", data "2", trailer
// "8", end "9"), built from one reading of a month's transfer rows, checked employee by
// employee, and written whole under a working name.
#include "platform/db/Database.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace pelkan::transfer {

constexpr int RecordSize = 120;
constexpr int KindSalary = 11;
constexpr int KindBonus = 12;
// The trailer's count field has six digits, its total twelve; the amount field ten.
constexpr qint64 MaxRecords = 999999;
constexpr qint64 MaxTotal = 999999999999LL;
constexpr qint64 MaxAmount = 9999999999LL;

// The consignor (the employer) as the dialog holds it.
struct DepositSettings {
    QString itakuCode;   // consignor code, up to 10 digits
    QString itakuName;   // consignor name in half-width kana
    QString bankCode;    // 4 digits
    QString branchCode;  // 3 digits
    int kouzaKind = 0;   // 1 普通, 2 当座, 4 貯蓄預金; 0 none chosen
    QString kouzaNo;     // 7 digits
};

struct TransferRow {
    qint32 id = 0;
    qint64 amount = 0;  // whole yen, above zero
};

// The month's transfer rows, read once: the dialog's totals and the file both come from it.
struct TransferMonth {
    int kind = KindSalary;
    int month = 0;
    QList<TransferRow> rows;
    qint64 count() const { return rows.size(); }
    qint64 total() const;
};

struct StaffRow {
    qint32 id = 0;
    QString furigana, bankName, kouzaNo;
    QVariant yokin;  // 預金種別: 0 普通, 1 当座
    QString name;    // 名字 and 名前, as a refusal names the employee
};

struct BankRow {
    QString name, bankCode, branchCode, bankKana, branchKana;
};

}  // namespace pelkan::transfer

// Moved in memory as they are: a month's staff list grows by thousands of rows.
Q_DECLARE_TYPEINFO(pelkan::transfer::StaffRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(pelkan::transfer::BankRow, Q_RELOCATABLE_TYPE);

namespace pelkan::transfer {

// One line of the error list: "ERROR    " + ident + message.
struct Finding {
    QString ident, message;
    QString line() const { return QStringLiteral("ERROR    ") + ident + message; }
};

// What the user is told of a build's error list inside the program: its lines (the first ones
// of a long list) and where the whole list lies.
QString FindingsText(const QList<Finding>& findings, const QString& logPath);

struct DataRecords {
    bool ok = true;  // false when any row was refused
    QList<QByteArray> records;
    qint64 total = 0;
    QList<Finding> findings;  // the refusals and the readings cut to their field
    QList<qint32> refused;    // the employees whose rows were refused, each once
};

// The four kinds of record, ready to be written in order.
struct TransferFile {
    QByteArray header;
    QList<QByteArray> data;
    QByteArray trailer;
    QByteArray end;
    qint64 total = 0;
    QList<Finding> findings;  // of a file that is written: the readings cut to their field
    QByteArray bytes() const;
};

// A build that was refused; message() is what the user is told, title() its box title. A
// refusal may need a second box after the first (then()), shown in that order.
class TransferError : public std::runtime_error {
public:
    TransferError(const QString& title, const QString& message);
    TransferError& then(const QString& title, const QString& message);
    QString title() const { return boxes_.first().first; }
    QString message() const { return boxes_.first().second; }
    // Every box of the refusal: title, text.
    const QList<std::pair<QString, QString>>& boxes() const { return boxes_; }

private:
    QList<std::pair<QString, QString>> boxes_;
};

bool IsDigits(const QString& text, int length);

// A bank name as the register keys it: trimmed, upper-cased and half-width.
QString BankKey(const QString& name);

// Field helpers: a text placed from the left and cut at whole letters (a half-width letter
// keeps its voiced or semi-voiced mark, or both go), space-padded; a number zero-filled. A
// character that code page 932 cannot hold throws text::Cp932Error.
QByteArray textField(const QString& value, int width);
// The part of a text that its field keeps; shorter than the text (spaces at its end aside)
// when the field cuts it.
QString fieldPart(const QString& value, int width);
QByteArray zeroField(qint64 value, int width);

// Throws TransferError (title "エラー") when the consignor data cannot make a header.
QByteArray MakeHeaderRecord(int kind, const DepositSettings& d, const QDate& furikomiDate);
DataRecords MakeDataRecords(const QList<TransferRow>& rows, const QList<BankRow>& banks,
                            const QList<StaffRow>& staff);
QByteArray MakeTrailerRecord(qint64 count, qint64 total);
QByteArray MakeEndRecord();

// Readings of the three databases.
TransferMonth ReadTransferMonth(jet::Database& kyuyo, int kind, int month);
QList<StaffRow> ReadStaffRows(jet::Database& syokuin);
QList<BankRow> ReadBankRows(jet::Database& kihon);

// The error list of the last build, in the per-user data folder.
QString ginkoLogPath();
// Shows a non-empty error list without waiting; tests replace it.
using LogOpener = std::function<void(const QString& path)>;
void setLogOpener(LogOpener opener);

// The whole build: header, data records from the month's rows, trailer and end record.
// Writes the error list (and shows it when it is not empty). Throws TransferError with the
// user's message when the file must not be written; database errors pass through.
TransferFile MakeFurikomiData(int kind, const DepositSettings& d, const QDate& furikomiDate,
                              const TransferMonth& month, jet::Database& syokuin, jet::Database& kihon);

// Writes the file under a working name beside path and renames it over path only when every
// byte is written; throws text::TextFileError on failure, leaving any old file untouched.
void WriteFurikomiFile(const QString& path, const TransferFile& file);

}  // namespace pelkan::transfer
