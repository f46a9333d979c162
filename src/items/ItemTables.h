#pragma once
// The code tables of the item and layout tables with their labels, the completion of the
// item tables, and the checks of a cell typed into the item grids. Widget-free.
#include "common/Currency.h"
#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace pelkan::items {

struct CodeEntry {
    QString label;
    int code;
};
using CodeList = QList<CodeEntry>;

// Pick-list contents, in the order the lists show them.
const CodeList& KyuyoNyuryokuCodes();   // 入力区分 of 給与登録テーブル
const CodeList& ZangyoCodes();          // 残業計算区分
const CodeList& KintaiNyuryokuCodes();  // 入力区分 of 勤怠登録テーブル
const CodeList& HyojiCodes();           // 表示区分
const CodeList& KintaiSyubetuCodes();   // 勤怠種別

// The label of the first entry with the code; empty text when there is none.
QString CodeLabel(const CodeList& list, int code);
bool HasCode(const CodeList& list, int code);
// The number a typed text reads as, full-width digits and signs as the ASCII ones; none for
// text that is no number, and for empty text. For codes and the test of an unchanged cell,
// which must see every decimal typed.
std::optional<double> readNumber(const QString& text);
// An amount or a unit-price rule's number a typed text reads as, to four places (a half to
// even), full-width digits as the digits they are, thousands commas dropped; none for text
// that is no number, and for empty text.
std::optional<Currency> readAmount(const QString& text);
// The value an amount is handed to a Double column (or a whole-number one, which the engine
// rounds) as: columnValueOf it, the whole number or the double nearest the decimal.
QVariant DoubleColumnValue(Currency v);
// The decimal with at least minDecimals places and no trailing zero beyond them ("1.5",
// "173.333", with 2 "160.00").
QString DecimalText(Currency v, int minDecimals = 0);
QString GetNyuryokuKubunName(int code);
QString GetZangyoKubunName(int code);
QString GetKeisanKubunName(int code);
QString GetKintaiName(int code);
QString GetKazeiKubunName(int code);
QString GetKyuyoSyubetuName(int code);

// Half-size P: pay items 1..P, deduction items P+1..2P.
inline int HalfSize(int meisaiCount) { return meisaiCount == 30 ? 26 : 20; }

// Adds the rows numbered 1..target that the table lacks, each with only its number set.
// Existing rows keep their numbers (stored amounts are tied to them); rows above target stay.
// One transaction: all missing rows are added or none. Returns the number of rows added.
int CompleteItemTable(jet::Database& db, const QString& table, const QString& keyColumn, int target);

// The check of a pay or deduction item's formula where it is typed (grid column or formula box):
// empty text when it is good or empty, otherwise the message that says why. A formula may use
// the amounts K1..K30 and K, numbers, operators and the engine's functions, nothing else.
QString CheckItemFormula(const QString& text);

// The pages of the item editor's grids.
enum class ItemPage { Kyuyo = 0, Koujo = 1, Kintai = 2 };

inline const QString kNameTooLong = QStringLiteral("漢字で６文字以内で入力して下さい．");
inline const QString kCodeRefused = QStringLiteral("入力されたコードは使用できません．再度入力して下さい．");

// What becomes of a cell typed into an item grid, before the grid stores it.
struct CellCheck {
    bool accepted = true;
    QString message;            // shown when refused; the cell stays in edit
    QVariant stored;            // the value written when accepted
    std::optional<int> select;  // the code its pick list then shows
    bool toFormula = false;     // a unit-price entry: the focus goes to the page's formula box
};
// column is the grid column (0 the number, never edited).
CellCheck CheckItemCell(ItemPage page, int column, const QString& text);

}  // namespace pelkan::items
