#pragma once
// The period closes of the main menu: the monthly close (GetujiKousin), the yearly close
// (NenjiKousin) and the database copies they make (CopyDatabases). Each close changes the
// payroll database in one transaction, so a failure leaves every table and the processing
// month as they were.
#include <QList>
#include <QString>
#include <functional>

namespace jet {
class Database;
}

namespace pelkan::app {

// One database file to copy: the open file, its data folder (ending with a separator) and the
// upper-case name of the copy.
struct CopyItem {
    QString sourcePath;
    QString dataFolder;
    QString copyName;  // "PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"
};

// Closes the databases, copies each file into dataFolder + subFolder, and reopens them
// whatever happens. Each copy is written beside the old one and replaces it only when every
// copy is complete; a failure throws (after reopening) and leaves the old copies in place.
void CopyDatabases(const QList<CopyItem>& items, const QString& subFolder, const std::function<void()>& closeAll,
                   const std::function<void()>& reopenAll);

// Position (1-20) of the first of the first 20 attendance kinds that is 5 (paid leave); 0 when none.
int paidLeaveItem(const QList<int>& kinds);

enum class MonthlyCloseResult { NoRows, Done };

// The database part of the monthly close on the payroll database: carry the paid leave of the
// month's rows into the pay master, lock those rows, advance the month (December stays and
// marks the year ready). One transaction; throws after rolling back. beforeChange runs once the
// month is known to have rows, before anything is written (the progress window).
MonthlyCloseResult monthlyCloseDatabase(jet::Database& kyuyo, int genzaiGetu,
                                        const std::function<void()>& beforeChange = {});

// The database part of the yearly close: taxable totals into 前年末課税対象額, the year-end
// amounts cleared, the year's rows deleted, January of the next year. One transaction.
void yearlyCloseDatabase(jet::Database& kyuyo);

// The year-end amounts the yearly close clears.
const QStringList& nenchoClearedColumns();

// True when the database lies on a network file system (the yearly close refuses it).
bool isOnNetworkDrive(const QString& databasePath);
// DriveNameOf / DriveShareName: the mount point of a path, and the share of a network mount.
QString DriveNameOf(const QString& path);
QString DriveShareName(const QString& drive);

// Name of the year archive sub-folder: a blank and the four digits, ending with a separator.
QString yearArchiveSubFolder(int year);

// Copies the three open database files to C:\DataBase\Mirt\<year>\ when DB_MIRT.MDB is there.
void ExportYearCopy(int year, const QList<CopyItem>& items);

// Texts of the closes.
inline const QString kMsgNoMonthRows = QStringLiteral("月次更新するデータが見つかりませんでした．\r\n処理を中断します．");
inline const QString kMsgMonthlyRunning = QStringLiteral("月次更新処理中です・・・しばらくお待ち下さい．");
inline const QString kMsgMonthlyDone = QStringLiteral("月次更新処理は終了しました．");
inline const QString kMsgYearlyNetwork = QStringLiteral("年次更新は給与データの存在する（ホスト側）で行ってください。");
inline const QString kMsgYearlyInUse =
    QStringLiteral("ほかの端末でデータを使用中のため、年次更新を開始できません。\r\n"
                   "ほかの端末でハルモを終了してから、もう一度実行してください。データは変更していません。\r\n");
inline const QString kMsgYearlyRefused = QStringLiteral("年次更新を開始できません。データは変更していません。\r\n");
inline const QString kMsgYearlyRunning = QStringLiteral("年次更新処理中です・・・しばらくお待ち下さい．");
inline const QString kMsgYearlyDone = QStringLiteral("年次更新処理は終了しました．");

}  // namespace pelkan::app
