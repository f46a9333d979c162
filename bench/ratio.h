#pragma once
// How every benchmark states its result: the program's whole work against its floor, the least
// the same reads and writes cost when done plainly (SQLite's C interface with prepared statements,
// Qt's PDF writer, a file copy) with the same durability. The two take turns, each turn starting
// from the same state, so one busy moment on a shared machine cannot decide the figure: the ratio
// printed is the median of the turns' ratios, with their spread.
#include "platform/db/SqlTranslator.h"
#include "scale.h"

#include <QByteArray>
#include <QFile>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_ratio {

inline double secondsOf(const std::function<void()>& fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e9;
}

inline double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sides {
    std::function<void()> program;
    std::function<void()> floor;
    // Untimed, before every turn of either side: puts back what the previous turn changed. A
    // reset that writes does so through a connection of its own (resetThrough), so that both
    // sides' connections find the file changed and neither keeps a warm page cache the other
    // loses.
    std::function<void()> reset;
    // Untimed, after each program turn: throws when the work was not done whole.
    std::function<void()> check;
    // Untimed, after each floor turn: the same for the floor's work.
    std::function<void()> floorCheck = {};
};

struct Result {
    double median = 0, low = 0, high = 0;
    double programSeconds = 0, floorSeconds = 0;  // medians
    int runs = 0;
};

// Where the spread of the turns straddles the target, this many turns at least decide the median.
inline constexpr int kTurnsWhereClose = 7;

// `runs` turns of each side, alternating which goes first, after one untimed warm turn of each;
// more, up to kTurnsWhereClose, while the turns' ratios fall on both sides of `target`.
inline Result interleave(const Sides& s, int runs = 5, double target = 0) {
    auto turn = [&](const std::function<void()>& fn, const std::function<void()>& check) {
        if (s.reset) s.reset();
        const double t = secondsOf(fn);
        if (check) check();
        return t;
    };
    turn(s.floor, s.floorCheck);
    turn(s.program, s.check);
    std::vector<double> ratios, prog, floor;
    auto straddles = [&] {
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        return target > 0 && *lo <= target && *hi > target;
    };
    for (int i = 0; i < runs || (i < kTurnsWhereClose && straddles()); ++i) {
        double p, f;
        if (i % 2) {
            p = turn(s.program, s.check);
            f = turn(s.floor, s.floorCheck);
        } else {
            f = turn(s.floor, s.floorCheck);
            p = turn(s.program, s.check);
        }
        prog.push_back(p);
        floor.push_back(f);
        ratios.push_back(f > 0 ? p / f : 0);
    }
    Result r;
    r.runs = int(ratios.size());
    r.median = medianOf(ratios);
    r.low = *std::min_element(ratios.begin(), ratios.end());
    r.high = *std::max_element(ratios.begin(), ratios.end());
    r.programSeconds = medianOf(prog);
    r.floorSeconds = medianOf(floor);
    return r;
}

// Whether a median misses its target ("<=" or ">=").
inline bool overTarget(const char* op, double target, double value) {
    return std::string(op) == ">=" ? value < target : value > target;
}

// "ratio NAME: VALUE (target OP X)", " over target" where the median misses it, then the spread,
// the two medians (in `unit`) and what the floor does; the ratio of the two medians too where it
// differs from VALUE by more than a tenth.
inline void printLine(const char* name, const char* op, double target, const Result& r, double programMedian,
                      double floorMedian, const char* unit, const char* floorName) {
    const double ofMedians = floorMedian > 0 ? programMedian / floorMedian : 0;
    char differs[96] = "";
    if (std::abs(ofMedians - r.median) > 0.1)
        std::snprintf(differs, sizeof differs, " (the ratio of the medians, %.2f, differs by more than 0.1)", ofMedians);
    std::printf("ratio %s: %.2f (target %s %g)%s spread %.2f-%.2f over %d turns, program %.1f %s, floor %.1f %s%s; "
                "floor: %s\n",
                name, r.median, op, target, overTarget(op, target, r.median) ? " over target" : "", r.low, r.high, r.runs,
                programMedian, unit, floorMedian, unit, differs, floorName);
    std::fflush(stdout);
}

inline void print(const char* name, const char* op, double target, const Result& r, const char* floorName) {
    printLine(name, op, target, r, r.programSeconds * 1e3, r.floorSeconds * 1e3, "ms", floorName);
}

