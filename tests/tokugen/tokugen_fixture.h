#pragma once
// A small 1999 on the delivered databases, brought up to date as start-up does: June 1999, a
// 24-item salary layout with the tax on item 32, the reduction on 42 and the deduction total on
// 48 (控除8, 控除18, 控除24), a bonus layout with 28, 38 and 40 (控除8, 控除18, 控除20).
#include "platform/db/Database.h"
#include "platform/db/Native.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace tokugen_test {

using namespace Qt::StringLiterals;

inline void layoutLines(jet::Database& kyuyo) {
    for (auto [table, tax, genzei, total] :
         {std::tuple{u"給与明細テーブル"_s, 32, 42, 48}, std::tuple{u"賞与明細テーブル"_s, 28, 38, 40}}) {
        kyuyo.execute(u"UPDATE [%1] SET [計算区分] = 92, [課税区分] = 3 WHERE [明細項目] = ?"_s.arg(table), {tax});
        kyuyo.execute(u"UPDATE [%1] SET [給与種別] = 4 WHERE [明細項目] = ?"_s.arg(table), {genzei});
        kyuyo.execute(u"UPDATE [%1] SET [計算区分] = 93, [課税区分] = 5 WHERE [明細項目] = ?"_s.arg(table), {total});
    }
}

struct Person {
    int id;
    QString sei;
    int zeikin = 1;
    int zaisyoku = 0;
    QVariant taisyoku = QVariant();
    int kyuyoSikyu = 0;
    int syoyoSikyu = 1;
};
inline void staff(jet::Database& syokuin, const Person& p) {
    syokuin.execute(u"INSERT INTO [基本情報] ([職員ID], [名字], [名前], [退職年月日]) VALUES (?, ?, '太郎', ?)"_s,
                    {p.id, p.sei, p.taisyoku});
    syokuin.execute(u"INSERT INTO [計算区分] ([職員ID], [在職状況], [税金欄], [給与支給], [賞与支給]) "
                    u"VALUES (?, ?, ?, ?, ?)"_s,
                    {p.id, p.zaisyoku, p.zeikin, p.kyuyoSikyu, p.syoyoSikyu});
}

// A month row: the tax on the tax line's column and in 所得税, other deductions besides, the
// total on the total line's column.
struct MonthRow {
    int id, month;
    QVariant zei;
    qint64 sikyu = 300000, other = 40000;
    QString name = u"山田　太郎"_s;
};
inline void monthRow(jet::Database& kyuyo, bool bonus, const MonthRow& r) {
    const QString table = bonus ? u"賞与"_s : u"給与（月次）"_s;
    const QString totalCol = bonus ? u"控除20"_s : u"控除24"_s;
    const qint64 total = r.other + r.zei.toLongLong();
    kyuyo.execute(u"INSERT INTO [%1] ([職員ID], [氏名], [計算月], [所得税], [控除1], [控除8], [控除18], [%2], "
                  u"[支給合計], [控除合計], [差引支給額], [振込支給額], [現金支給額]) "
                  u"VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, ?)"_s.arg(table, totalCol),
                  {r.id, r.name, r.month, r.zei, r.other, r.zei, total, r.sikyu, total, r.sikyu - total,
                   r.sikyu - total});
}

// Makes every change of a table of db fail for one employee: an engine error in mid-run.
inline void failOn(jet::Database& db, const QString& table, const char* when, int id) {
    const QString sql = u"CREATE TRIGGER [fail_%1] BEFORE %2 ON [%3] WHEN NEW.[職員ID] = %4 "
                        u"BEGIN SELECT RAISE(ABORT, 'injected'); END"_s.arg(QString::fromLatin1(when).toLower().replace(u' ', u'_'))
                            .arg(QString::fromLatin1(when), table)
                            .arg(id);
    ASSERT_NO_THROW(jet::executeNative(db, sql));
}

class TokuGenDb : public ::testing::Test {
protected:
    void SetUp() override {
        dir.emplace();  // a fresh folder each time, so a test may start over
        ASSERT_TRUE(dir->isValid());
        const auto d = pelkan::test::openDeliveredDatabases(dir->path(), 199906);
        kyuyo = d.kyuyo;
        syokuin = d.syokuin;
        kihon = d.kihon;
        layoutLines(kyuyo);
        path = dir->filePath(u"平成11年度特別減税.mdb"_s);
    }
    void TearDown() override {
        tokugen.close();
        kyuyo.close();
        syokuin.close();
        kihon.close();
    }

    std::optional<QTemporaryDir> dir;
    jet::Database kyuyo, syokuin, kihon, tokugen;
    QString path;
};

}  // namespace tokugen_test
