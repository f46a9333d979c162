#pragma once
// What the registration-list print dialog hands the report control: report file, data files
// and text formulas, built from the user's choice without any widget.
#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace jet { class Database; }
namespace report { class ReportControl; }

namespace pelkan::reports {

enum class TourokuList { Staff, PayMaster, Address };

// The value in apostrophes, inner apostrophes doubled, so any name reaches the report unchanged.
QString textLiteral(const QString& value);

struct TourokuChoice {
    std::optional<qint64> employeeId;  // none: every employee of the department filter
    QString department;                // empty: every department
};

// Settings the lists depend on (read from the shared settings by fromSettings()).
struct TourokuContext {
    QString programFolder, kyuyoFolder, syokuinFolder, kihonFolder;
    QString jigyosyoMei;
    QDate syoriDate;
    int meisaiSu = 0;
    static TourokuContext fromSettings();
};

// What the pay master list needs from the payroll database.
struct PayMasterItems {
    bool yukyuQuarterDays = false;  // paid leave entered in days and quarter days
    QStringList itemNames;          // 給与登録項目名 in item-number order
    static PayMasterItems read(jet::Database& kyuyo);
};

using Formula = QPair<QString, QString>;

struct TourokuPrintRequest {
    QString reportFile;
    QStringList dataFiles;
    QList<Formula> formulas;
};

// A database file in a data folder, with one separator between them.
QString joinPath(const QString& folder, const QString& file);

// Items per side of the pay master list: 26 with 30-item payslips, else 20.
int payMasterItemsPerSide(int meisaiSu);

TourokuPrintRequest buildTourokuRequest(TourokuList list, const TourokuChoice& choice, const TourokuContext& ctx,
                                        const PayMasterItems& items = {});

// True when a kana search left a list the user must pick from first.
bool needsPickFromList(const QString& kana, int listCount, bool hasSelection);

// Empties the data-file and formula slots 0..100.
void clearReportParameters(report::ReportControl& rc);
// Empties slots 0..100 of the control, then sets file, data files, formulas, title and state.
void applyRequest(const TourokuPrintRequest& req, report::ReportControl& rc);

}  // namespace pelkan::reports
