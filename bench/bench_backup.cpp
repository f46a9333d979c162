// A backup of a year of 1,000 employees (each database closed, compacted, reopened, the copies
// checked and written beside the previous backup, then put in its place), on databases with free
// pages, so that every copy is compacted.
// Floor: the same work done plainly in the process: each database compacted by VACUUM INTO
// through SQLite's C interface into the work folder, the copy put into the backup folder as the
// program puts it (a rename on one file system, else a copy of its bytes), its tables read, the
// record written, and the same flushes of the files and the folder in the same order.
#include "backup/BackupRun.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "year_data.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include "ratio.h"
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct View : pelkan::backup::RunView {
    QString folder;
    QString help;
    QString folderText() const override { return folder; }
    void setFolderText(const QString& t) override { folder = t; }
    bool isChecked(int) const override { return true; }
    void setHelp(const QString& t) override { help = t; }
    void setButtons(bool, bool) override {}
};

struct Env {
    QTemporaryDir dir;
    QString data;
    Env() {
        using namespace pelkan;
        data = dir.filePath("data") + u'/';
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", dir.filePath("xdg").toUtf8());
        pelkan::test::openSharedDatabases(data, 202312);
        dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店'");
        bench_data::fillYearToDate(bench_ratio::employees(1000), 12);
        // What a year of work leaves: pages freed by rows and tables gone since.
        for (jet::Database* db : {&dbs().DbKyuyo, &dbs().DbSyokuin, &dbs().DbKihon}) {
            db->execute("CREATE TABLE [作業用] ([番号] LONG, [内容] TEXT)");
            jet::Transaction tx(*db);
            for (int i = 0; i < 2000; ++i)
                db->execute("INSERT INTO [作業用] ([番号], [内容]) VALUES (?, ?)", {i, QString(200, QChar(u'あ'))});
            tx.commit();
            db->execute("DROP TABLE [作業用]");
        }
        LoadJigyosyoData();
        // Every question is answered with its first button (OK, Yes).
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) { return ui::buttonAnswers(r.buttons).first(); });
    }
};

Env* env = nullptr;

qint64 freePages(const QString& path) {
    bench_ratio::Db db(path, true);
    bench_ratio::Stmt st(db, "PRAGMA freelist_count");
    return st.step() ? st.int64(0) : 0;
}

void backup(View& view) {
    pelkan::backup::clsDrive drive;
    pelkan::backup::BackupRecord record;
    view.folder = env->dir.filePath("backup");
    QDir().mkpath(view.folder);
    pelkan::backup::BackupRun(view, drive, record).run(0);
    bench_ratio::require(view.help == QStringLiteral("データの控えは正常に終了しました．"),
                         "the backup did not finish: " + view.help.toStdString());
}

void flush(const QString& path, int flags = O_RDONLY) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const std::string why = ok ? std::string() : bench_ratio::lastError();
    if (fd >= 0) ::close(fd);
    if (!ok) throw bench_ratio::writeFailed(path, fd >= 0 ? "its sync" : "its opening to sync", why);
}

QStringList sources() {
    const pelkan::Databases& d = pelkan::dbs();
    return {d.DbKihon.name(), d.DbSyokuin.name(), d.DbKyuyo.name()};
}
const QStringList kCopyNames = {QStringLiteral("Kihon.MDB"), QStringLiteral("Syokuin.MDB"), QStringLiteral("Pelkan.MDB")};
const QString kRecordName = pelkan::backup::RecordFileName;

