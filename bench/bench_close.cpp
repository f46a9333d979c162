// A monthly close over 1,000 employees (carry, lock, advance, and the BackUp copies it makes), on
// delivered databases holding what an October close finds: January to September closed, October
// open, and no free page: the close's own writes grow the file.
// Floor: the close's work done plainly through SQLite's C interface: the attendance kinds and the
// month's rows counted, the carry into the pay masters, the lock of the month's rows and the
// advance of the month in one transaction, the business row read again, and the files that
// changed copied beside their BackUp copies, synced and renamed over them, the folder synced, as
// the close keeps its copies.
#include "app/CloseRun.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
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
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

constexpr int kEmployees = 1000;
constexpr int kMonth = 10;

struct Env {
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<pelkan::app::frmMenu> menu;

    Env() {
        using namespace pelkan;
        folder = dir.path() + u'/';
        pelkan::test::openSharedDatabases(folder, 202300 + kMonth);
        dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店', [電話番号] = '03-1234-5678'");

        fillYearToDate();
        app::installMenuServices();
        auto& m = app::MenuServices::instance();
        m.showMsg = [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); };
        m.runInstaller = [](const QString&) {};
        reset();
        menu = std::make_unique<app::frmMenu>();
    }
    void fillYearToDate() { bench_data::fillYearToDate(kEmployees, kMonth); }
    QString pristine;
    qint64 pristinePages = 0;
    // The pages of one file written over another's through the engine's page copy.
    static void copyPages(const QString& from, const QString& to) {
        bench_ratio::Db src(from, true), dst(to);
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
        if (b) sqlite3_backup_finish(b);
        bench_ratio::require(rc == SQLITE_DONE, "cannot copy the pages of " + from.toStdString());
    }
    // Back to the month before the close: its rows open again, nothing carried yet, the file's
    // pages as they were before the first close, so that every close grows it (each lock makes
    // a row a byte longer, and full pages split). Written through connections of their own, so
    // that the program's and the floor's connections both read the changed pages afresh.
    void reset() {
        const QString kyuyo = pelkan::dbs().DbKyuyo.name();
        if (pristine.isEmpty()) {
            bench_ratio::resetThrough(kyuyo,
                                      QStringLiteral("BEGIN; UPDATE \"給与（月次）\" SET 計算区分 = 0 WHERE 計算月 = %1; "
                                                     "UPDATE 給与マスター SET \"%1月有給使用数\" = 0, 有給残日数 = 20; "
                                                     "UPDATE 事業所データ SET 現在年度 = 2023, 現在月 = %1, 年次更新 = 0; COMMIT")
                                          .arg(kMonth));
            pristine = folder + QStringLiteral("pristine.mdb");
            QFile made(pristine);
            bench_ratio::require(made.open(QIODevice::WriteOnly), "cannot make " + pristine.toStdString());
            made.close();
            copyPages(kyuyo, pristine);
            pristinePages = bench_ratio::countOf(pristine, QStringLiteral("PRAGMA page_count"));
            bench_ratio::require(bench_ratio::countOf(pristine, QStringLiteral("PRAGMA freelist_count")) == 0,
                                 "the data have free pages to grow into");
        } else {
            copyPages(pristine, kyuyo);
        }
        pelkan::LoadJigyosyoData();
        // Last month's copies have long been on the disk when the next close comes.
        for (const QString& sub : {QStringLiteral("BackUp"), QStringLiteral("floor-BackUp")})
            for (const QString& f : QDir(folder + sub).entryList(QDir::Files)) {
                const int fd = ::open(QFile::encodeName(folder + sub + u'/' + f).constData(), O_RDONLY);
                if (fd >= 0) {
                    ::fdatasync(fd);
                    ::close(fd);
                }
            }
    }
    // The month's rows locked and carried, the month advanced, and the BackUp copies in `sub`
    // holding the databases; counted afresh from the engine.
    void checkClosed(const QString& sub) {
        const QString k = pelkan::dbs().DbKyuyo.name();
        const qint64 locked = bench_ratio::countOf(k, QStringLiteral("SELECT count(*) FROM \"給与（月次）\" WHERE 計算区分 = -1"));
        bench_ratio::require(locked == kEmployees * kMonth, std::to_string(locked) + " rows locked");
        const qint64 carried = bench_ratio::countOf(
            k, QStringLiteral("SELECT count(*) FROM 給与マスター m JOIN \"給与（月次）\" g ON g.職員ID = m.職員ID AND g.計算月 = %1 "
                              "WHERE m.\"%1月有給使用数\" = g.勤怠5 AND m.有給残日数 = g.有給残日数")
                   .arg(kMonth));
        bench_ratio::require(carried == kEmployees, std::to_string(carried) + " masters carried");
        bench_ratio::require(bench_ratio::countOf(k, QStringLiteral("SELECT 現在月 FROM 事業所データ")) == kMonth + 1,
                             "the month did not advance");
        bench_ratio::require(bench_ratio::countOf(k, QStringLiteral("PRAGMA page_count")) > pristinePages,
                             "the close did not grow the file");
        // Each copy is the engine's copy of its committed file, the payroll's with the close's own
        // statements made on it: its rows are the file's, table by table (its pages and header
        // need not be byte for byte the file's).
        for (const QString& f : {k, pelkan::dbs().DbSyokuin.name(), pelkan::dbs().DbKihon.name()})
            bench_ratio::require(rowsOf(f) == rowsOf(folder + sub + u'/' + QFileInfo(f).fileName().toUpper()),
                                 "the copy of " + f.toStdString() + " in " + sub.toStdString() + " does not hold its rows");
    }
    // Every table's rows, each value quoted by the engine, read afresh.
    static std::vector<QString> rowsOf(const QString& path) {
        bench_ratio::Db db(path, true);
        std::vector<QString> rows, tables;
        {
            bench_ratio::Stmt t(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (t.step()) tables.push_back(t.text(0));
        }
        for (const QString& table : tables) {
            const QString name = u'"' + QString(table).replace(u'"', QStringLiteral("\"\"")) + u'"';
            QStringList quoted;
            {
                bench_ratio::Stmt c(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
                c.bind(1, table);
                while (c.step()) quoted << QStringLiteral("quote(\"%1\")").arg(c.text(0).replace(u'"', QStringLiteral("\"\"")));
            }
            rows.push_back(table);
            bench_ratio::Stmt r(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quoted.join(QStringLiteral(" || '|' || ")), name));
            while (r.step()) rows.push_back(r.text(0));
        }
        return rows;
    }
};

