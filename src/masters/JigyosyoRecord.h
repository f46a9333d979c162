#pragma once
// The business settings record (the single row of 事業所データ) as the settings editor shows
// and stores it, without widgets: the editor copies its boxes into JigyosyoValues and back.
#include "common/LoadedRow.h"
#include "common/RecordBinding.h"

#include <QString>
#include <array>
#include <optional>

namespace jet {
class Database;
class Recordset;
}

namespace pelkan::masters {

// What the editor's controls hold. A combo index of -1 means no entry is selected.
struct JigyosyoValues {
    QString SiyouNo, DataVer, Jigyosyo, YubinNo, Jusyo1, Jusyo2, TelNo1, TelNo2;
    QString GenzaiNen, GenzaiTuki, KijunNisu, KijunJikan, YukyuFuyo;
    bool Koteituki = false, Nyusyatuki = false;
    int CmbSiharai = -1, CmbSyukin = -1, CmbNenCho = -1;
    QString KyuyoSikyuBi;
    std::array<QString, 6> SyoyoSikyuTuki, SyoyoSikyuBi;
    std::array<QString, 5> Zangyo;
    std::array<QString, 8> Zeikin;
    QString TokuZeiTuki, TokuZeiRitu, TokuZeiGaku, NenTokuZeiRitu, NenTokuZeiGaku;
};

// The editor's fields: box, value, column with its conversions, and leave check, in the order
// a save writes the columns. Loading, saving, showing and gathering all go through it.
const binding::Binding<JigyosyoValues>& jigyosyoBinding();

// Column names of bonus date n (1..6): 賞与支給日１（月） and 賞与支給日１（日）.
QString bonusMonthColumn(int n);
QString bonusDayColumn(int n);

// A box's text as a number: digit-group commas and a decimal point allowed; none for a blank
// or any other text.
std::optional<double> numberOf(const QString& text);

// Fills the values from the current row. A Null or unreadable value shows as an empty box.
// The two grant options stay as they are when 有給付与更新月 is 0 or Null.
void ShowJigyosyoData(jet::Recordset& rs, JigyosyoValues& v);

// The row of 事業所データ as a save compares it. Throws on an engine error.
LoadedRow ReadJigyosyoRow(jet::Database& kyuyo);
struct JigyosyoSave {
    bool otherClerk = false;  // another clerk saved the row after `loaded`: nothing written
    LoadedRow stored;         // the row after the write, or as the other clerk left it
};
// Writes every column from the values into the single row (added when there is none) in one
// transaction, while the stored row is still `loaded` on the columns written. Each column
// stands alone: a box its column cannot take leaves that column as it was. Throws
// jet::JetError when the write fails, so the caller can tell the user and keep the boxes.
JigyosyoSave SaveJigyosyoRow(jet::Database& kyuyo, const JigyosyoValues& v, const LoadedRow& loaded);

// What a save must ask before 現在年度 / 現在月 typed over the stored ones move the processing
// month past closes that never ran: the months from the stored one up to the typed one whose rows
// (of employees with a pay master) no monthly close locked, and the yearly close when the typed
// year is a later one and the year holds rows. A month or year typed back asks too, naming what
// lies past it: the months closed from it on, the rows of later months, the years archived.
// Empty when nothing is passed over or typed back over: the same month, or a database without
// rows or archives (a new installation). Throws on an engine error.
QString SkippedClosesQuestion(jet::Database& kyuyo, const JigyosyoValues& v);

// The controls the input check can send the focus to.
enum class JigyosyoFocus { Unchanged, Jigyosyo, YubinNo, Jusyo1, TelNo1, GenzaiNen, KijunNisu, KaigoRitu };

struct InputCheck {
    bool ok = true;
    QString message;
    JigyosyoFocus focus = JigyosyoFocus::Unchanged;
};

// The required-field check of a save, stopping at the first failure.
InputCheck CheckInput(const JigyosyoValues& v);

// Leave checks of single boxes; an empty result passes, else the message to show. A blank box
// passes; text that is no number is refused, as its column could not store it as typed.
QString CheckDay(const QString& text);
QString CheckMonth(const QString& text);
// Bonus date n's day box beside its month box: a day that month never has (2/30, 4/31) is refused
// naming the box; 2/29 passes, as a leap year has it. Either box blank or refused by its own
// check passes here.
QString CheckBonusDay(int n, const QString& month, const QString& day);
// A number box's check names the box by its caption; atLeastZero refuses a negative number,
// places a number with more decimals than its column keeps (below 0: any decimals).
QString CheckNumber(const QString& caption, const QString& text, bool atLeastZero = false, int places = -1);
QString CheckNendo(const QString& text);
// The caption the editor shows beside a number box (SiyouNo, DataVer, KijunJikan, the rates,
// the caps and the special reduction boxes); empty for another control.
QString jigyosyoCaption(const QString& control);
// The amount boxes' reformatting on leave: a number gains digit-group commas, other text stays.
QString FormatAmount(const QString& text);

// The payslip item-count group of the editor, decided once from the row at opening.
struct MeisaiGroupState {
    bool labelVisible = true;   // LabelMeisaiCount
    bool optionsVisible = true;
    bool optionsEnabled = false;
    int mark = 0;               // 24, 30 or 0: the option marked at the first activation
    bool changeLabel = true;    // false: the label keeps its initial state
    bool changeOptions = true;  // false: the options keep their initial state
};
MeisaiGroupState meisaiGroupState(int year, int month, int siyouNo, int loadedMeisaiSu);
// The count in force: 24 when 明細24 is yes, else 明細数, 24 when that is Null.
int loadedMeisaiCount(jet::Recordset& rs);

}  // namespace pelkan::masters
