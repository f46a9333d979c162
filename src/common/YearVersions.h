#pragma once
// The year versions of the screens: the one table that says which form of a family serves a
// processing month. The menu, the registrations hub and the tax editors all read it.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pelkan {

// What a version asks of the installation besides the processing month.
enum class VersionCondition {
    Always,
    SiyouBangoBelow200,        // layout number (仕様番号) below 200
    SiyouBango200With24Items,  // layout number 200 or more and 24 payslip items
};

// The settings the conditions read.
struct VersionSettings {
    int siyouBango = 0;
    int meisaiSu = 0;
};

struct YearVersion {
    QString family;    // the screen as the menu knows it ("FrmTou0", "FrmZeihyo" ...)
    int fromNengetu;   // first processing month (yyyymm) it serves; 0 for the oldest form
    QString formName;  // the registered form name of this version
    VersionCondition condition = VersionCondition::Always;
    bool keepsMenu = false;  // the menu stays open beside it
};

bool conditionHolds(VersionCondition c, const VersionSettings& s);

// Every family's versions, oldest first within a family; versions of one month differ by
// their conditions.
const QList<YearVersion>& yearVersions();

// The version of family that serves the processing month nengetu (yyyymm) under the settings:
// among the versions of the latest month not after nengetu, the first whose condition holds.
// Null for an unknown family, or when no condition of that month holds.
const YearVersion* versionFor(const QString& family, int nengetu, const VersionSettings& s = {});
// Its form name; empty when there is none.
QString versionForm(const QString& family, int nengetu, const VersionSettings& s = {});
// The form names of a family, oldest first.
QStringList versionForms(const QString& family);

// The processing months (yyyymm) a version serves: from its row's first month to the month before
// the family's next version begins (999912 for the latest).
struct VersionMonths {
    int first = 0, last = 999912;
};
// None for a form the table does not name.
std::optional<VersionMonths> versionMonths(const QString& formName);

}  // namespace pelkan