// The floor's close: the reads, the one transaction and the copies of the close, written plainly.
class PlainClose {
public:
    explicit PlainClose(const QString& folder) : folder_(folder), kyuyo_(pelkan::dbs().DbKyuyo.name()) {}
    void run() {
        using bench_ratio::Stmt;
        int paidLeave = 0;
        {
            Stmt kinds(kyuyo_, "SELECT 勤怠種別 FROM 勤怠登録テーブル ORDER BY 勤怠項目番号 LIMIT 20");
            for (int i = 1; kinds.step(); ++i)
                if (!paidLeave && kinds.int64(0) == 5) paidLeave = i;
        }
        bench_ratio::require(paidLeave == 5, "floor: the paid leave item is " + std::to_string(paidLeave));
        {
            Stmt count(kyuyo_, "SELECT count(*) FROM \"給与（月次）\" WHERE 計算月 = ?1");
            count.bind(1, kMonth);
            bench_ratio::require(count.step() && count.int64(0) == kEmployees, "floor: the month has no rows");
        }
        kyuyo_.begin();
        Stmt carry(kyuyo_, QStringLiteral("UPDATE 給与マスター SET \"%1月有給使用数\" = g.勤怠%2, 有給残日数 = g.有給残日数 FROM "
                                          "\"給与（月次）\" AS g WHERE g.職員ID = 給与マスター.職員ID AND g.計算月 = ?1")
                                 .arg(kMonth)
                                 .arg(paidLeave));
        carry.bind(1, kMonth);
        carry.run();
        bench_ratio::require(sqlite3_changes(kyuyo_) == kEmployees, "floor: the carry missed masters");
        Stmt lock(kyuyo_, "UPDATE \"給与（月次）\" SET 計算区分 = -1 WHERE 計算月 = ?1 AND 職員ID IN (SELECT 職員ID FROM 給与マスター)");
        lock.bind(1, kMonth);
        lock.run();
        bench_ratio::require(sqlite3_changes(kyuyo_) == kEmployees, "floor: the lock missed rows");
        Stmt advance(kyuyo_, "UPDATE 事業所データ SET 現在月 = CASE WHEN 現在月 < 12 THEN 現在月 + 1 ELSE 現在月 END, 年次更新 = ?1");
        advance.bind(1, kMonth == 12 ? -1 : 0);
        advance.run();
        kyuyo_.commit();
        bench_ratio::readAll(kyuyo_, "SELECT * FROM 事業所データ");
        copyChanged();
    }

private:
    // Each file whose copy no longer holds its bytes (size, time and first page) copied beside it
    // and renamed over it, with the file's modification time.
    void copyChanged() {
        const QString dir = folder_ + QStringLiteral("floor-BackUp/");
        QDir().mkpath(dir);
        bool synced = false;
        for (const QString& f : {pelkan::dbs().DbKyuyo.name(), pelkan::dbs().DbSyokuin.name(), pelkan::dbs().DbKihon.name()}) {
            const QString target = dir + QFileInfo(f).fileName().toUpper(), part = target + QStringLiteral(".part");
            struct stat a {}, b {};
            if (::stat(QFile::encodeName(f).constData(), &a) == 0 && ::stat(QFile::encodeName(target).constData(), &b) == 0 &&
                a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
                firstPage(f) == firstPage(target))
                continue;
            QFile::remove(part);
            QFile source(f);
            if (!source.copy(part)) throw bench_ratio::writeFailed(part, "the copy of " + f.toStdString(), source.errorString().toStdString());
            const timespec times[2] = {{0, UTIME_OMIT}, a.st_mtim};
            if (::utimensat(AT_FDCWD, QFile::encodeName(part).constData(), times, 0) != 0)
                throw bench_ratio::writeFailed(part, "the setting of its time", bench_ratio::lastError());
            // On the disk before it replaces the old copy, as the close keeps its copies.
            const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY);
            if (fd < 0 || ::fsync(fd) != 0) {
                const std::string why = bench_ratio::lastError();
                if (fd >= 0) ::close(fd);
                throw bench_ratio::writeFailed(part, "its sync", why);
            }
            ::close(fd);
            if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
                throw bench_ratio::writeFailed(target, "the rename of " + part.toStdString() + " over it", bench_ratio::lastError());
            synced = true;
        }
        if (synced) {
            const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || ::fsync(fd) != 0) {
                const std::string why = bench_ratio::lastError();
                if (fd >= 0) ::close(fd);
                throw bench_ratio::writeFailed(dir, "the sync of the folder", why);
            }
            ::close(fd);
        }
    }
    static QByteArray firstPage(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
    }
    QString folder_;
    bench_ratio::Db kyuyo_;
};

Env* env = nullptr;
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("monthly_close", ex.what());
        return 1;
    }
    Env& e = *made;
    env = &e;
    int status = 0;
    try {
        PlainClose plain(e.folder);
        status = bench_ratio::measure(
            "monthly_close", "<=", 5,
            "the attendance kinds and the month's rows read, the carry, lock and advance in one transaction, the changed "
            "files copied and renamed over their BackUp copies",
            {[] { pelkan::app::GetujiKousin(*env->menu); }, [&] { plain.run(); }, [] { env->reset(); },
             [] { env->checkClosed(QStringLiteral("BackUp")); }, [] { env->checkClosed(QStringLiteral("floor-BackUp")); }},
            9);
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("monthly_close", ex.what());
        status = 1;
    }
    e.menu.reset();
    pelkan::dbs().workspace.close();
    env = nullptr;
    return status;
}
