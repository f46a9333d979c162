#pragma once
// When an employee's leaving date ends his employment: the one reading of 入職年月日 and
// 退職年月日 that the year-end calculation, the slips, the withholding book and the yearly close's
// retiree list share, and what the staff registration and the calculation tell the clerk when the
// record's dates disagree.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace pelkan {

// A stored or typed date (a date value, or a text in Gregorian or era form); none otherwise.
std::optional<QDate> StaffDateOf(const QVariant& value);

struct StaffDates {
    QVariant nyusyoku, taisyoku;  // 入職年月日, 退職年月日 as stored or typed
    std::optional<int> zaisyoku;  // 在職状況: 0 在職, 1 休職, 2 退職, 3 保留

    // The leaving date, when it ends his employment: a later joining date makes it the end of an
    // earlier one, which he has since come back from.
    std::optional<QDate> leaving() const;
    // The month of that leaving when it falls in the year, else 0: a leaving date of another year
    // makes no leaver of the year.
    int leftMonthIn(int year) const;
    // He has left by the end of the year: a retiree of the yearly close.
    bool leftBy(int year) const;
    // What the dates say against each other (在職 with a leaving date, joined after leaving), for
    // the clerk; empty when they agree.
    QString problem() const;
};

}  // namespace pelkan
