#pragma once
// The entry rules of the registration screen's boxes: input method, length, what entering and
// leaving a box does and where Enter goes; the date forms and the dependant-count warnings.
#include "staff/StaffProfile.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace pelkan::staff {

enum class ImeMode { None, Disabled, Off, Hiragana, HalfKatakana };

struct FieldRule {
    const char* control;
    ImeMode ime;
    int maxLength;        // 0: no limit
    bool selectAll;       // entering selects the whole text
    const char* enterTo;  // the box Enter moves to; nullptr: Enter does nothing
    bool passEnter;       // the combos pass the key on after moving; text boxes swallow it
};

const std::vector<FieldRule>& FieldRules();
const FieldRule* FindFieldRule(const QString& control);
// The input method of a box on the version's screen.
ImeMode ImeOf(const FieldRule& rule, const StaffProfile& profile);

// Birth date: entering shows a readable date in the short era form (R03/04/01); leaving shows
// it in the long form (令和3年4月1日). Other texts stay as they are.
QString DateOnEnter(const QString& text, bool twoDigitYears = false);
struct DateLeave {
    QString text;     // what the box shows after leaving
    QString message;  // non-empty: the text is refused, the focus goes back to the box
};
// Leaving a date box: a readable date is shown in the long era form, an empty box is accepted,
// anything else is refused with the message (caption: 生年月日, 就職年月日, 退職年月日).
DateLeave DateOnLeave(const QString& text, const QString& caption, bool twoDigitYears = false);

// The account number box: empty, or half-width digits only; else the message that refuses it.
// How many digits a bank takes is the transfer file's check.
QString CheckKouzano(const QString& text);

// A dependant count box's number of persons; none when its text is no whole number from 0 to
// what the column holds.
std::optional<qint64> CountOfPersons(const QString& text);
// Leaving a dependant count box: a text that is no count of persons (a fraction, below zero,
// too large, no number at all) is refused with a message naming the box by its caption; an
// empty box passes, and becomes 0 as the check below has it.
QString CheckFuyouCount(const QString& text, const QString& caption);

// Leaving dependant count box index (0..7): every box that holds no number is set to "0";
// the warning for that box, empty when none. spouseNone: the spouse option 無 is chosen.
QString CheckFuyou(std::array<QString, 8>& counts, int index, bool spouseNone,
                   FuyouCheck rule = FuyouCheck::WithSpouse);

}  // namespace pelkan::staff
