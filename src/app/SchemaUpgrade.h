#pragma once
// Brings the three databases of an older installation up to the structure this version uses:
// missing columns and tables are added, renamed columns get their new names, a few work-table
// columns are retyped and the year-end tax tables of the known years are created.
// Every step tests its own target, so a second run changes nothing; each group of changes
// runs in a transaction of its own, so a group is either done whole or not at all.
#include <QString>
#include <functional>

namespace jet {
class Database;
}

namespace pelkan::app {

// Reads a per-user setting of the program (section, key); an empty text when it is not set.
using SettingReader = std::function<QString(const QString& section, const QString& key)>;

// Runs the whole upgrade. An engine error stops it at the failing group (that group is rolled
// back, the groups before it stay done) and reaches the caller as jet::JetError.
// The payslip item count is read afterwards by the caller (GetMeisaiCount).
void upgradeSchema(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon,
                   const SettingReader& readSetting);

// The same on the program's shared database handles and its own per-user settings.
void upgradeSchema();

}  // namespace pelkan::app
