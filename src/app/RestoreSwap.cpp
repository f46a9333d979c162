#include "app/RestoreSwap.h"
#include "platform/shell/HeldFile.h"

#include "platform/db/JetError.h"
#include "platform/db/UseLock.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::app {

namespace {

const QString kNoteName = QStringLiteral(".pelkan-restore");
const QString kStagedSuffix = QStringLiteral(".pelkan-new");
const QString kKeptSuffix = QStringLiteral(".pelkan-keep");
const QByteArray kNoteHead = "pelkan-restore 1";
constexpr int kPartAgeSeconds = 10 * 60;

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

bool exists(const QString& path) { return QFileInfo(path).isFile(); }

bool renameOver(const QString& from, const QString& to) {
    try {
        shell::renameFile(from, to);
        return true;
    } catch (const shell::FileError&) {
        return false;
    }
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

void syncFoldersOf(const QList<SwapItem>& items) {
    QStringList done;
    for (const SwapItem& it : items) {
        const QString f = folderOf(it.live);
        if (!done.contains(f)) {
            shell::syncFolder(f);
            done << f;
        }
    }
}

QString notePartPath(const QString& folder) { return swapNotePath(folder) + QStringLiteral(".part"); }

// The note as one file replaced in one step, on the disk with its folder's entry.
void putNote(const QString& folder, const QByteArray& bytes) {
    const QString note = swapNotePath(folder);
    const QString part = notePartPath(folder);
    try {
        shell::writeFileSynced(part, bytes);
        shell::renameFile(part, note);
        shell::syncFolderChecked(folder);
    } catch (const shell::FileError& e) {
        QFile::remove(part);
        fail(QStringLiteral("データのフォルダ %1 に %2 を書き込めません。\r\n%3").arg(folder, kNoteName, e.text()));
    }
}

QByteArray noteBytes(const QString& state, const QList<SwapItem>& items) {
    QByteArray b = kNoteHead + '\n' + state.toUtf8() + '\n';
    for (const SwapItem& it : items) b += (it.live + u'\t' + it.staged + u'\t' + it.kept).toUtf8() + '\n';
    return b;
}

struct Note {
    QString state;
    QList<SwapItem> items;
};

// A note that another clerk's restore left and this one may not read: whose it is and what to do.
QString unreadableNote(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid == ::geteuid() ||
        ::access(QFile::encodeName(path).constData(), R_OK) == 0)
        return QStringLiteral("%1 を読めません。").arg(path);
    return QStringLiteral("%1 を読めません。このファイルはユーザー %2 が中断した復元の記録です。%2 がもう一度起動すると片付きます。"
                          "または管理者がこのファイルをフォルダの係のグループで読めるようにしてください。")
        .arg(path, shell::userName(st.st_uid));
}

bool isDatabaseName(const QString& name) {
    static const QStringList dbNames{QStringLiteral("pelkan.mdb"), QStringLiteral("syokuin.mdb"), QStringLiteral("kihon.mdb")};
    return dbNames.contains(name, Qt::CaseInsensitive);
}

// A note names at most the three databases: anything longer is not one of this program's.
constexpr qint64 kNoteLimit = 64 * 1024;

// The note is acted on only as this program writes it: each line one of the databases of the
// data folders with the program's own suffixes, plain files, no link, nothing elsewhere. Anything
// else is refused naming the note, and nothing is touched.
QString foreignItem(const SwapItem& it, const QStringList& folders) {
    const QFileInfo live(it.live);
    if (!live.isAbsolute() || QDir::cleanPath(it.live) != it.live || !isDatabaseName(live.fileName()) ||
        it.staged != it.live + kStagedSuffix || it.kept != it.live + kKeptSuffix)
        return it.live;
    if (!folders.isEmpty() &&
        std::none_of(folders.begin(), folders.end(), [&](const QString& f) { return QDir::cleanPath(f) == live.absolutePath(); }))
        return it.live;
    for (const QString& p : {it.live, it.staged, it.kept})
        if (const QString t = shell::foreignFileText(p); !t.isEmpty()) return t;
    return {};
}

[[noreturn]] void foreignNote(const QString& path, const QString& what) {
    fail(QStringLiteral("%1 はハルモの復元の記録ではないため、使いません（%2）。ファイルはどれも変えていません。"
                        "ほかの人が置いたものなら、管理者に知らせてこのファイルを取り除いてください。")
             .arg(path, what));
}

Note readNote(const QString& folder, const QStringList& folders = {}) {
    const QString path = swapNotePath(folder);
    QByteArray bytes;
    try {
        bytes = shell::readOwnFile(path, kNoteLimit + 1);
    } catch (const shell::FileError& e) {
        if (!shell::foreignFileText(path).isEmpty()) foreignNote(path, e.text());
        fail(unreadableNote(path));
    }
    if (bytes.size() > kNoteLimit) foreignNote(path, QStringLiteral("大きすぎます"));
    const QList<QByteArray> lines = bytes.split('\n');
    Note n;
    if (lines.size() < 2 || lines[0] != kNoteHead) fail(QStringLiteral("%1 を読めません。").arg(path));
    n.state = QString::fromUtf8(lines[1]);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QStringList parts = QString::fromUtf8(lines[i]).split(u'\t');
        if (parts.size() != 3) fail(QStringLiteral("%1 を読めません。").arg(path));
        n.items.append({parts[0], parts[1], parts[2]});
        if (const QString what = foreignItem(n.items.last(), folders); !what.isEmpty()) foreignNote(path, what);
    }
    if (n.state != u"swap" && n.state != u"done") foreignNote(path, n.state);
    return n;
}

