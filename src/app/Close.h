#pragma once
// The period closes of the main menu: the monthly close (GetujiKousin), the yearly close
// (NenjiKousin) and the database copies they make (CopyDatabases). Each close changes the
// payroll database in one transaction, so a failure leaves every table and the processing
// month as they were.
#include "platform/Progress.h"
#include "platform/shell/HeldFile.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace jet {
class Database;
}

namespace pelkan::app {

// One database to copy: the open database, its data folder (ending with a separator) and the
// upper-case name of the copy.
struct CopyItem {
    const jet::Database* db = nullptr;
    QString dataFolder;
    QString copyName;  // "PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"
    // What the close is about to change in db, made on the copy: the copy is the database as the
    // close leaves it.
    std::function<void(jet::Database&)> change = {};
};

// The copies of a close. Each is its open database as committed with the close's change made on
// the copy, copied by the engine a run of pages at a time (consistent while other clerks save,
// never held whole in memory), written beside the old copy, forced onto the disk with its folder and
// checked (its size, the engine's integrity check) before the close changes anything for good;
// only then do the copies replace the old ones. A copy that still holds its database's bytes
// is kept as it is.
class CloseCopies {
public:
    CloseCopies() = default;
    ~CloseCopies();  // what was written and not put in place goes
    CloseCopies(const CloseCopies&) = delete;
    CloseCopies& operator=(const CloseCopies&) = delete;
    // Writes the copies into dataFolder + subFolder (made when missing). Throws naming the file
    // and the folder; nothing of the copies is left then and the old copies stand. The progress
    // is told how many copies are written after each; a stop ends there with CloseStopped.
    void write(const QList<CopyItem>& items, const QString& subFolder, Progress* progress = nullptr);
    // Puts every copy written in place of its old one and forces the folders onto the disk.
    // Throws naming the file and the folder; CopiesFolderUnsynced when only a folder's sync failed.
    void place();

private:
    struct Part {
        QString part, target;
        // Held while written and until placed: a start elsewhere never sweeps it away.
        std::shared_ptr<shell::HeldFile> hold;
    };
    QList<Part> parts_;
};

// Every copy is in place and whole, but the entry of a folder that holds them (their new names)
// could not be forced onto the disk: a power loss could still bring back the old copies there.
struct CopiesFolderUnsynced : std::runtime_error {
    CopiesFolderUnsynced(const QString& folder, const QString& why)
        : std::runtime_error(why.toStdString()), folder(folder), why(why) {}
    QString folder, why;
};

// The user stopped a close before it changed anything for good.
struct CloseStopped : std::runtime_error {
    CloseStopped() : std::runtime_error("stopped") {}
};

// Writes and places the copies in one go (the year archive, the sibling product's copy); the
// databases stay open.
void CopyDatabases(const QList<CopyItem>& items, const QString& subFolder, Progress* progress = nullptr);

// Position (1-20) of the first of the first 20 attendance kinds that is 5 (paid leave); 0 when none.
int paidLeaveItem(const QList<int>& kinds);

// Closed: every row of the month (of an employee with a pay master) is locked by a close already.
enum class MonthlyCloseResult { NoRows, Closed, Done };

// What a close changes in a database, given to the copies it makes.
using CloseChange = std::function<void(jet::Database&)>;

// The database part of the monthly close on the payroll database: carry the paid leave of the
// month's rows into the pay master, lock those rows, advance the month (December stays and
// marks the year ready). One transaction; throws after rolling back. beforeChange runs once the
// month is known to have rows, before anything is written (the progress window); writeCopies
// runs inside the transaction before anything is written, given the close's change, which it
// makes on its copy of the payroll database (the copies of the closed month): when it throws,
// nothing is committed.
MonthlyCloseResult monthlyCloseDatabase(jet::Database& kyuyo, int genzaiGetu,
                                        const std::function<void()>& beforeChange = {},
                                        const std::function<void(const CloseChange&)>& writeCopies = {});

// The database part of the yearly close: taxable totals into 前年末課税対象額, the year-end
// amounts and results cleared, the year's rows deleted, January of the next year. One transaction. The
// progress is told before each pay-master employee how many of them are written; it offers no stop.
void yearlyCloseDatabase(jet::Database& kyuyo, Progress* progress = nullptr);

// The year-end amounts the yearly close clears.
const QStringList& nenchoClearedColumns();
// The year-end calculation's results it clears besides (those of the list above aside).
const QStringList& nenchoResultColumns();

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
// %1 the month.
inline const QString kMsgMonthClosed =
    QStringLiteral("%1月の給与データは月次繰越処理（月次更新）が済んでいます（確定済）。同じ月をもう一度締めると、"
                   "有給使用数と有給残日数を給与マスターへもう一度繰り越すことになるため、月次更新を行いません。"
                   "データは変更していません。\r\n事業所の登録の現在月を確かめてください。");
inline const QString kMsgMonthlyRunning = QStringLiteral("月次更新処理中です・・・しばらくお待ち下さい．");
inline const QString kMsgMonthlyDone = QStringLiteral("月次更新処理は終了しました．");
// %1 the folder of the copies; the disk's reason follows.
inline const QString kMsgMonthlyCopiesUnsynced =
    QStringLiteral("月次更新は終了しました。BackUp の控えは今月のものに置き換えてあり、どれも完全です。\r\n"
                   "ただし、フォルダ '%1' の変更（控えの名前）をディスクに書き込めたかどうかを確かめられませんでした。"
                   "停電などがあると、このフォルダの控えが前月のものに戻ることがあります。"
                   "ディスクを確かめてから、バックアップ処理でデータのバックアップを取ってください。\r\n");
inline const QString kMsgYearlyNetwork = QStringLiteral("年次更新は給与データの存在する（ホスト側）で行ってください。");
inline const QString kMsgYearlyInUse =
    QStringLiteral("ほかの端末でデータを使用中のため、年次更新を開始できません。\r\n"
                   "ほかの端末でハルモを終了してから、もう一度実行してください。データは変更していません。\r\n");
inline const QString kMsgYearlyRefused = QStringLiteral("年次更新を開始できません。データは変更していません。\r\n");
// %1 the year, %2 the folder.
inline const QString kMsgYearArchived =
    QStringLiteral("%1年の年度のフォルダ '%2' がすでにあります。年次更新はその年度のフォルダを置き換えないため、"
                   "行いません。データは変更していません。\r\n事業所の登録の現在年度を確かめてください。");
inline const QString kMsgYearlyRunning = QStringLiteral("年次更新処理中です・・・しばらくお待ち下さい．");
inline const QString kMsgYearlyDone = QStringLiteral("年次更新処理は終了しました．");

}  // namespace pelkan::app
