#pragma once
// The floor of the screens that save one employee's row of the month at a time (the monthly and
// bonus batches, the monthly screen): for every employee the staff record, the pay master and
// the row read, then the row written back as the program stored it in a transaction of its own,
// and the year-end row marked for a new calculation, as every save does.
#include "ratio.h"

namespace bench_ratio {

class RowSaveFloor {
public:
    // `reads`: each employee's reads, the employee's ID as ?1 and the month as ?2.
    RowSaveFloor(const QString& folder, const QString& table, int month, const QStringList& reads)
        : kyuyo_(folder + QStringLiteral("/pelkan.mdb")), syokuin_(folder + QStringLiteral("/syokuin.mdb")), table_(table),
          month_(month), reads_(reads) {}

    // Takes the rows as the program has just stored them.
    void capture() {
        Stmt info(kyuyo_, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
        info.bind(1, table_);
        columns_.clear();
        while (info.step())
            if (info.text(0) != QStringLiteral("職員ID") && info.text(0) != QStringLiteral("計算月")) columns_ << info.text(0);
        rows_ = Rows::read(kyuyo_, QStringLiteral("SELECT %1, 職員ID, 計算月 FROM \"%2\" WHERE 計算月 = %3 ORDER BY 職員ID")
                                       .arg(columnList(columns_), table_)
                                       .arg(month_));
    }
    int rows() const { return rows_.size(); }

    void run() {
        Stmt staff(syokuin_, QStringLiteral("SELECT * FROM 基本情報 INNER JOIN 本人区分 ON 基本情報.職員ID = 本人区分.職員ID "
                                            "INNER JOIN 家族区分 ON 基本情報.職員ID = 家族区分.職員ID INNER JOIN 計算区分 ON "
                                            "基本情報.職員ID = 計算区分.職員ID WHERE 基本情報.職員ID = ?1"));
        std::vector<std::unique_ptr<Stmt>> reads;
        for (const QString& sql : reads_) reads.push_back(std::make_unique<Stmt>(kyuyo_, sql));
        QStringList sets;
        int i = 0;
        for (const QString& c : columns_) sets << QStringLiteral("\"%1\" = ?%2").arg(c).arg(++i);
        Stmt save(kyuyo_, QStringLiteral("UPDATE \"%1\" SET %2 WHERE 職員ID = ?%3 AND 計算月 = ?%4")
                              .arg(table_, sets.join(u", "))
                              .arg(i + 1)
                              .arg(i + 2));
        Stmt mark(kyuyo_, QStringLiteral("UPDATE 年調 SET 年調 = '未調整' WHERE 職員ID = ?1"));
        Stmt begin(kyuyo_, QStringLiteral("BEGIN IMMEDIATE")), commit(kyuyo_, QStringLiteral("COMMIT"));
        const int idColumn = int(columns_.size());
        for (int r = 0; r < rows_.size(); ++r) {
            rows_.bind(save, r);
            const qint64 id = sqlite3_value_int64(rows_.value(r, idColumn));
            staff.bind(1, id);
            while (staff.step()) touch(staff);
            staff.reset();
            for (auto& st : reads) {
                st->bind(1, id);
                st->bind(2, month_);
                while (st->step()) touch(*st);
                st->reset();
            }
            begin.run();
            save.run();
            if (sqlite3_changes(kyuyo_) != 1) throw FloorError("floor: the row of employee " + std::to_string(id) + " was not written");
            commit.run();
            mark.bind(1, id);
            mark.run();
        }
    }

private:
    static void touch(const Stmt& st) {
        for (int c = 0; c < st.columns(); ++c)
            if (sqlite3_column_type(st.get(), c) == SQLITE_TEXT) sqlite3_column_bytes(st.get(), c);
    }
    Db kyuyo_, syokuin_;
    QString table_;
    int month_;
    QStringList reads_, columns_;
    Rows rows_;
};

// The monthly screen's reads besides the staff record: the pay master and the month's row joined
// to it.
inline QStringList monthlyRowReads() {
    return {QStringLiteral("SELECT * FROM 給与マスター WHERE 職員ID = ?1"),
            QStringLiteral("SELECT \"給与（月次）\".* FROM \"給与（月次）\" INNER JOIN 給与マスター ON "
                           "\"給与（月次）\".職員ID = 給与マスター.職員ID WHERE \"給与（月次）\".職員ID = ?1 AND 計算月 = ?2")};
}

}  // namespace bench_ratio