QString normalFolder(const QString& folder) {
    return QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath();
}

QStringList distinctFolders(const QStringList& folders) {
    QStringList out;
    for (const QString& f : folders) {
        const QString n = normalFolder(f);
        if (!out.contains(n)) out << n;
    }
    return out;
}

QString withoutSuffix(const QString& name, const QString& suffix) { return name.left(name.size() - suffix.size()); }

// The live files that the leftovers of a folder belong to.
QStringList livesOfLeftovers(const QString& folder) {
    QStringList lives;
    for (const QString& suffix : {kStagedSuffix, kKeptSuffix})
        for (const QString& name : shell::listFiles(folder, u'*' + suffix))
            if (isDatabaseName(withoutSuffix(name, suffix)))  // anything else is not the program's
                lives << shell::joinPath(folder, withoutSuffix(name, suffix));
    return lives;
}

// A name beside path that no file has yet.
QString freeName(const QString& path) {
    QString candidate = path;
    for (int n = 2; QFileInfo::exists(candidate); ++n) candidate = path + QStringLiteral("-%1").arg(n);
    return candidate;
}

}  // namespace

SwapItem swapItemFor(const QString& livePath) {
    const QString live = QFileInfo(livePath).absoluteFilePath();
    return {live, live + kStagedSuffix, live + kKeptSuffix};
}

QString swapNotePath(const QString& folder) { return shell::joinPath(normalFolder(folder), kNoteName); }

void writeSwapNote(const QString& folder, const QList<SwapItem>& items) {
    putNote(normalFolder(folder), noteBytes(QStringLiteral("swap"), items));
}

void markSwapDone(const QString& folder) {
    const Note n = readNote(normalFolder(folder));
    putNote(normalFolder(folder), noteBytes(QStringLiteral("done"), n.items));
}

void undoSwap(const QString& folder, const QList<SwapItem>& items) {
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const SwapItem& it = items[i];
        if (exists(it.kept)) {
            // The live name holds the restored file, if anything: it goes with its own journal.
            QFile::remove(it.live);
            QFile::remove(jet::journalPath(it.live));
            if (!renameOver(it.kept, it.live))
                fail(QStringLiteral("元のデータ %1 を %2 に戻せません。").arg(it.kept, it.live));
        }
        QFile::remove(it.staged);
    }
    syncFoldersOf(items);
    const QString note = swapNotePath(folder);
    if (QFile::exists(note) && !QFile::remove(note)) fail(QStringLiteral("%1 を削除できません。").arg(note));
    shell::syncFolder(normalFolder(folder));
}

void finishSwap(const QString& folder, const QList<SwapItem>& items) {
    for (const SwapItem& it : items) {
        if (exists(it.kept) && !QFile::remove(it.kept)) fail(QStringLiteral("%1 を削除できません。").arg(it.kept));
        QFile::remove(it.staged);
    }
    syncFoldersOf(items);
    const QString note = swapNotePath(folder);
    if (QFile::exists(note) && !QFile::remove(note)) fail(QStringLiteral("%1 を削除できません。").arg(note));
    shell::syncFolder(normalFolder(folder));
}

bool hasInterruptedRestore(const QStringList& dataFolders) {
    for (const QString& f : distinctFolders(dataFolders))
        if (QFile::exists(swapNotePath(f)) || QFile::exists(notePartPath(f)) || !livesOfLeftovers(f).isEmpty()) return true;
    return false;
}

