#include "tax/LaterLaw.h"

#include "common/Currency.h"
#include "tax/TaxYears.h"

using namespace Qt::StringLiterals;

namespace pelkan::tax {

QStringList LaterLawDifferences(LawTask task, int year, int month) {
    QStringList d;
    const int ym = year * 100 + month;
    const int reiwa = year - 2018;
    switch (task) {
    case LawTask::Monthly:
    case LawTask::Bonus:
        if (ym >= 202406 && ym <= 202412)
            d << u"令和6年分の定額減税（月次減税：甲欄の人の本人と、同一生計配偶者・扶養親族1人につき各3万円）を、"
                 u"2024年6月以降に支払う給与・賞与の所得税から差し引きません。"_s;
        // The settings hold the employment-insurance rate in whole per mille.
        if (ym >= 202504 && ym <= 202603)
            d << u"2025年4月から2026年3月までの雇用保険料率（被保険者負担）は、一般の事業で1000分の5.5、農林水産・清酒製造の事業と"
                 u"建設の事業で1000分の6.5です。事業所データの「労働保険掛率」は1000分の1単位の整数しか持てないため、"
                 u"このプログラムはこの料率で計算できません。"_s;
        // Until the tax years hold a set of 2026 or later.
        if (year >= 2026 && newestWithholdingSet() < 2026)
            d << (task == LawTask::Monthly
                      ? u"2026年1月から改正された源泉徴収税額表（令和%1年分の月額表の甲欄・乙欄）と電子計算機等の特例"
                        u"（基礎控除と給与所得控除の引上げを織り込んだもの）ではなく、令和%2年分の税表で計算します。"_s.arg(reiwa)
                            .arg(newestWithholdingSet() - 2018)
                      : u"2026年1月から改正された賞与に対する源泉徴収税額の算出率の表（令和%1年分）と、前月の給与がないときなどに"
                        u"使う月額表ではなく、令和%2年分の表で計算します。"_s.arg(reiwa).arg(newestWithholdingSet() - 2018));
        break;
    case LawTask::Yearend:
        if (year == 2024)
            d << u"令和6年分の定額減税（年調減税：本人と、同一生計配偶者・扶養親族1人につき各3万円）を、"
                 u"年税額（住宅借入金等特別控除の後、復興特別所得税を加える前）から差し引きません。"_s;
        if (year >= 2025) {
            // The additions between 1.32 and 6.55 million yen are those of 2025 and 2026 only.
            d << (year <= 2026 ? u"基礎控除：合計所得金額2,350万円以下は58万円（132万円以下は95万円、655万円以下は所得に応じて"
                                 u"88万円・68万円・63万円）。このプログラムは2,400万円以下で48万円です。"_s
                               : u"基礎控除：合計所得金額2,350万円以下は58万円（132万円以下は95万円）。"
                                 u"このプログラムは2,400万円以下で48万円です。"_s)
              << u"給与所得控除の最低額：給与の収入金額190万円以下は65万円。このプログラムは162万5千円以下で55万円です。"_s
              << u"所得の要件：同一生計配偶者・扶養親族は合計所得金額58万円以下、ひとり親の子は総所得金額等58万円以下、"
                 u"配偶者特別控除は配偶者の合計所得金額58万円超133万円以下、勤労学生は85万円以下。"
                 u"このプログラムは48万円以下、48万円以下、48万円超133万円以下、75万円以下です。"_s
              << u"特定親族特別控除（19歳以上23歳未満の親族で合計所得金額58万円超123万円以下の人、最高63万円）は、"
                 u"このプログラムにはありません。"_s;
        }
        if (year >= 2026)
            d << u"2026年分以後の改正も織り込んでいません。"_s;
        break;
    }
    return d;
}

int OtsuranReductionYen(int year) {
    // The amount of the monthly table by the first year of the tables that give it: 1,580 yen
    // with the 5 % bottom rate of 2007, 1,610 yen with the 2.1 % surtax of 2013.
    static constexpr struct {
        int fromYear, yen;
    } kAmounts[] = {{2013, 1610}, {2007, 1580}};
    for (const auto& a : kAmounts)
        if (year >= a.fromYear)
            return a.yen;
    return 0;
}

QString OtsuranReductionNotice(int year, int month, const QStringList& employees) {
    if (employees.isEmpty())
        return {};
    // A long list is cut: the clerk needs the rule and where to start, not every name in a box.
    constexpr int kShown = 20;
    QString list = u"・"_s + employees.mid(0, kShown).join(u"\r\n・"_s);
    if (employees.size() > kShown)
        list += u"\r\n　ほか%1人"_s.arg(employees.size() - kShown);
    const int yen = OtsuranReductionYen(year);
    const QString amount = yen > 0 ? formatYen(yen) + u"円（%1年分の税額表の額）"_s.arg(year)
                                   : u"%1年分の税額表に定める額"_s.arg(year);
    return u"%1年%2月の給与で、次の乙欄の人は扶養親族等を申告しています。\r\n"_s.arg(year).arg(month) + list +
           u"\r\n乙欄の税額から、従たる給与についての扶養控除等申告書に記載された扶養親族等1人につき"_s + amount +
           u"を差し引くことは、このプログラムでは計算しません。"_s
           u"この人たちの税額は国税庁の税額表と照らし合わせ、差し引いた額を手打で入力してください。"_s;
}

QString LaterLawNotice(LawTask task, int year, int month, LawStage stage) {
    const QStringList d = LaterLawDifferences(task, year, month);
    if (d.isEmpty())
        return {};
    const QString when = task == LawTask::Yearend ? u"%1年分の年末調整"_s.arg(year)
                                                  : u"%1年%2月の%3"_s.arg(year).arg(month).arg(
                                                        task == LawTask::Monthly ? u"給与"_s : u"賞与"_s);
    const int newest = newestWithholdingSet();
    return u"%1の法令は、このプログラムの税表・規則（最も新しいものは%2年分（令和%3年分）から適用されたもの）と"_s
               u"次の点が異なります。\r\n"_s.arg(when).arg(newest).arg(newest - 2018) +
           u"・"_s + d.join(u"\r\n・"_s) +
           (stage == LawStage::Before ? u"\r\nこのまま計算しますので、税額は国税庁の税額表等と照らし合わせてください。"_s
                                      : u"\r\nこのプログラムの税表・規則で計算しました。税額は国税庁の税額表等と照らし合わせてください。"_s);
}

}  // namespace pelkan::tax
