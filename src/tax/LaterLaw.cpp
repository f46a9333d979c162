#include "tax/LaterLaw.h"

using namespace Qt::StringLiterals;

namespace pelkan::tax {

QStringList LaterLawDifferences(LawTask task, int year, int month) {
    QStringList d;
    const int ym = year * 100 + month;
    switch (task) {
    case LawTask::Monthly:
    case LawTask::Bonus:
        if (ym >= 202406 && ym <= 202412)
            d << u"2024年6月以降に支払う給与・賞与の定額減税（令和6年分の月次減税）を差し引きません。"_s;
        if (year >= 2026)
            d << (task == LawTask::Monthly
                      ? u"2026年1月からの月額表・電算機計算の特例（令和8年分：基礎控除額、給与所得控除額）ではなく、2020年分の税表で計算します。"_s
                      : u"2026年1月からの賞与に対する源泉徴収税額の算出率の表（令和8年分）ではなく、2020年分の税表で計算します。"_s);
        break;
    case LawTask::Yearend:
        if (year == 2024)
            d << u"令和6年分の定額減税（年調減税）を差し引きません。"_s;
        if (year >= 2025)
            d << u"2025年分からの基礎控除（58万円以上）、給与所得控除の最低額（65万円）、扶養親族等の所得要件（58万円以下）と特定親族特別控除ではなく、2020年分の規則（基礎控除48万円、最低額55万円、所得要件48万円以下）で計算します。"_s;
        break;
    }
    return d;
}

QString LaterLawNotice(LawTask task, int year, int month) {
    const QStringList d = LaterLawDifferences(task, year, month);
    if (d.isEmpty())
        return {};
    const QString when = task == LawTask::Yearend ? u"%1年分の年末調整"_s.arg(year)
                                                  : u"%1年%2月の%3"_s.arg(year).arg(month).arg(
                                                        task == LawTask::Monthly ? u"給与"_s : u"賞与"_s);
    return u"%1は、このプログラムの税表・計算（2020年分まで）と法令が次の点で異なります。\r\n"_s.arg(when) +
           u"・"_s + d.join(u"\r\n・"_s) +
           u"\r\nこのまま計算しますので、税額は国税庁の税額表等と照らし合わせてください。"_s;
}

}  // namespace pelkan::tax
