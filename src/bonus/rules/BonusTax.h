#pragma once
// The withholding income tax of a bonus: the rate of the bonus table by the previous month's
// taxable pay, or, where the table's note says it must not be used, the monthly table applied
// to a sixth (a twelfth) of the bonus. Widget-free and database-free once the tables are loaded.
#include "bonus/rules/BonusProfile.h"
#include "monthly/rules/WithholdingTax.h"
#include "tax/TaxReaders.h"

#include <optional>

namespace jet {
class Database;
}

namespace pelkan::bonus {

using monthly::Currency;

struct BonusTaxTables {
    QString prefix;
    monthly::LoadedTable<tax::SyoyoKouranRow> kouran;    // <P>賞与甲欄税率表
    monthly::LoadedTable<tax::SyoyoOtsuranRow> otsuran;  // <P>賞与乙欄税率表
    // The years the rows of the set without prefix serve, as recorded; none for a year's own set.
    std::optional<tax::TablePeriod> period;
};

// Reads both tables of a year's set, each on its own, so a missing one spoils only its column.
BonusTaxTables LoadBonusTaxTables(jet::Database& kyuyo, const QString& prefix);

struct BonusTaxInput {
    int year = 0;          // processing year
    int zeikin = -1;       // 1 甲, 2 乙, anything else: no tax computed
    int mode = 0;          // 0 自動計算, 1 手打１, 2 手打２ (nothing computed)
    Currency taxable;      // the bonus's 課税対象額
    int fuyo = 0;          // dependants shown, without the spouse
    bool spouse = false;   // 控除有 / 老控有
    // The own statuses and disabled dependants that count as dependants, as the month counts them.
    int kasanNinzu = 0;
    bool rounensya = false;  // 老年者
    // The previous month's 課税対象額 (pay after social insurance), yen; none without a row.
    std::optional<qint64> prevKazei;
    bool overSixMonths = false;  // the bonus covers more than six months
};

struct BonusTaxResult {
    bool computed = false;       // false: the tax line keeps what it holds
    qint64 tax = 0;
    bool monthlyMethod = false;  // computed through the monthly table
    // Why it could not be computed, whatever the reason (for the user); a tax with a reason is
    // no tax: nothing may be stored as if it were one.
    QString error;
};

// The dependants the bonus table is read with: 扶養親族等の数 as the month counts it.
int BonusDependants(const BonusProfile& profile, const BonusTaxInput& in);

// The bonus table may not be used: no previous-month pay, that pay not above its insurance, or
// a bonus above ten times the previous month's pay after insurance.
bool UsesMonthlyMethod(const BonusTaxInput& in);

// The tax of one bonus; the monthly set is read through the cache only when needed.
BonusTaxResult CalcSyoyoZei(const BonusProfile& profile, const BonusTaxTables& tables,
                            monthly::WithholdingCache& monthlyTaxes, const BonusTaxInput& in);

}  // namespace pelkan::bonus
