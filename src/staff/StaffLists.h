#pragma once
// The paid-leave grant list and the pay-raise list: their queries over the pay master joined
// with the staff tables (the staff database attached to the payroll database while a list is
// open, nothing stored in the payroll file), the grant rule, the month columns, the length of
// service and the formulas their prints receive.
#include "platform/db/Database.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace pelkan::staff {

// Alias under which the staff database is attached to the payroll database.
inline const QString kStaffAlias = QStringLiteral("SYOKUIN");

// Attaches the staff database to the payroll database for the lifetime of the object.
class StaffAttachment {
public:
    StaffAttachment(jet::Database& kyuyo, const QString& syokuinPath);
    ~StaffAttachment();
    StaffAttachment(const StaffAttachment&) = delete;
    StaffAttachment& operator=(const StaffAttachment&) = delete;
    bool attached() const { return attached_; }
    const QString& error() const { return error_; }

private:
    jet::Database& db_;
    bool attached_ = false;
    QString error_;
};

// ---- paid leave
inline constexpr double kYukyuCap = 20.0;

// The remainder after a grant entered in a row's 有給日数: what the row's last grant added
// (after the cap) is taken back and the new one added, so a correction counts once; a result
// above 20 becomes 20.
double GrantRemainder(double remainder, double previouslyAdded, double grant);

// The start month typed for the usage view: 1..12; 0 or below means 12; anything else none.
std::optional<int> ParseStartMonth(const QString& text);
// The twelve months from start, 12 followed by 1.
std::array<int, 12> MonthsFrom(int start);
// Column name and heading of month m: "4月有給使用数", "4月".
QString UsageColumn(int month);
// Formulas 0..23: Y1={給与マスター.4月有給使用数}, Tuki1='4月', ...
QStringList YukyuMonthFormulas(int start);

// The employees listed: in service, grant month equal to month (grant view) or any grant
// month (usage view, month 0), in number order.
QList<qint32> YukyuIds(jet::Database& kyuyo, int month);
// True when 勤怠登録テーブル counts paid leave in quarter days (勤怠種別 5 with 入力区分 6).
bool YukyuQuarterDays(jet::Database& kyuyo);

// ---- pay raise
// 経験年数: whole years in full-width digits with 年 (left out for 0 years), then months with 月;
// none when the hire date is unreadable or after the processing month.
std::optional<QString> KeikenNensu(const QString& hireDate, int year, int month);
// Employees in service whose 昇給月 is month, in number order, with their 入職年月日.
struct RaiseRow {
    qint32 id = 0;
    QString hireDate;
};
QList<RaiseRow> SyokyuRows(jet::Database& kyuyo, int month);
// Rewrites 経験年数 of every listed employee (empty when no length can be given).
void UpdateKeikenNensu(jet::Database& kyuyo, int year, int month);
// The pay item (1..20) of input kind 3 (本俸) with the highest number; none when there is none.
std::optional<int> BasePayItem(jet::Database& kyuyo);

// Text formulas of the prints.
QString QuotedFormula(const QString& name, const QString& value);  // Name='va''lue'

}  // namespace pelkan::staff
