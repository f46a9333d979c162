#pragma once
// The reduction's own database (平成11年度特別減税.mdb beside the payroll database) and what the
// screen does with it: open or create it, recompute the credits, read the grid's rows and run a
// round over the processing month's salary or bonus rows.
#include "tokugen/rules/TokuGenRules.h"

#include "platform/db/Database.h"

#include <QStringList>
#include <stdexcept>

namespace pelkan::tokugen {

inline const QString kTokuGenFile = QStringLiteral("平成11年度特別減税.mdb");

class TokuGenError : public std::runtime_error {
public:
    explicit TokuGenError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

// The reduction database opened, the file made when it is missing and each missing table
// added (an existing file keeps its rows). *made lists the tables it created.
jet::Database OpenTokuGenDb(const QString& path, QStringList* made = nullptr);

// Every qualifying employee's January to March tax and credit into 特別減税, in one transaction:
// on failure it throws and every row stays as it was.
void CalcTyoseiKojo(jet::Database& syokuin, jet::Database& kyuyo, jet::Database& tokugen);

// One row of 特別減税 as the grid and the record book show it (Null amounts stay Null).
struct TokuGenRow {
    qint32 id = 0;
    QString simei;
    QVariant tekiyo, kojo, kai1, kai2, kai3, zangaku;
};
QList<TokuGenRow> LoadTokuGenRows(jet::Database& tokugen);

struct RunRequest {
    bool bonus = false;
    int month = 0;     // the processing month
    int meisaiSu = 20; // the salary payslip's item count
};
struct RunResult {
    enum Kind { Done, NoRoundLeft } kind = Done;
    int round = 0;
    int changedRows = 0;  // month rows rewritten
};
// One round over the month's rows: the claim in 減税月, the month rows, their year-end marks and
// the 特別減税 rows change in one transaction, or nothing does. A missing line or an empty
// amount refuses before any write (TokuGenError naming it); an engine error rolls back and
// goes out as it came.
RunResult RunGenzei(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& tokugen, const RunRequest& req);

}  // namespace pelkan::tokugen
