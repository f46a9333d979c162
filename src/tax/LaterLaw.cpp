#include "tax/LaterLaw.h"

#include "common/Currency.h"
#include "tax/TaxYears.h"

using namespace Qt::StringLiterals;

namespace pelkan::tax {

namespace {

// The law of the year-end adjustment from 2025: the basic deduction up to a total income, and the
// least employment income deduction.
constexpr qint64 kKisoUpTo2025 = 23500000, kKiso2025 = 580000, kLeastKyuyoKojo2025 = 650000;

// An amount as the notices write it: 2,400万円, 55万円, 162万5千円.
QString manYen(qint64 yen) {
    QString s = formatYen(yen / 10000) + u"万"_s;
    if (yen % 10000 >= 1000)
        s += QString::number(yen % 10000 / 1000) + u"千"_s;
    return s + u"円"_s;
}

// The least employment income deduction of a year-end set's rows: its first band of a fixed
// amount; 0 when none.
qint64 leastKyuyoKojo(const QList<NenchoBuiltinRow>& rows) {
    for (const NenchoBuiltinRow& r : rows)
        if (r.rate == 0 && r.kojo > 0)
            return r.kojo;
    return 0;
}

// The rows of the year-end set named by prefix, as the row that brings it holds them.
const QList<NenchoBuiltinRow>& nenchoSetRows(const QString& prefix, const QList<TaxYear>& table) {
    static const QList<NenchoBuiltinRow> none;
    for (const TaxYear& y : table)
        if (!prefix.isEmpty() && QString::number(y.fromYear) == prefix)
            return y.nenchoKojogo;
    return none;
}

}  // namespace

QStringList LaterLawDifferences(LawTask task, int year, int month, const QList<TaxYear>& table) {
    QStringList d;
    const int ym = year * 100 + month;
    const int reiwa = year - 2018;
    const TaxYear& row = taxYearOf(year, table);
    switch (task) {
    case LawTask::Monthly:
    case LawTask::Bonus: {
        if (ym >= 202406 && ym <= 202412)
            d << u"令和6年分の定額減税（月次減税：甲欄の人の本人と、同一生計配偶者・扶養親族1人につき各3万円）を、"
                 u"2024年6月以降に支払う給与・賞与の所得税から差し引きません。"_s;
        // The settings hold the employment-insurance rate in whole per mille.
        if (ym >= 202504 && ym <= 202603)
            d << u"2025年4月から2026年3月までの雇用保険料率（被保険者負担）は、一般の事業で1000分の5.5、農林水産・清酒製造の事業と"
                 u"建設の事業で1000分の6.5です。事業所データの「労働保険掛率」は1000分の1単位の整数しか持てないため、"
                 u"このプログラムはこの料率で計算できません。"_s;
        // The tables revised for 2026, while the month is taxed by an older set.
        const int set = row.withholding.toInt();
        if (year >= 2026 && set < 2026)
            d << (task == LawTask::Monthly
                      ? u"2026年1月から改正された源泉徴収税額表（令和%1年分の月額表の甲欄・乙欄）と電子計算機等の特例"
                        u"（基礎控除と給与所得控除の引上げを織り込んだもの）ではなく、令和%2年分の税表で計算します。"_s.arg(reiwa)
                            .arg(set - 2018)
                      : u"2026年1月から改正された賞与に対する源泉徴収税額の算出率の表（令和%1年分）と、前月の給与がないときなどに"
                        u"使う月額表ではなく、令和%2年分の表で計算します。"_s.arg(reiwa).arg(set - 2018));
        break;
    }
    case LawTask::Yearend: {
        const int set = row.nencho.toInt();
        if (year == 2024)
            d << u"令和6年分の定額減税（年調減税：本人と、同一生計配偶者・扶養親族1人につき各3万円）を、"
                 u"年税額（住宅借入金等特別控除の後、復興特別所得税を加える前）から差し引きません。"_s;
        if (year >= 2025) {
            // The year's own basic deduction and least employment income deduction, where they
            // are not the law's.
            const bool kisoOfTheLaw = !row.nenchoKiso.isEmpty() && row.nenchoKiso.first().upTo == kKisoUpTo2025 &&
                                      row.nenchoKiso.first().amount == kKiso2025;
            if (!kisoOfTheLaw) {
                // The additions between 1.32 and 6.55 million yen are those of 2025 and 2026 only.
                QString kiso = year <= 2026 ? u"基礎控除：合計所得金額2,350万円以下は58万円（132万円以下は95万円、655万円以下は所得に応じて"
                                              u"88万円・68万円・63万円）。"_s
                                            : u"基礎控除：合計所得金額2,350万円以下は58万円（132万円以下は95万円）。"_s;
                if (!row.nenchoKiso.isEmpty())
                    kiso += u"このプログラムは%1以下で%2です。"_s.arg(manYen(row.nenchoKiso.first().upTo),
                                                                       manYen(row.nenchoKiso.first().amount));
                d << kiso;
            }
            if (const qint64 least = leastKyuyoKojo(nenchoSetRows(row.nencho, table)); least != kLeastKyuyoKojo2025)
                d << u"給与所得控除の最低額：給与の収入金額190万円以下は65万円。このプログラムは%1です。"_s.arg(manYen(least));
            // The income limits and the new deduction of 2025, while the year-end set is older.
            if (set < 2025)
                d << u"所得の要件：同一生計配偶者・扶養親族は合計所得金額58万円以下、ひとり親の子は総所得金額等58万円以下、"
                     u"配偶者特別控除は配偶者の合計所得金額58万円超133万円以下、勤労学生は85万円以下。"
                     u"このプログラムは48万円以下、48万円以下、48万円超133万円以下、75万円以下です。"_s
                  << u"特定親族特別控除（19歳以上23歳未満の親族で合計所得金額58万円超123万円以下の人、最高63万円）は、"
                     u"このプログラムにはありません。"_s;
        }
        if (year >= 2026 && set < 2026)
            d << u"2026年分以後の改正も織り込んでいません。"_s;
        break;
    }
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

QString LaterLawNotice(LawTask task, int year, int month, LawStage stage, const QList<TaxYear>& table) {
    const QStringList d = LaterLawDifferences(task, year, month, table);
    if (d.isEmpty())
        return {};
    const QString when = task == LawTask::Yearend ? u"%1年分の年末調整"_s.arg(year)
                                                  : u"%1年%2月の%3"_s.arg(year).arg(month).arg(
                                                        task == LawTask::Monthly ? u"給与"_s : u"賞与"_s);
    // The rules named are those that tax this month or year.
    const TaxYear& row = taxYearOf(year, table);
    const int set = (task == LawTask::Yearend ? row.nencho : row.withholding).toInt();
    return u"%1の法令は、このプログラムがそれに使う税表・規則（%2年分（令和%3年分）から適用されたもの）と"_s
               u"次の点が異なります。\r\n"_s.arg(when).arg(set).arg(set - 2018) +
           u"・"_s + d.join(u"\r\n・"_s) +
           (stage == LawStage::Before ? u"\r\nこのまま計算しますので、税額は国税庁の税額表等と照らし合わせてください。"_s
                                      : u"\r\nこのプログラムの税表・規則で計算しました。税額は国税庁の税額表等と照らし合わせてください。"_s);
}

}  // namespace pelkan::tax
