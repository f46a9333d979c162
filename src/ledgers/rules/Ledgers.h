#pragma once
// What the ledger and summary prints share: the settings a run reads, the employees a run
// covers, what a run hands the report control, and the small text helpers of their reports.
// No widgets.
#include "platform/Progress.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace jet { class Database; }

namespace pelkan::ledgers {

// A run that cannot go on; the dialog tells the user its text and nothing was stored.
class LedgerError : public std::runtime_error {
public:
    explicit LedgerError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The settings of the processing month (fromSettings reads the shared ones).
struct LedgerContext {
    int genzaiNendo = 0;
    int genzaiGetu = 0;
    QDate syoriDate;
    int kyuyoSikyuNiti = 0;
    std::array<QDate, 6> syoyoSikyuDate{};
    QString jigyosyoMei;
    int meisaiSu = 20;
    int nenmatuChoseiKubun = 0;
    QString programFolder;  // where the report files lie
    QString kyuyoFolder, syokuinFolder, kihonFolder;
    QString kyuyoDbPath, syokuinDbPath, kihonDbPath;  // the open databases
    int year() const { return syoriDate.year(); }
    static LedgerContext fromSettings();
};

// The employees of the dialog's list when the print starts: the selected one only, or all.
struct ListChoice {
    QList<qint64> listIds;
    std::optional<qint64> selectedId;
    QList<qint64> employees() const { return selectedId ? QList<qint64>{*selectedId} : listIds; }
};

// Everything one print sets on the report control; the slots it leaves out stay empty.
struct ReportRequest {
    QString reportFile;                  // full path
    std::map<int, QString> formulas;     // slot -> "Name='value'"
    std::map<int, QString> dataFiles;    // slot -> database path
    QString selection;                   // empty: the report's own
};

// A fill tells its progress what of its whole is done (employees, or the rows of a breakdown);
// a stop asked for throws LedgerStopped: the caller's transaction then leaves the work tables
// as they were.
struct LedgerStopped {};
inline void tell(Progress* progress, qint64 done, qint64 total)
{
    if (!stepOn(progress, done, total)) throw LedgerStopped{};
}

// A value between apostrophes with inner apostrophes doubled: any name reaches the report whole.
QString quoted(const QString& value);
// "Name='value'".
QString textFormula(const QString& name, const QString& value);
// A data folder (with or without its separator) and a file name.
QString inFolder(const QString& folder, const QString& file);
// The program folder and a report file name.
QString reportPath(const LedgerContext& ctx, const QString& file);

// Era date texts through the database's own date format ("gggee年mm月dd日" ...).
QString eraText(const QDate& date, const QString& format);
// A date kept as text (Gregorian or era form) as a date; invalid when it is none.
QDate dateOfText(const QVariant& text);
// Half-width digits and blanks as full-width ones.
QString toFullWidth(const QString& text);

// A bonus date that this or that print counts: from 1990 on (the ledgers), after 1990 (others).
inline bool fromYear1990(const QDate& d) { return d.isValid() && d.year() >= 1990; }
// The month's day of the salary; a day the month lacks is its last day.
QDate salaryDate(int year, int month, int day);

// Whole yen of a stored amount (currency columns come back with four places); Null stays empty.
std::optional<qint64> yenOf(const QVariant& v);
inline QVariant toVariant(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }

}  // namespace pelkan::ledgers
