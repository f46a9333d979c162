// Writing rows through a table recordset (AddNew/Update, each row its own commit as DAO does
// without a transaction), on the file system of the data folder (never a memory file system,
// where a flush costs nothing).
// Floor: the same rows through one prepared SQLite statement with the same journal, sync and
// commit pattern.
#include "platform/db/Database.h"

#include <QDir>
#include <QTemporaryDir>
#include "ratio.h"
#include <sqlite3.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Each row is a synced commit on a disk: a few hundred keep a turn to seconds.
constexpr int kRows = 250;

// The temporary folder where it lies on a disk, else the working folder (the source tree).
QString benchFolder() {
    struct statfs fs {};
    const QString tmp = QDir::tempPath();
    if (::statfs(QFile::encodeName(tmp).constData(), &fs) == 0 && fs.f_type != TMPFS_MAGIC && fs.f_type != RAMFS_MAGIC) return tmp;
    return QDir::currentPath();
}

const char* kCreate = "CREATE TABLE T (ID LONG, Name TEXT(50), Amount LONG, Rate DOUBLE, Paid DATETIME)";

// A fresh database with the table, made through the layer so that both sides write the same schema.
QString freshDatabase(const QTemporaryDir& dir, int serial) {
    const QString path = dir.filePath(QStringLiteral("bench%1.mdb").arg(serial));
    jet::Database db = jet::Database::create(path);
    db.execute(QString::fromLatin1(kCreate));
    db.close();
    return path;
}

QString nameOf(int i) { return QStringLiteral("職員%1").arg(i); }

// The layer's side: AddNew/Update on a table recordset.
struct LayerWriter {
    explicit LayerWriter(const QString& path) : db(jet::Database::open(path)), path(path) {}
    void write() {
        jet::Recordset rs = db.openRecordset(QStringLiteral("T"), jet::RecordsetType::Table);
        for (int i = 0; i < kRows; ++i) {
            rs.addNew();
            rs.setValue(0, i);
            rs.setValue(1, nameOf(i));
            rs.setValue(2, i * 100);
            rs.setValue(3, i * 0.5);
            rs.setValue(4, QStringLiteral("2025-03-25 00:00:00"));
            rs.update();
        }
    }
    jet::Database db;
    QString path;
};

// The raw side: one prepared INSERT on a connection with the same journal and sync settings.
struct RawWriter {
    explicit RawWriter(const QString& path) : path(path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    }
    ~RawWriter() { sqlite3_close(db); }
    void write() {
        bench_ratio::Stmt st(db, "INSERT INTO T (ID, Name, Amount, Rate, Paid) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < kRows; ++i) {
            const QByteArray name = nameOf(i).toUtf8();
            sqlite3_bind_int64(st.get(), 1, i);
            sqlite3_bind_text(st.get(), 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st.get(), 3, i * 100);
            sqlite3_bind_double(st.get(), 4, i * 0.5);
            sqlite3_bind_text(st.get(), 5, "2025-03-25 00:00:00", -1, SQLITE_STATIC);
            st.run();
        }
    }
    sqlite3* db = nullptr;
    QString path;
};

// Every row is in the file, counted by the engine on a connection of its own.
void written(const QString& path) {
    const qint64 n = bench_ratio::countOf(path, QStringLiteral("SELECT count(*) FROM T WHERE Name IS NOT NULL"));
    bench_ratio::require(n == kRows, path.toStdString() + " holds " + std::to_string(n) + " rows");
}

}  // namespace

int main() {
    QTemporaryDir dir(benchFolder() + QStringLiteral("/pelkan-bench-XXXXXX"));
    int serial = 0;
    std::unique_ptr<LayerWriter> layer;
    std::unique_ptr<RawWriter> raw;
    // Each turn writes into a fresh database; only the writing is timed.
    const auto fresh = [&] {
        layer.reset();
        raw.reset();
        layer = std::make_unique<LayerWriter>(freshDatabase(dir, serial++));
        raw = std::make_unique<RawWriter>(freshDatabase(dir, serial++));
    };
    return bench_ratio::measure("recordset_write", "<=", 1.5,
                                "one prepared INSERT per row, each its own commit, rollback journal and full sync",
                                {[&] { layer->write(); }, [&] { raw->write(); }, fresh, [&] { written(layer->path); },
                                 [&] { written(raw->path); }});
}