QStringList tablesOf(sqlite3* db) {
    bench_ratio::Stmt st(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    QStringList names;
    while (st.step()) names << st.text(0);
    return names;
}

void moveInto(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return;
    if (errno != EXDEV) throw bench_ratio::writeFailed(to, "the rename from " + from.toStdString(), bench_ratio::lastError());
    QFile source(from);
    if (!source.copy(to)) throw bench_ratio::writeFailed(to, "the copy from " + from.toStdString(), source.errorString().toStdString());
    if (!QFile::remove(from)) throw bench_ratio::FloorError("floor: cannot remove " + from.toStdString());
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    const auto failed = [&](const std::string& step) { return bench_ratio::writeFailed(path, step, f.errorString().toStdString()); };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw failed("its opening");
    if (f.write(bytes) != bytes.size() || !f.flush()) throw failed("the write of its " + std::to_string(bytes.size()) + " bytes");
    if (::fsync(f.handle()) != 0) throw bench_ratio::writeFailed(path, "its sync", bench_ratio::lastError());
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What every backup must leave: each database's compacted copy and the record, as one backup
// made before the turns left them.
struct Expected {
    QList<QByteArray> files;  // the copies, then the record
    QList<QStringList> tables;
};
Expected expected;

QString floorFolder() { return env->dir.filePath("floor-backup"); }

// The floor's backup, the program's steps done plainly in the same order.
void floorBackup() {
    const QString work = pelkan::backup::workFolder(), to = floorFolder();
    const QStringList from = sources();
    QStringList parts, names;
    for (int i = 0; i < 3; ++i) {
        const QString copy = work + u'/' + kCopyNames[i];
        QFile::remove(copy);
        bench_ratio::Db db(from[i], true);
        bench_ratio::require(tablesOf(db) == expected.tables[i], "floor: the tables of " + from[i].toStdString() + " changed");
        bench_ratio::Stmt vacuum(db, "VACUUM INTO ?1");
        vacuum.bind(1, copy);
        try {
            vacuum.step();
        } catch (const bench_ratio::FloorError& e) {
            throw bench_ratio::FloorError(std::string(e.what()) + " (the compacted copy " + copy.toStdString() + ")");
        }
    }
    for (int i = 0; i < 3; ++i) {
        const QString part = to + QStringLiteral("/.pelkan-part-") + kCopyNames[i];
        QFile::remove(part);
        moveInto(work + u'/' + kCopyNames[i], part);
        bench_ratio::Db copy(part, true);
        bench_ratio::require(tablesOf(copy) == expected.tables[i], "floor: the copy " + part.toStdString() + " lacks tables");
        parts << part;
        names << kCopyNames[i];
    }
    const QString record = to + QStringLiteral("/.pelkan-part-") + kRecordName;
    QFile r(record);
    if (!r.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw bench_ratio::writeFailed(record, "its opening", r.errorString().toStdString());
    if (r.write(expected.files[3]) != expected.files[3].size() || !r.flush())
        throw bench_ratio::writeFailed(record, "the write of its " + std::to_string(expected.files[3].size()) + " bytes",
                                       r.errorString().toStdString());
    r.close();
    parts << record;
    names << kRecordName;
    for (const QString& p : parts) flush(p);
    flush(to, O_RDONLY | O_DIRECTORY);
    const QString note = to + QStringLiteral("/.pelkan-commit");
    writeFile(to + QStringLiteral("/.pelkan-part-commit"), names.join(u'\n').toUtf8() + '\n');
    if (std::rename(QFile::encodeName(to + QStringLiteral("/.pelkan-part-commit")).constData(), QFile::encodeName(note).constData()) != 0)
        throw bench_ratio::writeFailed(note, "its rename into place", bench_ratio::lastError());
    flush(to, O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < parts.size(); ++i)
        if (std::rename(QFile::encodeName(parts[i]).constData(), QFile::encodeName(to + u'/' + names[i]).constData()) != 0)
            throw bench_ratio::writeFailed(to + u'/' + names[i], "its rename into place", bench_ratio::lastError());
    flush(to, O_RDONLY | O_DIRECTORY);
    QFile::remove(note);
    flush(to, O_RDONLY | O_DIRECTORY);
}

// A backup folder holds exactly the expected copies and record, byte for byte.
void checkFolder(const QString& folder) {
    QStringList names = kCopyNames;
    names << kRecordName;
    for (int i = 0; i < names.size(); ++i)
        bench_ratio::require(bytesOf(folder + u'/' + names[i]) == expected.files[i],
                             (folder + u'/' + names[i]).toStdString() + " is not the expected copy");
    bench_ratio::require(QDir(folder).entryList(QDir::Files | QDir::Hidden).size() == names.size(),
                         folder.toStdString() + " holds pieces besides the backup");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("backup", ex.what());
        return 1;
    }
    env = made.get();
    View view;
    const auto compacted = [] {
        for (const QString& f : sources())
            bench_ratio::require(freePages(f) > 0, "no free pages left in " + f.toStdString() + ": nothing was compacted");
    };
    const QString programFolder = env->dir.filePath("backup");
    try {
        // One backup made beforehand says what each turn must leave; the compaction of a file
        // that does not change writes the same bytes every time.
        for (const QString& f : sources()) {
            bench_ratio::Db db(f, true);
            expected.tables << tablesOf(db);
        }
        backup(view);
        QStringList names = kCopyNames;
        names << kRecordName;
        for (const QString& n : names) expected.files << bytesOf(programFolder + u'/' + n);
        QDir().mkpath(floorFolder());
        floorBackup();
        checkFolder(floorFolder());
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("backup", ex.what());
        return 1;
    }
    const int status = bench_ratio::measure(
        "backup", "<=", 2,
        "each database compacted by VACUUM INTO into the work folder, put into the backup folder, its tables read, the "
        "record written, the same fsyncs of files and folder",
        {[&] { backup(view); }, floorBackup, compacted, [&] { checkFolder(programFolder); }, [] { checkFolder(floorFolder()); }});
    pelkan::ui::setMsgBoxHook({});
    pelkan::dbs().workspace.close();
    env = nullptr;
    return status;
}
