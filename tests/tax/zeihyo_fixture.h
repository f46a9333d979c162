#pragma once
// A payroll database with the tables the tax-table editor shows: the two settings tables
// (empty), the withholding tables of every set, and the year-end tables.
#include "platform/db/Database.h"
#include "tax/TaxTables.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zeihyo_test {

using namespace Qt::StringLiterals;

inline void createTable(jet::Database& db, const QString& name, const QStringList& columns) {
    db.execute(u"CREATE TABLE ["_s + name + u"] ("_s + columns.join(u", "_s) + u")"_s);
}

class ZeihyoDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = jet::Database::create(dir_.filePath(u"pelkan.mdb"_s));
        createTable(db_, u"給与扶養・他控除"_s,
                    {u"[ID] LONG PRIMARY KEY"_s, u"[甲欄扶養控除] LONG"_s, u"[乙欄扶養控除] LONG"_s,
                     u"[乙主賃掛率] DOUBLE"_s, u"[乙従賃掛率] DOUBLE"_s});
        QStringList kojo{u"[ID] LONG PRIMARY KEY"_s};
        for (int i = 0; i < 9; ++i) kojo << u"[控除%1] LONG"_s.arg(i);
        createTable(db_, u"年調基礎・扶養等控除額"_s, kojo);

        // The unprefixed set takes the 2013 layouts; the yearly sets their own.
        const auto createSet = [this](int year, bool unprefixed) {
            for (const pelkan::tax::TableSpec& t : pelkan::tax::withholdingSet(year)) {
                QStringList cols;
                for (const pelkan::tax::ColumnDef& c : t.columns) cols << u'[' + c.name + u"] "_s + c.type;
                createTable(db_, unprefixed ? t.name.mid(4) : t.name, cols);
            }
        };
        createSet(2013, true);
        for (int year : pelkan::tax::kWithholdingYears) createSet(year, false);
        createTable(db_, u"年調計算基準額"_s, {u"[ID] LONG"_s, u"[収入金額] LONG"_s, u"[階差] LONG"_s});
        createTable(db_, u"年調所得控除後"_s,
                    {u"[ID] LONG"_s, u"[基準額] MONEY"_s, u"[率] LONG"_s, u"[控除額] MONEY"_s});
        createTable(db_, u"年調年税額"_s,
                    {u"[ID] LONG"_s, u"[課税対象額] MONEY"_s, u"[税率] LONG"_s, u"[控除額] MONEY"_s});
        for (int year : pelkan::tax::kNenchoYears) pelkan::tax::installNenchoTables(db_, year);
    }

    QVariant scalar(const QString& sql) { return db_.scalar(sql); }

    QTemporaryDir dir_;
    jet::Database db_;
};

}  // namespace zeihyo_test
