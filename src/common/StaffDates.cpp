#include "common/StaffDates.h"

#include "common/ClassDatetime.h"

using namespace Qt::StringLiterals;

namespace pelkan {

std::optional<QDate> StaffDateOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    QDate d;
    if (value.typeId() == QMetaType::QDate) {
        d = value.toDate();
    } else if (value.typeId() == QMetaType::QDateTime) {
        d = value.toDateTime().date();
    } else {
        const QString text = value.toString().trimmed();
        qint32 ymd = 0;
        if (text.isEmpty() || !DatetimeObj().ParseDate(text, ymd)) return std::nullopt;
        d = QDate(ymd / 10000, ymd / 100 % 100, ymd % 100);
    }
    return d.isValid() ? std::optional(d) : std::nullopt;
}

std::optional<QDate> StaffDates::leaving() const {
    const std::optional<QDate> left = StaffDateOf(taisyoku);
    if (!left) return std::nullopt;
    if (const std::optional<QDate> joined = StaffDateOf(nyusyoku); joined && *joined > *left) return std::nullopt;
    return left;
}

int StaffDates::leftMonthIn(int year) const {
    const std::optional<QDate> d = leaving();
    return d && d->year() == year ? d->month() : 0;
}

bool StaffDates::leftBy(int year) const {
    const std::optional<QDate> d = leaving();
    return d && d->year() <= year;
}

QString StaffDates::problem() const {
    const std::optional<QDate> left = StaffDateOf(taisyoku);
    if (!left) return {};
    const std::optional<QDate> joined = StaffDateOf(nyusyoku);
    auto text = [](const QDate& d) { return d.toString(u"yyyy/MM/dd"_s); };
    if (joined && *joined > *left)
        return u"就職年月日（%1）が退職年月日（%2）より後です．退職年月日は前の勤務のものとして扱います．"_s.arg(
            text(*joined), text(*left));
    if (zaisyoku == 0)
        return u"在職状況が在職ですが，退職年月日（%1）が入力されています．"_s.arg(text(*left));
    return {};
}

}  // namespace pelkan