inline void printFailed(const char* name, const std::string& why) {
    std::printf("ratio %s: failed (%s)\n", name, why.c_str());
    std::fflush(stdout);
}

// Interleaves, prints the line, and turns a failed check into a "failed" line; 0 when measured.
inline int measure(const char* name, const char* op, double target, const char* floorName, const Sides& s, int runs = 5) {
    try {
        if (scaleRun()) {
            if (wanted(name)) scaleTurn(name, s.reset, s.program, s.check);
            return 0;
        }
        print(name, op, target, interleave(s, runs, target), floorName);
        return 0;
    } catch (const std::exception& ex) {
        printFailed(name, ex.what());
        return 1;
    }
}

// ---- The floors' database access: SQLite's C interface, nothing of the program's.

struct FloorError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A floor's write that failed, named: the file, the step and the system's reason.
inline FloorError writeFailed(const QString& path, const std::string& step, const std::string& reason) {
    return FloorError("floor: cannot write " + path.toStdString() + ": " + step + " failed (" + reason + ")");
}
inline std::string lastError() { return std::strerror(errno); }

class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st_, nullptr) != SQLITE_OK)
            throw FloorError(std::string("floor: ") + sqlite3_errmsg(db) + " in " + utf8.constData());
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return st_; }
    void bind(int i, qint64 v) { sqlite3_bind_int64(st_, i, v); }
    void bind(int i, int v) { sqlite3_bind_int64(st_, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(st_, i, v); }
    void bind(int i, const QString& v) {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void bindNull(int i) { sqlite3_bind_null(st_, i); }
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw FloorError(std::string("floor: ") + sqlite3_errmsg(db_));
        return false;
    }
    // Steps a write to its end and makes the statement ready for the next values.
    void run() {
        step();
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    void reset() { sqlite3_reset(st_); }
    qint64 int64(int c) const { return sqlite3_column_int64(st_, c); }
    double real(int c) const { return sqlite3_column_double(st_, c); }
    QString text(int c) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(st_, c)) : QString();
    }
    int columns() const { return sqlite3_column_count(st_); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// A connection with the program's durability: rollback journal, the folder synced after it goes, and the program's
// page cache so that neither side spills pages the other keeps. The files' text columns are
// ordered by the program's text collation: any program writing them needs it.
class Db {
public:
    explicit Db(const QString& path, bool readOnly = false) {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw FloorError("floor: cannot open " + path.toStdString());
        sqlite3_busy_timeout(db_, 5000);
        jet::sql::registerFunctions(db_);
        if (!readOnly) exec("PRAGMA journal_mode=DELETE");
        exec("PRAGMA synchronous=EXTRA");
        exec("PRAGMA cache_size=-65536");
    }
    ~Db() { sqlite3_close_v2(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* get() const { return db_; }
    operator sqlite3*() const { return db_; }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string why = std::string("floor: ") + (err ? err : "?") + " in " + sql;
            sqlite3_free(err);
            throw FloorError(why);
        }
    }
    void begin() { exec("BEGIN"); }
    void commit() { exec("COMMIT"); }

private:
    sqlite3* db_ = nullptr;
};

// Rows as SQLite holds them, each value an exact copy (type and bytes), for a floor to write
// back what the program wrote without working any of it out.
class Rows {
public:
    Rows() = default;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows(Rows&& o) noexcept : values_(std::move(o.values_)), names_(std::move(o.names_)), width_(o.width_) {
        o.values_.clear();
    }
    Rows& operator=(Rows&& o) noexcept {
        std::swap(values_, o.values_);
        std::swap(names_, o.names_);
        std::swap(width_, o.width_);
        return *this;
    }
    ~Rows() {
        for (sqlite3_value* v : values_) sqlite3_value_free(v);
    }
    // Every row of a query, every column of it.
    static Rows read(sqlite3* db, const QString& sql) {
        Rows r;
        Stmt st(db, sql);
        r.width_ = st.columns();
        for (int c = 0; c < r.width_; ++c) r.names_ << QString::fromUtf8(sqlite3_column_name(st.get(), c));
        while (st.step())
            for (int c = 0; c < r.width_; ++c) r.values_.push_back(sqlite3_value_dup(sqlite3_column_value(st.get(), c)));
        return r;
    }
    int size() const { return width_ ? int(values_.size()) / width_ : 0; }
    int width() const { return width_; }
    const QStringList& names() const { return names_; }
    sqlite3_value* value(int row, int column) const { return values_[size_t(row) * width_ + column]; }
    // Row `row`'s values bound as the statement's parameters 1 to width().
    void bind(Stmt& st, int row) const {
        for (int c = 0; c < width_; ++c) sqlite3_bind_value(st.get(), c + 1, values_[size_t(row) * width_ + c]);
    }

private:
    std::vector<sqlite3_value*> values_;
    QStringList names_;
    int width_ = 0;
};

// Steps through every row of a query and takes every value as the program's reading would
// (numbers as numbers, texts decoded); the count of values, so the work cannot be left out.
inline qint64 readAll(sqlite3* db, const QString& sql) {
    Stmt st(db, sql);
    qint64 n = 0;
    while (st.step())
        for (int c = 0; c < st.columns(); ++c) {
            switch (sqlite3_column_type(st.get(), c)) {
            case SQLITE_INTEGER: n += sqlite3_column_int64(st.get(), c) != 0; break;
            case SQLITE_FLOAT: n += sqlite3_column_double(st.get(), c) != 0; break;
            case SQLITE_TEXT: n += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c)),
                                                     sqlite3_column_bytes(st.get(), c)).size() > 0; break;
            default: ++n;
            }
        }
    return n;
}

