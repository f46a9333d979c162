#pragma once
// The delivered payroll database with the tables the tax-table editor shows: the two settings
// tables (emptied), the withholding tables of every set, and the year-end tables.
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"
#include "tax/TaxTables.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zeihyo_test {

using namespace Qt::StringLiterals;

inline void createTable(jet::Database& db, const QString& name, const QStringList& columns) {
    db.execute(u"CREATE TABLE ["_s + name + u"] ("_s + columns.join(u", "_s) + u")"_s);
}

// The two settings tables emptied; the yearly sets, which come from the installer's import
// files and not with the databases, made as it lays them out, empty; the year-end tables.
inline void addEditorTables(jet::Database& db) {
    db.execute(u"DELETE FROM [給与扶養・他控除]"_s);
    db.execute(u"DELETE FROM [年調基礎・扶養等控除額]"_s);
    for (int year : pelkan::tax::withholdingSetYears())
        for (const pelkan::tax::TableSpec& t : pelkan::tax::withholdingSet(year)) {
            QStringList cols;
            for (const pelkan::tax::ColumnDef& c : t.columns) cols << u'[' + c.name + u"] "_s + c.type;
            createTable(db, t.name, cols);
        }
    for (int year : pelkan::tax::nenchoSetYears()) pelkan::tax::installNenchoTables(db, year);
}

class ZeihyoDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = pelkan::test::openDeliveredDatabases(dir_.path(), 202012).kyuyo;
        addEditorTables(db_);
    }

    QVariant scalar(const QString& sql) { return db_.scalar(sql); }

    QTemporaryDir dir_;
    jet::Database db_;
};

}  // namespace zeihyo_test
