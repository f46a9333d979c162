#pragma once
// The pay master's calculations, widget-free: the registered items, the formula items, the
// unit prices with the overtime base, and the paid-leave renewal month. They take and return
// amounts and pay types; the record (PayMasterRecord.h) turns them into the screen's texts.
#include "common/Currency.h"
#include "common/SharedSettings.h"
#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace pelkan::paymaster {

// One pay or deduction item as the item set-up reads it from 給与登録テーブル.
struct PayItem {
    QString label;    // first four characters of the name; empty: the item is not registered
    int nyuryoku = 0; // 入力区分 (2 formula, 11 unit-price amount)
    int zangyo = 0;   // 残業計算区分 (1 and 2 enter the overtime base)
    QVariant siki;    // 計算式, Null when none
    bool named() const { return !label.isEmpty(); }
    bool enterable() const { return named() && nyuryoku < 10; }
};

struct ItemSetup {
    int meisaiSu = 20;
    QList<PayItem> items;  // index 0 is item 1; 2N items
    int half() const { return meisaiSu == 30 ? 26 : 20; }
    int boxCount() const { return 2 * half(); }
};

// The items 1..2N in item-number order, the i-th row standing for item i.
ItemSetup LoadKyuyoItems(jet::Database& db, int meisaiSu);

// A text that reads as a number as a whole (blanks, sign, thousands separators, decimals).
std::optional<double> ReadNumber(const QString& text);
// The amount a box text holds, to four places; none when the text is no number.
std::optional<Currency> ReadAmount(const QString& text);
// The amounts of box texts, in their order.
QList<std::optional<Currency>> AmountsOf(const QStringList& boxes);


// The pay types, as LblKyuyo shows them.
enum class PayType { Other, Gekkyu, Nikkyu, Jikyu, Nenpo };
inline const QString kGekkyu = QStringLiteral("月給");
inline const QString kNikkyu = QStringLiteral("日給");
inline const QString kJikyu = QStringLiteral("時給");
inline const QString kNenpo = QStringLiteral("年俸");
inline const QString kZangyoAri = QStringLiteral("残業有");
// The type a caption of LblKyuyo names; Other for any other text.
PayType PayTypeOf(const QString& caption);

// The formula items among pay items 1..N, recomputed from the typed amounts (index 0 is item 1):
// every formula sees the typed amounts only, never another formula's result. Whole yen for each
// formula item; none where the box keeps what it shows (a formula that cannot be evaluated for
// 月給 staff, and every other item). Other pay types get 0.
QList<std::optional<qint64>> KeisanValues(const ItemSetup& setup, PayType pay,
                                          const QList<std::optional<Currency>>& typed);

// Empty when the rule can be used; otherwise why not (数値2 = 0 would divide by zero).
QString CheckTankaRule(const TankaJoken& rule);

struct ZangyoInput {
    PayType pay = PayType::Other;
    std::optional<int> condition;  // TxtTankaSansyutu as a number, when it is one
};
// The overtime base (whole yen) and the unit prices as rounded by the rule's 端数 (unrounded
// with 端数 0); none where nothing was computed. The rules are applied by the monthly
// calculation's own functions, in the currency type.
struct ZangyoFigures {
    Currency base;
    std::optional<Currency> unit, futu, sinya;
};
ZangyoFigures ZangyoValues(const ItemSetup& setup, const QList<std::optional<Currency>>& amounts,
                           const ZangyoInput& in, const SharedSettings& s);

// Whether the condition 3 "俸給(10H)" can be offered: row ID 5 with 数値1, 数値2, 数値4 above 0.
bool CheckHokyu10H(jet::Database& db);

// The entries of ComboTanka (text, condition number) by the employee's 支払科目.
using TankaEntries = QList<QPair<QString, int>>;
TankaEntries TankaEntriesFor(const QVariant& siharaiKamoku, bool hokyu10H);
// What a condition the list does not offer is refused with, naming the box and what it offers;
// empty: c is offered.
QString TankaRefusal(const TankaEntries& offered, int c);

// The renewal month of one employee for the setting: 0..12 as set; 20 + n the n-th month after
// the month of joining, always 1..12; Null without a month of joining under such a setting.
QVariant YukyuFuyoMonth(int setting, std::optional<int> hireMonth);
// Month 1..12 of a 入職年月日 text; nullopt when it is no date.
std::optional<int> HireMonth(const QVariant& nyusyoku);
// Applies the setting to the pay master of every employee of 基本情報. Returns the number of
// masters written; an engine error is thrown after the employees before it were written.
int UpdateYukyuFuyoTuki(jet::Database& kyuyo, jet::Database& syokuin, int setting);

}  // namespace pelkan::paymaster