// "UPDATE table SET set... WHERE key... " once per row of `rows`, whose columns are the set
// columns followed by the key columns.
inline void updateAll(sqlite3* db, const QString& table, const QStringList& set, const QStringList& keys, const Rows& rows) {
    QStringList sets, where;
    int i = 0;
    for (const QString& c : set) sets << QStringLiteral("\"%1\" = ?%2").arg(c).arg(++i);
    for (const QString& c : keys) where << QStringLiteral("\"%1\" = ?%2").arg(c).arg(++i);
    Stmt st(db, QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(table, sets.join(u", "), where.join(u" AND ")));
    for (int r = 0; r < rows.size(); ++r) {
        rows.bind(st, r);
        st.run();
    }
}

// "INSERT INTO table (columns) VALUES (...)" once per row of `rows`, the columns named as the
// query that read them named them.
inline void insertAll(sqlite3* db, const QString& table, const Rows& rows) {
    QStringList names, marks;
    for (const QString& c : rows.names()) {
        names << QStringLiteral("\"%1\"").arg(c);
        marks << QStringLiteral("?");
    }
    Stmt st(db, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, names.join(u", "), marks.join(u", ")));
    for (int r = 0; r < rows.size(); ++r) {
        rows.bind(st, r);
        st.run();
    }
}

// The quoted, comma-separated column list of a query.
inline QString columnList(const QStringList& columns) {
    QStringList q;
    for (const QString& c : columns) q << QStringLiteral("\"%1\"").arg(c);
    return q.join(u", ");
}

// Raised by a check when the program's work was not done whole.
inline void require(bool ok, const std::string& why) {
    if (!ok) throw std::runtime_error(why);
}

// Runs `sql` on a connection of its own, closed again: a reset written so reaches both sides'
// connections alike.
inline void resetThrough(const QString& path, const QString& sql) {
    Db db(path);
    db.exec(sql.toUtf8().constData());
}

// Moves the file's change counter through a connection of its own (the user version, which the
// program leaves alone): after a reset the program wrote, both sides' connections find the file
// changed alike.
inline void touch(const QString& path) {
    Db db(path);
    qint64 v = 0;
    {
        Stmt st(db, "PRAGMA user_version");
        if (st.step()) v = st.int64(0);
    }
    db.exec(("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
}

// A count read afresh from the engine on a connection of its own.
inline qint64 countOf(const QString& path, const QString& sql) {
    Db db(path, true);
    Stmt st(db, sql);
    return st.step() ? st.int64(0) : -1;
}

// The pages of a PDF file as its page objects count them.
inline int pdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = f.readAll();
    int pages = 0;
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1))
        pages += at + 11 >= bytes.size() || bytes[at + 11] != 's';
    return pages;
}

// Throws unless the PDF at `path` has `pages` pages; removes it, so that the next turn's is written afresh.
inline void requirePdf(const QString& path, int pages) {
    const int found = pdfPages(path);
    QFile::remove(path);
    require(found == pages, path.toStdString() + " has " + std::to_string(found) + " pages, not " + std::to_string(pages));
}

}  // namespace bench_ratio
