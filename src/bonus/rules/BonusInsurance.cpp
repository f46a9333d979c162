// The social insurances of a bonus by the employee's leaving and age.
#include "bonus/rules/BonusInsurance.h"

#include "common/ClassDatetime.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

namespace {

// Turns an employee's birth, joining and leaving dates into the days on which insurances begin or
// end, and compares the months of those days with the month of a bonus. Months are compared as
// year × 100 + month, so December 2024 (202412) sorts before January 2025 (202501). Leaving takes
// precedence: InsuranceNotice compares flags with ages only when LostByLeaving is false. Nothing
// here keeps state or changes a flag; the notice is only text.
int monthOf(const QDate& d) { return d.year() * 100 + d.month(); }

// The day before the n-th birthday: the day an age is reached, also for one born on 29 February.
QDate dayBeforeBirthday(const QDate& birth, int years) { return birth.addDays(-1).addYears(years); }

QString dateText(const QDate& d) { return u"%1年%2月%3日"_s.arg(d.year()).arg(d.month()).arg(d.day()); }
QString monthText(const QDate& d) { return u"%1年%2月"_s.arg(d.year()).arg(d.month()); }

}  // namespace

std::optional<QDate> StaffDateOf(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const QDate d = v.toDate();
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    const QString text = v.toString().trimmed();
    qint32 ymd = 0;
    if (text.isEmpty() || !DatetimeObj().ParseDate(text, ymd))
        return std::nullopt;
    // The parsed number is split by its decimal digits: 20250331 gives 2025, 3 and 31.
    const QDate d(ymd / 10000, ymd / 100 % 100, ymd % 100);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

std::optional<QDate> LossDayByLeaving(const InsuranceDates& d) {
    // Joining on the leaving day itself does not cancel the leaving; only a later joining date
    // does.
    if (!d.left || (d.joined && *d.joined > *d.left))
        return std::nullopt;
    return d.left->addDays(1);
}

bool LostByLeaving(const InsuranceDates& d, int year, int month) {
    const std::optional<QDate> loss = LossDayByLeaving(d);
    // Leaving on 30 March 2025 loses the insurances on 31 March, so the March bonus is already
    // free; leaving on 31 March loses them on 1 April, and the March bonus still bears them.
    return loss && monthOf(*loss) <= year * 100 + month;
}

// Born on 1 April 1985, the day is 31 March 2025, so the March bonus already counts.
QDate KaigoGainDay(const QDate& birth) { return dayBeforeBirthday(birth, 40); }
QDate KaigoLossDay(const QDate& birth) { return dayBeforeBirthday(birth, 65); }
QDate NenkinLossDay(const QDate& birth) { return dayBeforeBirthday(birth, 70); }
QDate KenpoLossDay(const QDate& birth) { return dayBeforeBirthday(birth, 75).addDays(1); }

QString InsuranceNotice(const QString& name, const InsuranceFlags& flags, const InsuranceDates& d, int year, int month) {
    const int bonus = year * 100 + month;
    const QString thisBonus = u"この賞与（%1年%2月）"_s.arg(year).arg(month);
    // A care flag without a value compares unequal to 1 and counts as no care insurance.
    const bool kaigo = flags.kaigoHoken == 1;
    if (LostByLeaving(d, year, month)) {
        if (flags.iryoHoken != 1 && flags.nenkin != 1 && !kaigo)
            return {};
        // LostByLeaving is true only with a leaving date, so the loss day and d.left both hold a
        // value here.
        const QDate loss = *LossDayByLeaving(d);
        return u"%1さんは%2に退職しています。健康保険・厚生年金保険の資格を失う日はその翌日（%3）で、"_s
               u"%4以後に支払う賞与には健康保険料・介護保険料・厚生年金保険料がかかりません。"_s
               u"%5のこれらの保険料は計算しません（雇用保険料は計算します）。"_s
            .arg(name, dateText(*d.left), dateText(loss), monthText(loss), thisBonus);
    }
    if (!d.birth)
        return {};
    const QDate& birth = *d.birth;
    QStringList said;
    // One insurance whose flag disagrees with the law: the day the law sets, whether the bonuses
    // from its month on or those before it bear the premium, and what the flag made of it.
    const auto disagree = [&](const QString& what, const QString& day, const QDate& date, bool fromThen, bool charges,
                              const QString& flag, const QString& premium) {
        // The flag word is the opposite of what the law says: where a premium is due, the flag is
        // 無 and nothing was computed. The two texts number their placeholders separately.
        said << u"%1さんの%2：%3（%4）で、%5%6に支払う賞与には%7がかかり%8。職員登録の%9"_s
                    .arg(name, what, day, dateText(date), monthText(date), fromThen ? u"以後"_s : u"より前"_s, premium,
                         charges ? u"ます"_s : u"ません"_s, flag) +
                u"が「%1」のため、%2の%3%4。"_s.arg(charges ? u"無"_s : u"有"_s, thisBonus, premium,
                                                      charges ? u"は計算していません"_s : u"を計算しています"_s);
    };
    const QDate kenpoLoss = KenpoLossDay(birth);
    if (flags.iryoHoken == 1 && bonus >= monthOf(kenpoLoss))
        disagree(u"健康保険"_s, u"資格を失う日は後期高齢者医療制度に移る75歳の誕生日"_s, kenpoLoss, true, false,
                 u"医療保険"_s, u"健康保険料"_s);
    const QDate kaigoGain = KaigoGainDay(birth), kaigoLoss = KaigoLossDay(birth);
    const QString gain = u"資格を得る日は40歳の誕生日の前日"_s;
    // The gain month is inside the range and the loss month outside.
    const bool kaigoAge = bonus >= monthOf(kaigoGain) && bonus < monthOf(kaigoLoss);
    // At most one care case applies. A care flag that is off is reported only when the health flag
    // is on.
    if (kaigo && bonus < monthOf(kaigoGain))
        disagree(u"介護保険"_s, gain, kaigoGain, false, false, u"介護保険"_s, u"介護保険料"_s);
    else if (kaigo && !kaigoAge)
        disagree(u"介護保険"_s, u"資格を失う日は65歳の誕生日の前日"_s, kaigoLoss, true, false, u"介護保険"_s, u"介護保険料"_s);
    else if (!kaigo && flags.iryoHoken == 1 && kaigoAge)
        disagree(u"介護保険"_s, gain, kaigoGain, true, true, u"介護保険"_s, u"介護保険料"_s);
    const QDate nenkinLoss = NenkinLossDay(birth);
    if (flags.nenkin == 1 && bonus >= monthOf(nenkinLoss))
        disagree(u"厚生年金保険"_s, u"資格を失う日は70歳の誕生日の前日"_s, nenkinLoss, true, false, u"年金"_s,
                 u"厚生年金保険料"_s);
    if (said.isEmpty())
        return {};
    // Health, care and pension can each add a line; the closing request appears once.
    return said.join(u"\r\n"_s) + u"\r\n職員登録の計算区分を確かめてください。"_s;
}

}  // namespace pelkan::bonus
