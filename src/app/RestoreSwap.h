#pragma once
// The swap of a restore, which replaces the live databases by restored ones all together or not
// at all, however it ends: the restored files are first written beside the live ones, then a
// note of the swap is put in the payroll data folder, and only then are files renamed. A note
// found later (the program killed, the power gone) is finished or undone before the databases
// are opened: by the next start, restore or backup. Also the leftovers of runs that could not
// end, removed at the start.
#include <QList>
#include <QString>
#include <QStringList>

namespace pelkan::app {

// One database of a swap: the live file, the restored one written beside it, and the name the
// live one is kept under until the swap is done.
struct SwapItem {
    QString live;
    QString staged;  // live + ".pelkan-new"
    QString kept;    // live + ".pelkan-keep"
};
SwapItem swapItemFor(const QString& livePath);

// The note's file in a folder.
QString swapNotePath(const QString& folder);

// Writes the note of a swap that is about to begin (on the disk before it returns); throws
// naming the file and the folder when it cannot.
void writeSwapNote(const QString& folder, const QList<SwapItem>& items);
// The restored set is in place and open: from now on a cut-off swap is finished, not undone.
void markSwapDone(const QString& folder);
// Puts every live file back from its kept copy (the restored file and any journal of its own
// go) and removes the staged files and the note; throws naming a file it could not put back.
void undoSwap(const QString& folder, const QList<SwapItem>& items);
// Removes the kept copies, then the note.
void finishSwap(const QString& folder, const QList<SwapItem>& items);

// A swap cut off in one of the data folders, finished or undone, and the leftovers of one cut
// off before its note (restored files written beside the live ones) removed. The databases
// must be closed in this process; the files are taken for this program's own use meanwhile
// (ErrFileInUse while another clerk has them open: then nothing is touched). Returns what the
// user is to be told, empty when there was nothing.
QString settleInterruptedRestore(const QStringList& dataFolders);
// True when a folder holds a note or the leftovers of a swap.
bool hasInterruptedRestore(const QStringList& dataFolders);

// The work folder of the backup and restore runs: Pelkan/Temp under the user's data folder,
// readable by its owner only.
QString workFolder();
// Removes every file of the work folder; the name of the first that stays, or empty.
QString clearWorkFolder();

// Copies of payroll data that a run which could not end left behind: the work folder's files
// and the half-written database copies (".part", untouched for ten minutes) of the closes in
// the data folders, BackUp and the year archives. Called at the start, before any run.
void removeLeftoverCopies(const QStringList& dataFolders);

}  // namespace pelkan::app
