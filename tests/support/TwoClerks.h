#pragma once
// Two clerks with one row on their screens, each on a connection of her own to the same files.
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"
#include "platform/ui/RecordsetTableModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pelkan::test {

// A clerk: her screen, the questions it asked her and her answer (Yes: see the other's row).
template <class Screen>
struct Clerk {
    std::unique_ptr<Screen> screen;
    QStringList questions;
    bool answer = false;
    // What her screen asks through.
    std::function<bool(const QString&)> ask() {
        return [this](const QString& t) {
            questions << t;
            return answer;
        };
    }
};

// The second clerk's connections, to the files of the first's.
struct OtherConnections {
    jet::Database kyuyo, syokuin;
    OtherConnections(const jet::Database& k, const jet::Database& s)
        : kyuyo(jet::Database::open(k.name())), syokuin(jet::Database::open(s.name())) {}
    ~OtherConnections() {
        kyuyo.close();
        syokuin.close();
    }
    OtherConnections(const OtherConnections&) = delete;
    OtherConnections& operator=(const OtherConnections&) = delete;
};

// One two-clerk save: whether the row was stored before both loaded it, who saves first, and
// the answer of the one who saves second.
struct SaveOrder {
    const char* what;
    bool storedBefore, aFirst, seeTheirs;
};

// The second clerk on a grid of a table over a connection of her own (as another program copy
// has): what her grid asked her and her answer (Yes: see the other's row), what it refused.
struct GridClerk {
    jet::Database db;
    std::unique_ptr<ui::RecordsetTableModel> grid;
    QList<ui::OtherClerkRow> asked;
    bool seesTheirs = false;
    QStringList refused;

    GridClerk(const QString& file, const QString& table, const QList<ui::RecordsetColumn>& columns, const QString& key)
        : db(jet::Database::open(file)) {
        grid = std::make_unique<ui::RecordsetTableModel>(db, table, columns, key);
        grid->setOtherClerkAsk([this](const ui::OtherClerkRow& r) {
            asked << r;
            return seesTheirs;
        });
        QObject::connect(grid.get(), &ui::RecordsetTableModel::refused, [this](const QString& t) { refused << t; });
        grid->refresh();
    }
    ~GridClerk() {
        grid.reset();
        db.close();
    }
    GridClerk(const GridClerk&) = delete;
    GridClerk& operator=(const GridClerk&) = delete;
};

// The questions among the message boxes' texts that tell of another clerk's save.
inline QStringList othersQuestions(const QStringList& texts) {
    QStringList q;
    for (const QString& t : texts)
        if (t.contains(QStringLiteral("他の画面または他のパソコンから"))) q << t;
    return q;
}

// The two clerks' acts, clerk A's first or second.
inline void inOrder(bool aFirst, const std::function<void()>& a, const std::function<void()>& b) {
    (aFirst ? a : b)();
    (aFirst ? b : a)();
}

// What each clerk does to the row of a grid: writes a cell, or removes the row.
enum class GridAct { Write, Remove };

// Each write of one clerk after the other's on the same row of a grid, both ways round, each
// answer of the one who writes second. Clerk A is on the window, clerk B on her own grid.
struct GridWriteCase {
    const char* what;
    bool aFirst;
    GridAct a, b;
    bool seeTheirs;
    bool removes() const { return a == GridAct::Remove || b == GridAct::Remove; }
};
inline constexpr GridWriteCase kGridWriteCases[] = {
    {"B writes, A types: A sees B's", false, GridAct::Write, GridAct::Write, true},
    {"B writes, A types: A keeps hers", false, GridAct::Write, GridAct::Write, false},
    {"B removes, A types: A sees the row gone", false, GridAct::Write, GridAct::Remove, true},
    {"B removes, A types: A stores the row again", false, GridAct::Write, GridAct::Remove, false},
    {"B writes, A deletes: A sees B's", false, GridAct::Remove, GridAct::Write, true},
    {"B writes, A deletes: A deletes", false, GridAct::Remove, GridAct::Write, false},
    {"A types, B writes: B sees A's", true, GridAct::Write, GridAct::Write, true},
    {"A types, B writes: B keeps hers", true, GridAct::Write, GridAct::Write, false},
    {"A types, B removes: B keeps A's row", true, GridAct::Write, GridAct::Remove, true},
    {"A types, B removes: B removes it", true, GridAct::Write, GridAct::Remove, false},
};

// The rows of a query as text, every column named: what a save must leave as it found it (the
// rows a close locked, carried and copied).
inline QString rowsAsText(jet::Database& db, const QString& sql) {
    jet::Reader rs = jet::Reader::open(db, sql);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.fieldName(i) + u'=' + (rs.isNull(i) ? QStringLiteral("Null") : rs.toString(i));
        rows << row.join(u' ');
    }
    return rows.join(u'\n');
}

}  // namespace pelkan::test
