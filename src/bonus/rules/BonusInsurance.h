#pragma once
// Whether a bonus bears the social insurances by the employee's dates: no health, care or
// pension premium once the insurance ended with his leaving; care insurance from the day before
// the 40th birthday to the day before the 65th, pension to the day before the 70th and health
// insurance to the 75th birthday. A bonus paid in the month an insurance is gained bears it, one
// paid in the month it is lost does not. The premiums follow the staff flags but after the
// leaving; where the ages say otherwise the clerk is told.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace pelkan::bonus {

// The staff record's dates that decide the insurances (基本情報).
struct InsuranceDates {
    std::optional<QDate> birth;   // 生年月日
    std::optional<QDate> joined;  // 入職年月日
    std::optional<QDate> left;    // 退職年月日
};
// A stored date (a date, or a text in Gregorian or era form); none for Null or no date.
std::optional<QDate> StaffDateOf(const QVariant& v);

// The day the insurances of the present employment were lost by leaving: the day after it;
// none without a leaving date, or where a later joining date began another employment.
std::optional<QDate> LossDayByLeaving(const InsuranceDates& d);
// No health, care or pension premium is due on a bonus of (year, month): the insurance was lost
// by leaving in that month or before.
bool LostByLeaving(const InsuranceDates& d, int year, int month);

// The days the law sets by age.
QDate KaigoGainDay(const QDate& birth);   // the day before the 40th birthday
QDate KaigoLossDay(const QDate& birth);   // the day before the 65th birthday
QDate NenkinLossDay(const QDate& birth);  // the day before the 70th birthday
QDate KenpoLossDay(const QDate& birth);   // the 75th birthday (the late-elderly system)

// The staff flags the bonus computes with (計算区分: 1 有, else 無).
struct InsuranceFlags {
    int iryoHoken = 0, nenkin = 0;
    std::optional<int> kaigoHoken;
};

// What the clerk is told where the flags and the dates disagree for a bonus of (year, month),
// naming the employee: after the leaving, that its premiums are not computed; by age, which
// premium the law charges or not and that the flag is computed with. Empty where they agree.
QString InsuranceNotice(const QString& name, const InsuranceFlags& flags, const InsuranceDates& d, int year, int month);

}  // namespace pelkan::bonus
