#pragma once
// What the grid's boxes accept and where the focus may rest: the attendance notation, the
// checks of the Enter key and the focus rules of each input mode, as plain values.
#include "monthly/rules/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace pelkan::monthly {

// The text as "##0.00" for 入力区分 6 (quarter days), else "##0.0"; a text that is no number
// is given back unchanged.
QString FormatKintai(int nyuryokuKubun, const QString& text);
QString FormatKintaiValue(int nyuryokuKubun, Currency value);
// The text as "#,##0" when it is a number (halves away from zero), else "0".
QString FormatAmountText(const QString& text);

// The message the Enter key shows for an attendance text already formatted for its row;
// empty when the value is accepted.
QString CheckKintaiEnter(int nyuryokuKubun, const QString& formatted);

inline const QString kMsgNotNumeric = QStringLiteral("数値を入力して下さい．");
inline const QString kMsgUnder8Hours = QStringLiteral("８時間未満で設定して下さい．");
inline const QString kMsgUnder60Minutes = QStringLiteral("６０分未満で設定して下さい．");
inline const QString kMsgUnder6 = QStringLiteral("６未満で設定して下さい．");
inline const QString kMsgQuarterDays = QStringLiteral("１／４日単位で設定してください．");
inline const QString kMsgNotNegative = QStringLiteral("０以上で設定して下さい．");

enum class Family { Kintai, Sikyu, Kojo };

// Where the focus ends when a box of the grid receives it.
struct FocusResult {
    Family family = Family::Kintai;
    int index = 1;        // 1-based box index
    bool select = false;  // its text selected
};

// The grid's rows as the focus rules see them: labelled rows and the 計算区分 of each pay
// and deduction line (index 0 is row 1).
struct FocusRows {
    QList<bool> kintaiLabelled, sikyuLabelled, kojoLabelled;
    QList<int> sikyuKeisan, kojoKeisan;
};

// Follows the rules from the box that received the focus (mode: the list index of the mode
// combo, -1 none) until a box keeps it. A round that comes back to a box already passed
// leaves the focus there.
FocusResult ResolveFocus(const FocusRows& rows, int mode, Family family, int index);

}  // namespace pelkan::monthly
