#pragma once
// The department summary of one month's salary or bonus: the item totals of every department
// split by pay account and pay type (部門別集計), the insurance figures of every department
// (部門別集計保険), and the grand total over all departments ("総部門合計"). The whole month is
// gathered in memory from one reading of its rows and the staff records, then written into the
// two work tables in one transaction, so the tables never hold half a run. No widgets.
#include "common/Currency.h"
#include "common/TableNames.h"
#include "platform/Progress.h"
#include "summary/rules/KintaiValue.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace jet { class Database; }

namespace pelkan::summary {

enum SummaryKind { KyuyoSummary = 0, SyoyoSummary = 1 };

inline const QString& kSyukeiTable = tables::BumonSyukei;
inline const QString& kHokenTable = tables::BumonSyukeiHoken;
inline const QString kGrandTotal = QStringLiteral("総部門合計");

// What a run depends on, as the shared settings hold it when the run starts.
struct SummaryContext {
    int kind = KyuyoSummary;  // anything but 0 is a bonus run
    int month = 0;            // 計算月 of the rows
    int meisaiSu = 20;
    // Rates in hundredths of a per mille, caps in yen. Held wide so no sum of them overflows.
    qint64 syahoKojinRitu = 0, syahoJigyonusiRitu = 0, kaigoHokenRitu = 0, syoyoNenkinRitu = 0, jidoKyosyutuKin = 0;
    qint64 syahoJogenGaku = 0, nenkinJogenGaku = 0;
    bool bonus() const { return kind != KyuyoSummary; }
    static SummaryContext fromSettings(int kind);
};

// One seeded item: its row group (分類番号), number (項目番号) and printed name.
struct SummaryItem {
    int bunrui = 0;
    int komoku = 0;
    QString name;
    int nyuryoku = 0;  // 入力区分 of an attendance item
    QString column;    // the month row's column it adds (勤怠k, 支給n, 控除m); none for payment rows
};

// The items of the payslip layout a run seeds, and the pay lines excluded from employment
// insurance (給与種別 5) within the item count.
struct SummaryLayout {
    QList<SummaryItem> kintai, sikyu, kojo;
    QList<int> excludedLines;
    // Reads 勤怠登録テーブル and 給与明細テーブル or 賞与明細テーブル; an engine error throws.
    static SummaryLayout read(jet::Database& kyuyo, const SummaryContext& ctx);
};

// The five payment and head-count rows every department has.
const QList<SummaryItem>& totalItems();

// The eight pay-type columns in table order, then the three row totals.
constexpr int kPayTypeColumns = 8;
const QStringList& payTypeColumnNames();
const QStringList& rowTotalColumnNames();
// The pay-type column of an employee: 支払科目 (trimmed "賃金" or anything else) and 給与計算
// (0 月給, 1 日給, 2 時給, 3 年俸); -1 for a pay type that is none of these.
int payTypeColumn(const QString& siharaiKamoku, const QVariant& kyuyoKeisan);

// A row of 部門別集計. Amounts are whole yen, attendance quantities ten-thousandths.
struct SummaryRow {
    QString department;
    SummaryItem item;
    std::array<std::optional<qint64>, kPayTypeColumns> cells{};
    std::array<std::optional<qint64>, 3> totals{};  // 俸給合計, 賃金合計, 総合計
    bool grandTotal = false;
    // The texts the table holds: attendance by its kind, the head count of a department as a
    // plain number, every other figure "#,##0"; empty where nothing was added.
    QString cellText(int column) const;
    QString totalText(int which) const;
};

// The columns of 部門別集計保険 the run writes, in table order.
enum HokenLong {
    RosaiJoyoNinzu, RosaiJoyoKingaku, RosaiRinjiNinzu, RosaiRinjiKingaku, KoyoNinzu, KoyoKingaku,
    KoreiNinzu, KoreiKingaku, SyahoNinzu, SyahoSikyu, NenkinNinzu, NenkinSikyu, KaigoNinzu, KaigoSikyu,
    JidoNinzu, RosaiJoyoTaisyogai, RosaiRinjiTaisyogai, KoyoTaisyogai, KoreiTaisyogai, kHokenLongCount
};
enum HokenAmount { SyahoTokubetu, NenkinTokubetu, KaigoHokenryo, JidoKyosyutu, kHokenAmountCount };
const QStringList& hokenLongColumnNames();
const QStringList& hokenAmountColumnNames();

// A row of 部門別集計保険: counts and yen; the premiums and the child contribution unrounded.
struct HokenRow {
    QString department;
    std::array<std::optional<qint64>, kHokenLongCount> counts{};
    std::array<std::optional<Currency>, kHokenAmountCount> amounts{};
};

// An employee of the month that the summary could not count, and why.
struct SkippedEmployee {
    qint64 id = 0;
    QString name;
    QString reason;
};

struct SummaryResult {
    int monthRows = 0;
    QStringList departments;  // the month rows' departments, "総部門合計" not included
    QList<SummaryRow> rows;   // seeded order: item by item, every department then the grand total
    QList<HokenRow> hoken;    // the departments, then the grand total
    QList<SkippedEmployee> skipped;
    bool stopped = false;  // the user stopped the run after monthRows rows: the result is partial

    const SummaryRow* row(const QString& department, int bunrui, int komoku) const;
    const HokenRow* hokenRow(const QString& department) const;
    // "職員ID 12 山田　太郎：所属名がありません" a line, for the user.
    QString skippedText() const;
};

// The whole summary of the month: departments, seeded rows, the employee loop, the bonus
// premiums and the grand totals. Reads only; an engine error throws and nothing is written.
// The progress is told after each month row how many are read, of the stage's whole; a stop
// ends the run there (stopped).
SummaryResult CalcBumonSyukei(jet::Database& kyuyo, jet::Database& syokuin, const SummaryContext& ctx,
                              Progress* progress = nullptr);

// Empties both work tables and writes the result, in one transaction; a missing work table is
// created first. An empty result only empties them.
void WriteSummaryTables(jet::Database& kyuyo, const SummaryResult& result);

// Creates 部門別集計, or 部門別集計保険 with its full column set and the index NewIndex.
void CreateSummaryTables(jet::Database& kyuyo, const QString& table);

}  // namespace pelkan::summary
