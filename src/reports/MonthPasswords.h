#pragma once
// The twelve month passwords of the data year (T_月次パスワード): read for the print dialog and
// the password grid, and written all together. No widgets.
#include <QString>
#include <array>

namespace jet { class Database; }

namespace pelkan::reports {

inline constexpr int MonthPasswordMaxLength = 20;

// Month m's password at index m - 1, as stored; months without a row are empty.
using MonthPasswordSet = std::array<QString, 12>;

// Rows whose 処理月 is not a month 1-12 are left out. An engine error throws.
MonthPasswordSet LoadMonthPasswords(jet::Database& kyuyo);
// The month's password trimmed; empty when none is stored.
QString GetMonthPassword(jet::Database& kyuyo, int month);
bool ExistsMonthPassword(jet::Database& kyuyo, int month);
// Writes all twelve, trimmed, in one transaction: either every month is stored or none is.
// An engine error throws after the rollback.
void SaveMonthPasswords(jet::Database& kyuyo, const MonthPasswordSet& passwords);

}  // namespace pelkan::reports
