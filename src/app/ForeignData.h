#pragma once
// Data that another clerk or a received folder put beside this business's own: a database
// holding code of its own (a trigger or a view, which the program never makes), and the files
// of another business, which are asked about before they are taken for this one.
#include "platform/db/Database.h"

#include <QString>

namespace pelkan::app {

// The refusal of a database holding a trigger or a view, naming the file and the objects; empty
// when it holds none. what names the database for the clerk ("給与データベース").
QString foreignSchemaText(const jet::Database& db, const QString& what);
// The same for a file not open yet (read-only, closed again).
QString foreignSchemaText(const QString& path, const QString& what);

// The business a payroll database is of: 事業所名 of its 事業所データ, trimmed; empty without a row.
QString businessNameOf(const jet::Database& payroll);
QString businessNameOf(const QString& payrollPath);

// The question asked when files of another business are about to be taken for this one, as the
// forced restore asks: source names the files ("控えのデータ"), verb what is done ("復元します").
QString otherBusinessQuestion(const QString& source, const QString& found, const QString& ours, const QString& verb);

// Whether the payroll copy a restore is about to put in place may be: of this business, or of the
// business its record named, which the restore asked about already; another is asked about
// (AskYesNo). An empty copy path (the payroll data not restored) passes.
bool confirmCopiesBusiness(const QString& payrollCopy, const QString& recordName, const QString& ours);

}  // namespace pelkan::app
