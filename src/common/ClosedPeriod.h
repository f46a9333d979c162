#pragma once
// A screen that loaded its rows before a close must not write them after it: the close has
// locked the month's rows, carried them forward and copied them, or emptied the year. Each save
// of such a screen compares, inside its own write transaction, the processing period it was
// opened in with the one stored now.
#include <QString>

namespace jet {
class Database;
}

namespace pelkan {

struct SharedSettings;

// The business's processing period: 現在年度, 現在月 and whether December is closed (年次更新).
struct ProcessingPeriod {
    int year = 0, month = 0;
    bool yearReady = false;
    bool operator==(const ProcessingPeriod&) const = default;
};

// The period the program loaded into its shared settings.
ProcessingPeriod PeriodOf(const SharedSettings& s);
// The period stored in 事業所データ now. Throws on an engine error.
ProcessingPeriod StoredPeriod(jet::Database& kyuyo);

enum class ClosedSince { No, Month, Year };
// What closed since a screen was opened in `opened`: the year when 現在年度 moved on; the month
// when 現在月 moved on or December was closed. With wholeYear (the year-end input) only the
// yearly close counts. A row without a processing month has seen no close.
ClosedSince ClosedBetween(const ProcessingPeriod& opened, const ProcessingPeriod& now, bool wholeYear = false);

// What a save (or a deletion) refused for a close says: whose data (name + what, "給与データ") of
// which period was not written (or deleted), and why.
QString ClosedMeanwhileMessage(ClosedSince closed, const ProcessingPeriod& opened, const QString& name,
                               const QString& what, bool deletion = false);

}  // namespace pelkan
