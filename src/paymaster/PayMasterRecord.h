#pragma once
// The pay master record (給与マスター) as the screen shows it: a plain type holding the texts of
// the boxes and labels, with its load and save. The screen and the batch go through these.
#include "common/LoadedRow.h"
#include "common/RecordBinding.h"
#include "paymaster/PayCalc.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace pelkan::paymaster {

// "#,##0": whole yen, halves away from zero, thousands grouped.
QString FormatAmount(Currency value);

// The screen's captions that the overtime figures read.
struct ZangyoCaptions {
    QString kyuyo;          // LblKyuyo
    QString zangyo;         // LblZangyo
    QString tankaSansyutu;  // TxtTankaSansyutu
};
// The four derived captions, "#,##0" or empty.
struct ZangyoResult {
    QString syukei;  // ZangyoSyukei
    QString nitiji;  // LabelNitiji
    QString futu;    // LabelFutu
    QString sinya;   // LabelSinya
};
// The unrounded figures show as the screen always showed them: the unit rounded down, the
// ordinary price a half away from zero, the late-night price a half to the even yen.
ZangyoResult Zangyo(const ItemSetup& setup, const QStringList& boxes, const ZangyoCaptions& in,
                    const SharedSettings& s);
// Recomputes the boxes of the formula items among pay items 1..N (see KeisanValues); boxes
// holds the 2N box texts.
void Keisan(const ItemSetup& setup, const QString& kyuyo, QStringList& boxes);

// The salary-scale list CmbHokyu: 俸給表Ⅰ..Ⅳ with the codes 1..4.
const QStringList& HokyuNames();

struct PayMasterView {
    QString txtId;                          // TxtId: the employee to load
    std::optional<qint32> genzaiSyokuinId;  // the employee shown; none: a save writes nothing

    // Staff header.
    QString name, syozoku, haizoku;         // TxtName, TxtSyozoku, TxtHaizoku
    QString lblZangyo, lblKyuyo, lblZei;    // LblZangyo, LblKyuyo, LblZei
    QString keiken;                         // LabelKeiken
    TankaEntries comboTanka;                // ComboTanka

    // Master boxes.
    QString syokyu, syokyuSu, yukyu, yukyuZan;  // TxtSyokyu, TxtSyokyuSu, TxtYukyu, TxtYukyuZan
    QString tankaSansyutu;                      // TxtTankaSansyutu
    QString keiyaku;                            // TextKeiyaku
    bool keiyakuVisible = false;                // LabelKeiyaku and TextKeiyaku shown (時給 staff)
    QString hokyu, kyu, go;                     // TxtHokyu, TxtKyu, TxtGo
    int hokyuIndex = -1;                        // selection of CmbHokyu
    QString juminZei6;                          // KingakuJuminZei6
    QStringList boxes;                          // Kingaku(1..2N)

    // Derived figures.
    QString syukei, futu, sinya, nitiji;  // ZangyoSyukei, LabelFutu, LabelSinya, LabelNitiji

    // The shown employee's 給与マスター row as loaded (or last saved): the save writes only
    // while the stored row is still this one.
    LoadedRow loaded;

    QString hokyuName() const { return hokyuIndex >= 0 && hokyuIndex < HokyuNames().size() ? HokyuNames()[hokyuIndex] : QString(); }
    ZangyoCaptions zangyoInput() const { return {lblKyuyo, lblZangyo, tankaSansyutu}; }
};

// What the record needs of the screen's set-up.
struct RecordContext {
    ItemSetup setup;
    bool quarterDays = false;  // the paid-leave attendance item counts quarter days (入力区分 6)
    bool anyCondition = false; // 単価算出条件 1..3 shown as stored, whatever the pay account (standalone form)
    // June of the processing year takes 6月住民税. When it does not, the box is not offered, the
    // load shows it empty and the save stores 0: a figure typed for a June that deducts the
    // standing amount must not be taken by a later June.
    bool juneJuminzei = true;
    // The month the length of service is counted to: the processing month, as the rest of the
    // screen reads it (the computer's date only while no processing month is held).
    QDate serviceTo = QDate::currentDate();
};

// The record's fields in one table: the staff header shown only, then the master's boxes and
// captions with their columns in 給与マスター, their conversions, the checks before a save and
// a new employee's values. The item boxes are not in it: they follow the item set-up.
const binding::Binding<PayMasterView>& payMasterBinding(const RecordContext& ctx);

struct Outcome {
    bool ok = true;
    QString message;  // why it failed, for the user
    // A save: another clerk saved the row after it was loaded, and nothing was written.
    bool otherClerk = false;
    // A save: the row as stored after the write, or as the other clerk left it.
    LoadedRow stored = {};
};

// Whether the list of unit-price conditions offers 俸給(10H), asked of the rules each time the
// list is filled; false when the rules cannot be read.
bool Hokyu10HOffered();

// "3年5ヶ月" from 入職年月日 to the month of `to`; no or an invalid date gives 0年0ヶ月.
QString KeikenText(const QVariant& nyusyoku, const QDate& to);

// Shows the employee of v.txtId. On failure v keeps everything it showed and the outcome says why.
Outcome KyuyoMasterLoad(PayMasterView& v, const RecordContext& ctx, const SharedSettings& s = sharedSettings());
// Writes the shown employee's master, creating the row; nothing without an employee shown.
// Texts that are no number are refused before anything is written; a failure writes nothing,
// and so does a row another clerk saved since v.loaded was taken (otherClerk).
Outcome KyuyoMasterSave(const PayMasterView& v, const RecordContext& ctx, const SharedSettings& s = sharedSettings());
// Empty when every box the save reads can be stored; otherwise the message naming the first one.
QString CheckForSave(const PayMasterView& v, const RecordContext& ctx);

// Recomputes the derived figures of v.
void ApplyZangyo(PayMasterView& v, const RecordContext& ctx, const SharedSettings& s = sharedSettings());
// The caption of the first derived figure that the amounts of v's boxes make too large for its
// long-integer column (残業集計額, 普通残業, 深夜残業, 日時割給); empty when all fit.
QString OverflowingTotal(const PayMasterView& v, const RecordContext& ctx, const SharedSettings& s = sharedSettings());

}  // namespace pelkan::paymaster
