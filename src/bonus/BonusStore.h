#pragma once
// The storage of the bonus rows 賞与: one row per employee and month of the processing year,
// keyed by (職員ID, 計算月), read, written and deleted by both key columns; the previous month's
// taxable pay the bonus tax reads; and the per-bonus setting of a period over six months.
#include "bonus/rules/BonusModel.h"
#include "monthly/MonthlyStore.h"

#include <QString>
#include <array>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::bonus {

using monthly::SaveOutcome;

// A row of 賞与 as the screen loads and stores it. nullopt in a line means "not written" (a
// line without caption) or, when loaded, Null.
struct BonusRow {
    qint32 syokuinId = 0;
    QString simei;
    int keisanTuki = 0;
    std::optional<Currency> santei;  // 算定率
    int kyuyoKeisan = 0, iryoHoken = 0, nenkin = 0, kaigoHoken = 0, kinmuSyubetu = 0;
    QString syozoku, haizoku;  // empty: Null
    int keisanKubun = 0;       // 0, 1, 2 the input mode; −1 (True) confirmed
    int fuyoSyaSu = 0;
    std::array<std::optional<qint64>, kLines + 1> sikyu{};  // 1..20
    std::array<std::optional<qint64>, kLines + 1> kojo{};   // 1..20
    std::optional<qint64> syotokuZei;  // not written without an income-tax line
    qint64 syakaiHokenKei = 0, kazeiTaisyo = 0, sikyuGokei = 0, kojoGokei = 0, sasihiki = 0, furikomi = 0,
           genkin = 0;
    std::optional<qint64> rodoHokenRyo;  // not written without a labour-insurance line
    qint64 kaigoHokenRyo = 0;
    std::optional<QString> bikou;  // Null when blank
    qint64 honpo = 0;
    int koyoHoken = 0;
    // Whether the save writes the staff codes (給与計算 … 勤務種別, 雇用保険); without them
    // those columns keep what the row held.
    bool staffCodes = true;

    bool confirmed() const { return keisanKubun == -1; }
};

// The stored row; nullopt when there is none. Throws on an engine error.
std::optional<BonusRow> LoadBonusRow(jet::Database& db, qint32 syokuinId, int month);
// Writes the row (updated when it exists, else added) and, with markNencho, marks the employee's
// year-end row "未調整", the two in one transaction; a failure leaves both as they were and says
// why. With a loaded row taken, the stored row must still be that one (see SaveKeyedRow).
SaveOutcome SaveBonusRow(jet::Database& db, const BonusRow& row, bool markNencho = true, const LoadedRow& loaded = {},
                         const std::optional<ProcessingPeriod>& opened = {});
// The stored row of the employee and month as a save compares it. Throws on an engine error.
LoadedRow ReadBonusRow(jet::Database& db, qint32 syokuinId, int month);
void DeleteBonusRow(jet::Database& db, qint32 syokuinId, int month);

// 給与（月次）.課税対象額 of the month before in this data; nullopt in January or without a row.
// Throws on an engine error.
std::optional<qint64> LoadPrevKazei(jet::Database& db, qint32 syokuinId, int month);

struct PrevKazei {
    std::optional<qint64> kazei;  // yen; none without a row
    PrevKazeiFrom from = PrevKazeiFrom::None;
};
// The previous month's 課税対象額 the bonus tax reads. In January it is December of the year
// before: in this data while the yearly close has not run, else in the archive the close left
// in dataFolder. Throws on an engine error of this data; an archive that cannot be read is
// reported as such.
PrevKazei LoadPrevMonthKazei(jet::Database& db, const QString& dataFolder, qint32 syokuinId, int year, int month);

// The health-insurance bases (each bonus's total capped by perBonusCap, in whole thousands) of
// the employee's bonuses of the fiscal year (April to March) of (year, month) before this month:
// from January to March those of April to December of the year before too, read in this data
// while the yearly close has not run, else in the archive the close left in dataFolder. Only the
// bonuses he was in the health insurance for count. Throws on an engine error of this data; an
// archive that cannot be read counts nothing.
qint64 EarlierKenpoBases(jet::Database& db, const QString& dataFolder, qint32 syokuinId, int year, int month, qint64 perBonusCap);

// Whether the bonus of the processing month (yyyymm) covers more than six months: kept in
// T_賞与計算 under 種類 4 and 番号 yyyymm, beside the other bonus settings.
bool LoadOverSixMonths(jet::Database& db, int yyyymm);
// False with the reason in why when it cannot be stored.
bool SaveOverSixMonths(jet::Database& db, int yyyymm, bool over, QString* why);

}  // namespace pelkan::bonus
