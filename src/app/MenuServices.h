#pragma once
// What the main menu needs from the rest of the program. Start-up fills these in once the
// shared settings, the databases and the other subsystems are wired; tests fill them directly.
#include "app/MenuModel.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace jet {
class Database;
}

namespace pelkan::app {

class frmMenu;

// An installer ran without an engine error, yet a table of its year is still missing because
// its import file was not found.
struct TaxTablesMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs the tax-table installer of that name (as taxInstallersOnLoad names them) on the payroll
// database with the import files of the program folder. Throws on an engine error;
// TaxTablesMissing when a table is still missing for want of its file.
void RunTaxInstaller(const QString& name, jet::Database& db, const QString& programFolder);

struct MenuServices {
    std::function<MenuSettings()> settings;                       // current shared settings
    std::function<void(const QString& name, int value)> setShared; // PrintDocKind, ...
    // Throws on failure; TaxTablesMissing when a table is still missing for want of its file.
    std::function<void(const QString& installer)> runInstaller;
    std::function<void(frmMenu&)> monthlyClose;                    // GetujiKousin
    std::function<void(frmMenu&)> yearlyClose;                     // NenjiKousin
    std::function<void(int kind)> bumonSyukei;                     // department summary
    std::function<void()> nenchoFlow;                              // year-end start dialog + run
    // Reopens the databases for yyyymm `target` (the archive or the current data), reloads the
    // shared settings, sets DataNengetu and the data folders; false after it has reported.
    std::function<bool(int target)> switchData;
    std::function<QString()> payrollFolder;                        // folder of the open pelkan.mdb
    std::function<void()> closeWorkspaceAndQuit;
    // The yearly close's retiree list of the year closed, modal (FrmTaisyoku on the shared databases).
    std::function<void(int year)> showRetirees;

    // Message and question boxes (title "ハルモ", no icon, No the default); AskYesNo gives 6/7.
    std::function<void(const QString&)> showMsg;
    std::function<int(const QString&)> askYesNo;
    // The data switch's own boxes: question icon / exclamation icon, no title of their own.
    std::function<int(const QString&)> askQuestion;
    std::function<void(const QString&)> warn;
    // A plain notice with an OK button and no title of its own (the application's title shows).
    std::function<void(const QString&)> notice;

    static MenuServices& instance();
};

}  // namespace pelkan::app
