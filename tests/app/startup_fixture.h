#pragma once
// Small payroll databases for the start-up tests, made in a temporary folder.
#include "common/Databases.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <QVariantMap>

namespace startup_test {

inline jet::FieldDef col(const QString& name, jet::FieldType type, int size = 0) {
    jet::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// Every column of 事業所データ, as the delivered database has them.
inline QList<jet::FieldDef> jigyosyoColumns() {
    using T = jet::FieldType;
    QList<jet::FieldDef> c = {
        col("仕様番号", T::Integer), col("ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ", T::Integer), col("事業所名", T::Text, 40),
        col("郵便番号", T::Text, 8), col("住所１", T::Text, 40), col("住所２", T::Text, 40), col("電話番号", T::Text, 16),
        col("現在年度", T::Integer), col("現在月", T::Integer), col("基準日数", T::Integer), col("基準時間", T::Integer),
        col("有給付与更新月", T::Integer), col("支払区分", T::Integer), col("給与支給日", T::Integer)};
    const QStringList digits = {"１", "２", "３", "４", "５", "６"};
    for (int n = 0; n < 6; ++n) {
        c << col("賞与支給日" + digits[n] + "（月）", n < 3 ? T::Integer : T::Long);
        c << col("賞与支給日" + digits[n] + "（日）", n < 3 ? T::Integer : T::Long);
    }
    c << col("普通残業掛率", T::Integer) << col("深夜残業掛率", T::Integer) << col("休日出勤掛率", T::Integer)
      << col("休日出勤深夜掛率", T::Integer) << col("残業超過掛率", T::Long) << col("労働保険掛率", T::Integer)
      << col("社保個人料率", T::Integer) << col("社保事業主料率", T::Integer) << col("介護保険料率", T::Long)
      << col("社保保険料上限額", T::Long) << col("賞与年金料率", T::Integer) << col("年金上限額", T::Long)
      << col("児童拠出金", T::Long) << col("出金区分", T::Integer) << col("年末調整区分", T::Integer)
      << col("年調特別減税率", T::Integer) << col("年調特別減税上限額", T::Long) << col("特別減税月", T::Integer)
      << col("特別減税率", T::Integer) << col("特別減税上限額", T::Long) << col("年次更新", T::Boolean)
      << col("明細24", T::Boolean) << col("明細数", T::Integer);
    return c;
}

// A full, valid settings row for December 2020.
inline QVariantMap jigyosyoRow() {
    return {{"仕様番号", 200}, {"事業所名", "山田商店"}, {"電話番号", "03-1234-5678"}, {"現在年度", 2020},
            {"現在月", 12}, {"基準日数", 21}, {"有給付与更新月", 4}, {"支払区分", 1}, {"給与支給日", 25},
            {"賞与支給日１（月）", 7}, {"賞与支給日１（日）", 10}, {"賞与支給日２（月）", 12}, {"賞与支給日２（日）", 10},
            {"普通残業掛率", 1250}, {"深夜残業掛率", 1500}, {"休日出勤掛率", 1350}, {"休日出勤深夜掛率", 1600},
            {"残業超過掛率", 1500}, {"労働保険掛率", 3}, {"社保個人料率", 4100}, {"社保事業主料率", 4200},
            {"介護保険料率", 445}, {"社保保険料上限額", 2000000}, {"賞与年金料率", 6790}, {"年金上限額", 1500000},
            {"児童拠出金", 90}, {"年末調整区分", 0}, {"年次更新", false}, {"明細24", true}, {"明細数", 24}};
}

// Creates a table and its rows; a row leaves the columns it does not name Null.
inline void makeTable(jet::Database& db, const QString& name, const QList<jet::FieldDef>& columns,
                      const QList<QVariantMap>& rows) {
    jet::TableDef def;
    def.name = name;
    def.fields = columns;
    db.createTable(def);
    for (const QVariantMap& row : rows) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (!def.field(it.key())) continue;  // a column this table lacks
            names << "[" + it.key() + "]";
            marks << "?";
            values << it.value();
        }
        db.execute("INSERT INTO [" + name + "] (" + names.join(",") + ") VALUES (" + marks.join(",") + ")", values);
    }
}

// A payroll database with the given tables, opened as the program's DbKyuyo. Hand-made, not
// delivered: the start-up tests give the settings table the shapes under test (columns missing,
// no row, several rows) and other tables as older versions left them.
struct PayrollFixture {
    QTemporaryDir dir;
    PayrollFixture() {
        pelkan::dbs().DbKyuyo.close();
        pelkan::dbs().DbKyuyo = jet::Database::create(dir.filePath("pelkan.mdb"));
    }
    ~PayrollFixture() { pelkan::dbs().RsWork.close(); pelkan::dbs().DbKyuyo.close(); }
    jet::Database& db() { return pelkan::dbs().DbKyuyo; }
    void settings(const QList<QVariantMap>& rows, const QList<jet::FieldDef>& columns = jigyosyoColumns()) {
        makeTable(db(), "事業所データ", columns, rows);
    }
};

// The columns without the named ones.
inline QList<jet::FieldDef> without(QList<jet::FieldDef> columns, const QStringList& names) {
    columns.removeIf([&](const jet::FieldDef& f) { return names.contains(f.name); });
    return columns;
}

}  // namespace startup_test