QString settleInterruptedRestore(const QStringList& dataFolders) {
    QStringList told;
    for (const QString& folder : distinctFolders(dataFolders)) {
        const bool noted = QFile::exists(swapNotePath(folder));
        const QStringList leftovers = livesOfLeftovers(folder);
        // A note cut off before it was renamed into place: its swap never began.
        if (!noted && leftovers.isEmpty()) {
            QFile::remove(notePartPath(folder));
            continue;
        }
        if (noted) {
            const Note n = readNote(folder, distinctFolders(dataFolders));
            QStringList lives;
            for (const SwapItem& it : n.items) lives << it.live;
            // A restore of another workstation that is still running holds them: left alone.
            jet::ExclusiveUse own(lives);
            if (n.state == u"done") {
                QStringList names;
                for (const SwapItem& it : n.items)
                    if (exists(it.kept)) names << it.kept;
                finishSwap(folder, n.items);
                // The restored files are named; the earlier data only where some was still left
                // (the cut-off restore may have removed it all already).
                told << QStringLiteral("前回のデータの復元は、復元したデータがそろったところで中断されていました。"
                                       "復元を最後まで行いました（復元したデータ：%1）。")
                                .arg(lives.join(QStringLiteral("、"))) +
                            (names.isEmpty() ? QString()
                                             : QStringLiteral("復元前のデータ %1 は削除しました。").arg(names.join(QStringLiteral("、"))));
            } else {
                undoSwap(folder, n.items);
                told << QStringLiteral("前回のデータの復元は途中で中断されていました。"
                                       "データは復元前の状態に戻しました（復元はされていません）。");
            }
        }
        // Pieces of a swap without its note: cut off before the note was written (restored
        // files beside the live ones), or kept by an earlier version of the program.
        const QStringList lives = livesOfLeftovers(folder);
        if (lives.isEmpty()) {
            QFile::remove(notePartPath(folder));
            continue;
        }
        // While another clerk has the data open (or a restore of theirs is writing its files)
        // the pieces wait for a start that has the data to itself.
        std::optional<jet::ExclusiveUse> own;
        try {
            own.emplace(lives);
        } catch (const jet::JetError& e) {
            if (e.number() == jet::ErrFileInUse) continue;
            throw;
        }
        QFile::remove(notePartPath(folder));
        QStringList removed, back, kept;
        for (const QString& live : lives) {
            const SwapItem it = swapItemFor(live);
            for (const QString& p : {it.live, it.staged, it.kept})
                if (const QString t = shell::foreignFileText(p); !t.isEmpty()) fail(t);
            if (exists(it.staged) && QFile::remove(it.staged)) removed << QFileInfo(it.staged).fileName();
            if (!exists(it.kept)) continue;
            if (!exists(it.live)) {
                if (!renameOver(it.kept, it.live)) fail(QStringLiteral("元のデータ %1 を %2 に戻せません。").arg(it.kept, it.live));
                back << it.live;
            } else {
                // Both are there and nothing tells which is newer: the earlier copy is kept
                // under a name that says what it is, never deleted.
                const QString name = freeName(it.live + QStringLiteral(".復元前"));
                if (!renameOver(it.kept, name)) fail(QStringLiteral("%1 を %2 にできません。").arg(it.kept, name));
                kept << name;
            }
        }
        shell::syncFolder(folder);
        if (!removed.isEmpty())
            told << QStringLiteral("前回のデータの復元は始まる前に中断されていました。データは復元前のままです"
                                   "（書きかけの復元データ %1 は削除しました）。")
                        .arg(removed.join(QStringLiteral("、")));
        if (!back.isEmpty())
            told << QStringLiteral("以前のデータの復元で別の名前になっていた元のデータを %1 に戻しました。").arg(back.join(QStringLiteral("、")));
        if (!kept.isEmpty())
            told << QStringLiteral("以前のデータの復元で残った復元前のデータを %1 に残しています。不要なら削除してください。")
                        .arg(kept.join(QStringLiteral("、")));
    }
    return told.join(QStringLiteral("\r\n"));
}

QString workFolder() {
    // A home that takes no writes leaves the system's temporary folder; the first place names the failure.
    const QString own = shell::userWorkFolder();
    return shell::joinPath(own.isEmpty() ? shell::userWorkFolderPlaces().first() : own, QStringLiteral("Temp"));
}

QString clearWorkFolder() {
    const QString work = workFolder();
    QString stuck;
    for (const QString& name : shell::listFiles(work))
        if (!QFile::remove(shell::joinPath(work, name)) && stuck.isEmpty()) stuck = name;
    return stuck;
}

void removeLeftoverCopies(const QStringList& dataFolders) {
    clearWorkFolder();
    for (const QString& folder : distinctFolders(dataFolders)) {
        // The closes copy into BackUp and into the year archives (" 2023").
        QStringList places{folder};
        for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString t = sub.trimmed();
            bool year = false;
            t.toInt(&year);
            if (sub.compare(u"BackUp", Qt::CaseInsensitive) == 0 || (year && t.size() == 4))
                places << shell::joinPath(folder, sub);
        }
        // A copy another clerk's close is writing is held by it, whatever its time says; one
        // nobody holds is a leftover once left alone for a while (a writer of an older release
        // holds nothing).
        const QDateTime before = QDateTime::currentDateTime().addSecs(-kPartAgeSeconds);
        for (const QString& place : places)
            for (const QString& name : shell::listFiles(place, QStringLiteral("*.mdb.part"))) {
                const QString path = shell::joinPath(place, name);
                if (!shell::heldByWriter(path) && QFileInfo(path).lastModified() < before) QFile::remove(path);
            }
    }
}

}  // namespace pelkan::app
