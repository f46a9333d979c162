#pragma once
// The start-up procedure: one instance only, the configuration file, the three databases in
// their order, the password window, the shared settings, the processing month numbers and the
// schema upgrade.
#include <QString>
#include <QStringList>
#include <optional>

namespace pelkan::app {

// "給与", "職員" or "基本" by the database being opened (0, 1, 2).
QString DatabaseKindWord(int counter);
// The one failure message of the start-up: kind word, the fixed text, CR LF, the error's text.
QString DatabaseFailureMessage(int counter, const QString& errorText);
// The message for a database that another clerk has taken for a restore or the yearly close.
QString DatabaseInUseMessage(int counter, const QString& errorText);
// The configuration file at iniPath lacks the data-folder lines named (or leaves them empty).
QString IniLinesMissingMessage(const QString& iniPath, const QStringList& keys);
// The configuration file at iniPath is there but cannot be read, for the reason given.
QString IniUnreadableMessage(const QString& iniPath, const QString& reason);
// The configuration file at iniPath is saved in UTF-8, which the program does not read.
QString IniUtf8Message(const QString& iniPath);
QString IniFaultsMessage(const QString& iniPath, const QStringList& faults);
// The longest path, in bytes, of a database file the engine opens (its own limit, less the
// room it keeps for the name of the file's journal).
int DatabasePathLimit();
// The folder of database counter (its kind word, its key line) makes a file path longer than the
// engine opens: told as too long, never as missing.
QString DatabasePathTooLongMessage(int counter, const QString& folder, const QString& filePath);

// Reads the configuration file of the program folder, takes the workspace and opens the three
// databases, storing their paths. Before they are opened, a restore that was cut off is
// finished or undone and the copies left by runs that could not end are removed; what the user
// is to be told of that goes to notice. On failure closes the workspace and returns the message.
std::optional<QString> OpenStartupDatabases(const QString& programFolder, QString* notice = nullptr);

// GenzaiNengetu and DataNengetu from the loaded processing year and month.
void SetProcessingMonthNumbers();

// The settings load, the numbers and the schema upgrade that follow the password window.
// Throws when the upgrade stops on an error.
void LoadSettingsAndUpgrade();

enum class StartOutcome {
    Running,         // the password window is open; run the event loop
    AlreadyRunning,  // another instance runs (or the lock cannot be made): said in a window, then end
    Failed,          // a message was shown; end the program
};

// The whole start-up. The program stays alive afterwards through the password window.
StartOutcome Main(const QString& programFolder);

// Ends the run: closes the workspace (and with it the databases) and leaves the event loop.
void EndProgram(int exitCode = 0);

}  // namespace pelkan::app
