#pragma once
// The monthly withholding income tax: the tables of a year's set with their rates read as
// decimals, and the primary- and secondary-column computer methods on them. Widget-free and
// database-free once the tables are loaded.
#include "monthly/rules/Money.h"
#include "monthly/rules/MonthlyProfile.h"
#include "tax/TablePeriod.h"
#include "tax/TaxReaders.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::monthly {

struct DecRateRow {
    qint64 bound = 0;  // inclusive upper bound; 0: open
    Currency rate;     // percent, as the decimal stored
    qint64 kojo = 0;
};

struct FuyoSettings {
    qint64 kouranFuyo = 0;   // 甲欄扶養控除
    Currency otsuSyu;        // 乙主賃掛率
    Currency otsuJu;         // 乙従賃掛率
    qint64 otsuranFuyo = 0;  // 乙欄扶養控除
};

// One table as loaded: its rows, or why it could not be read.
template <typename Row>
struct LoadedTable {
    QString name;
    QList<Row> rows;
    QString error;  // non-empty: missing or unreadable
    bool ok() const { return error.isEmpty(); }
};

struct WithholdingTables {
    QString prefix;
    LoadedTable<tax::KyuyoKojogoRow> kojogo;  // <P>給与所得控除後の額
    LoadedTable<DecRateRow> kouran;           // <P>給与甲欄税率表
    // The rates of the secondary column's step: <P>給与乙欄税率表 (rate layout), or before 2015
    // the unprefixed 給与甲欄税率表.
    LoadedTable<DecRateRow> otsuran;
    // The secondary column's bands: <P>給与乙欄階差表, or before 2015 <P>給与乙欄税率表.
    LoadedTable<tax::KaisaRow> kaisa;
    std::optional<FuyoSettings> settings;     // 給与扶養・他控除 ID 1
    QString settingsError;
    // The years the rows of a set without prefix serve, as recorded; none for a year's own set.
    std::optional<tax::TablePeriod> period;
    // Those of the unprefixed 甲 rows a year's own set takes its secondary-column step rates from.
    std::optional<tax::TablePeriod> stepPeriod;
};

// Reads a set; each table on its own, so one missing table spoils only what needs it.
WithholdingTables LoadWithholdingTables(jet::Database& kyuyo, const QString& prefix, const MonthlyProfile& profile);

// The sets a screen has read, each read once while it is open. A set is kept by prefix and
// profile, since the profile decides which tables the set holds and how their rows are read.
class WithholdingCache {
public:
    explicit WithholdingCache(jet::Database* kyuyo = nullptr) : db_(kyuyo) {}
    // A copy finds its sets again: the one asked for last is the original's.
    WithholdingCache(const WithholdingCache& o) : db_(o.db_), sets_(o.sets_) {}
    WithholdingCache& operator=(const WithholdingCache& o) {
        db_ = o.db_;
        sets_ = o.sets_;
        last_ = nullptr;
        return *this;
    }
    const WithholdingTables& tables(const QString& prefix, const MonthlyProfile& profile);
    // Tables of a caller's own for the prefix; without a profile they serve every profile.
    void put(WithholdingTables t, const MonthlyProfile* profile = nullptr);
    void clear() {
        sets_.clear();
        last_ = nullptr;
    }

private:
    jet::Database* db_;
    QHash<QString, WithholdingTables> sets_;
    // The set asked for last: every employee's tax asks for the same one.
    const WithholdingTables* last_ = nullptr;
    QString lastPrefix_;
    int lastProfile_ = -1;  // what of the profile the set was loaded for
};

struct TaxInput {
    int year = 0;           // processing year
    int zeikin = -1;        // 1 甲, 2 乙
    int mode = 0;           // list index of the mode: −1..2
    Currency taxable;       // 課税対象額 shown
    int fuyo = 0;           // dependant count shown
    bool spouse = false;    // 控除有 / 老控有
    int kasanNinzu = 0;
    bool rounensya = false;  // 老年者
};

struct TaxResult {
    bool computed = false;  // false: the box keeps what it holds
    qint64 tax = 0;
    // Why it could not be computed, whatever the reason (for the user); empty otherwise. A tax
    // with a reason is no tax: nothing may be stored as if it were one.
    QString error;
};

// The basic deduction the chain subtracts for a monthly amount in a processing year.
Currency KisoKojoFor(const MonthlyProfile& profile, int year, Currency amount);

// Employment-income deduction D(x), rounded up to the yen; nullopt when no row applies.
std::optional<Currency> KyuyoKojo(const QList<tax::KyuyoKojogoRow>& rows, Currency x);

// 扶養親族等の数 as the withholding tables count it, the monthly table and the bonus table alike:
// the dependants, the spouse, one for each own status and disabled dependant, and 老年者 in the
// years the profile counts him.
qint64 FuyoSinzokuSu(const MonthlyProfile& profile, const TaxInput& in);

TaxResult CalcKyuyoZei(const MonthlyProfile& profile, const WithholdingTables& t, const TaxInput& in);

}  // namespace pelkan::monthly
