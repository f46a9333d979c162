#pragma once
// What the transfer data file dialog does without its widgets: the consignor settings it
// remembers, the month's totals, the checks of its entries and the OK flow that writes the file.
#include "platform/db/Database.h"
#include "transfer/rules/TransferFile.h"

#include <QDate>
#include <optional>

namespace pelkan::transfer {

inline const QString MsgPrompt = QStringLiteral("内容を確認してＯＫをクリックしてください");
inline const QString MsgSaving = QStringLiteral("保存中です");
inline const QString MsgBuilding = QStringLiteral("データを作成し保存しています．．．");
inline const QString MsgDone = QStringLiteral("正常に終了しました．");
inline const QString MsgAbend = QStringLiteral("異常終了しました！！！");
inline const QString MsgNoData = QStringLiteral("銀行に振り込むデータが存在しません．");
inline const QString MsgNamesCut = QStringLiteral("振込データを保存しました．次の名前は欄に収まらないため切って書きました．");
inline const QString MsgOverwrite = QStringLiteral("同じファイル名が存在します．．．上書きしますか？");

// Section deposit of the installation's settings (DepositSettingsFile): read trimmed, written
// as the boxes hold them. The consignor is the installation's, never shared by another
// installation of the same user; values an earlier version kept per user are taken over once.
DepositSettings LoadDepositSettings();
void SaveDepositSettings(const DepositSettings& d);
// The installation's deposit.ini, kept where its clerk can write.
QString DepositSettingsFile();
// classify: 1 普通, 2 当座, 4 貯蓄預金; anything else chooses none (0).
int ClassifyKind(const QString& stored);
// The file the dialog proposes: the one written last, else the documents folder.
QString LastAccessPath();
void SaveLastAccessPath(const QString& path);

// "　　　【給与振込】" or "　　　【賞与振込】".
QString KindCaption(int syubetu);
// The date box's text: 5月25日.
QString FurikomiDateText(const QDate& date);
// The date box read in half-width: 5月25日, 5/25 (in the given year), 2024/5/25, 令和6年5月25日.
QDate ReadFurikomiDate(const QString& text, int year);

struct SaveTotals {
    qint64 count = 0, total = 0, notTransferable = 0;
};
// Employees paid by transfer (payment code not 0) who have nothing to transfer this month.
qint64 CountNotTransferable(jet::Database& kyuyo, jet::Database& syokuin, int syubetu, int month);
// The month's count and sum; not transferable are the employees above and those whose transfer
// the file's checks refuse.
SaveTotals TotalsOf(const TransferMonth& month, jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon);

// The characters of the consignor name the header holds.
inline constexpr int ItakuMeiLength = 40;
enum class InputField { None, ItakuCode, ItakuMei, GinkoCode, SitenCode, KozaNo, FurikomiDate };
struct InputCheck {
    QString message;  // empty when every entry passes
    InputField focus = InputField::None;
};
// A box's own check, made where it is typed and again by "ＯＫ": the codes and the account take
// digits only, the consignor name the banks' characters. Empty passes; the message names the box.
QString CheckTyped(InputField field, const QString& text);
// The consignor name as it is kept: converted into the banks' characters where it can be.
QString KeptItakuName(const QString& typed);
// A box's text as it is kept: the name as above; full-width digits of a code or the account
// read as the digits they show. A text the box's check refuses is kept as typed.
QString KeptTyped(InputField field, const QString& typed);
InputCheck CheckInput(const DepositSettings& d, const QString& dateText, int year);

// The dialog as the OK flow sees it.
class SaveView {
public:
    virtual ~SaveView() = default;
    virtual DepositSettings deposit() const = 0;
    virtual QString dateText() const = 0;
    virtual void setMessage(const QString& text) = 0;
    virtual void setFocusTo(InputField field) = 0;
    virtual void showTotals(const SaveTotals& totals) = 0;
    virtual void setBusy(bool busy) = 0;
    // The file to write; nullopt when the file dialog was cancelled.
    virtual std::optional<QString> chooseFile(const QString& proposed) = 0;
};

// "ＯＫ": checks, asks for the file (and before overwriting one, No the default), reads the month
// of the typed date once, shows its totals, builds the records from that reading and writes the
// file whole. Returns true when the file was written.
bool RunOk(SaveView& view, int syubetu, int year, jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon);

}  // namespace pelkan::transfer
