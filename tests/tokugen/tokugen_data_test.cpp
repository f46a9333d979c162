// The reduction's database on a small 1999: opening it, the credits from the January to March
// rows, and rounds over the June salary and bonus rows, all or nothing across both files.
#include "tokugen/rules/TokuGenData.h"
#include "tokugen_fixture.h"

#include <QFile>

using namespace pelkan::tokugen;
using namespace tokugen_test;

namespace {

class TokuGen : public TokuGenDb {
protected:
    void SetUp() override {
        TokuGenDb::SetUp();
        staff(syokuin, {.id = 1, .sei = u"山田"_s, .kyuyoSikyu = 3});
        staff(syokuin, {.id = 2, .sei = u"鈴木"_s});
        // Jan-Mar tax 150,000 for employee 1 (credit 30,000), 20,000 for employee 2 (credit 4,000).
        for (int m = 1; m <= 3; ++m) {
            monthRow(kyuyo, false, {.id = 1, .month = m, .zei = 50000});
            monthRow(kyuyo, false, {.id = 2, .month = m, .zei = 5000});
        }
        monthRow(kyuyo, true, {.id = 2, .month = 2, .zei = 5000});
        monthRow(kyuyo, false, {.id = 1, .month = 6, .zei = 8000, .sikyu = 163456, .other = 32000});
        monthRow(kyuyo, false, {.id = 2, .month = 6, .zei = 3000});
        monthRow(kyuyo, true, {.id = 1, .month = 6, .zei = 30000, .sikyu = 500000});
        for (int id : {1, 2})
            kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [年調]) VALUES (?, '調整')"_s, {id});
        tokugen = OpenTokuGenDb(path);
        CalcTyoseiKojo(syokuin, kyuyo, tokugen);
    }
    QVariant tg(int id, const QString& column) {
        return tokugen.scalar(u"SELECT [%1] FROM [特別減税] WHERE [職員ID] = ?"_s.arg(column), {id});
    }
    QVariant month(bool bonus, int id, const QString& column, int m = 6) {
        return kyuyo.scalar(u"SELECT [%1] FROM [%2] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(
                                column, bonus ? u"賞与"_s : u"給与（月次）"_s),
                            {id, m});
    }
    QList<QVariant> genzeiTuki() {
        jet::Recordset rs = tokugen.openRecordset(u"SELECT [1回目], [2回目], [3回目] FROM [減税月]"_s,
                                                  jet::RecordsetType::Snapshot);
        if (rs.eof())
            return {};
        return {rs.value(0), rs.value(1), rs.value(2)};
    }
    // Every row of both files that a run may change, for before and after.
    QStringList snapshot() {
        QStringList out;
        for (const QString& sql : {u"SELECT * FROM [特別減税] ORDER BY [職員ID]"_s, u"SELECT * FROM [減税月]"_s}) {
            jet::Recordset rs = tokugen.openRecordset(sql, jet::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                for (int i = 0; i < rs.fieldCount(); ++i)
                    out << rs.value(i).toString();
        }
        for (const QString& sql : {u"SELECT * FROM [給与（月次）] ORDER BY [職員ID], [計算月]"_s,
                                   u"SELECT * FROM [賞与] ORDER BY [職員ID], [計算月]"_s,
                                   u"SELECT [職員ID], [年調] FROM [年調] ORDER BY [職員ID]"_s}) {
            jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                for (int i = 0; i < rs.fieldCount(); ++i)
                    out << rs.value(i).toString();
        }
        return out;
    }
    RunResult run(bool bonus, int m = 6) { return RunGenzei(kyuyo, syokuin, tokugen, {bonus, m, 24}); }
};

}  // namespace

TEST_F(TokuGenDb, OpenMakesTheFileAndAddsAMissingTableKeepingRows) {
    QStringList made;
    tokugen = OpenTokuGenDb(path, &made);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(made, (QStringList{u"特別減税"_s, u"減税月"_s}));
    EXPECT_EQ(tokugen.tableDef(u"特別減税"_s).fields.size(), 10);
    tokugen.execute(u"INSERT INTO [特別減税] ([職員ID], [調整控除額]) VALUES (9, 1234)"_s);
    tokugen.dropTable(u"減税月"_s);
    tokugen.close();

    made.clear();
    tokugen = OpenTokuGenDb(path, &made);
    EXPECT_EQ(made, QStringList{u"減税月"_s});
    EXPECT_EQ(tokugen.scalar(u"SELECT [調整控除額] FROM [特別減税] WHERE [職員ID] = 9"_s).toLongLong(), 1234);
    made.clear();
    tokugen.close();
    tokugen = OpenTokuGenDb(path, &made);
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(TokuGenDb, CreditsGoToQualifyingEmployeesOnly) {
    struct Case {
        Person p;
        QVariant salaryTax, bonusTax;  // one January row each, Null: no row
        QVariant tekiyo;               // none: no row in 特別減税
    } cases[] = {
        {{.id = 1, .sei = u"在職"_s}, 10000, 2000, 12000},
        {{.id = 2, .sei = u"休職"_s, .zaisyoku = 1}, 10000, {}, {}},
        {{.id = 3, .sei = u"乙欄"_s, .zeikin = 2}, 10000, {}, {}},
        {{.id = 4, .sei = u"退職"_s, .taisyoku = u"1999/3/31"_s}, 10000, {}, {}},
        {{.id = 5, .sei = u"空日付"_s, .taisyoku = u""_s}, 10000, {}, 10000},
        {{.id = 6, .sei = u"賞与のみ"_s}, {}, 7000, 7000},
        {{.id = 7, .sei = u"無税"_s}, 0, 0, {}},
    };
    tokugen = OpenTokuGenDb(path);
    for (const Case& c : cases) {
        staff(syokuin, c.p);
        if (!c.salaryTax.isNull())
            monthRow(kyuyo, false, {.id = c.p.id, .month = 1, .zei = c.salaryTax});
        if (!c.bonusTax.isNull())
            monthRow(kyuyo, true, {.id = c.p.id, .month = 2, .zei = c.bonusTax});
    }
    // April onwards never counts.
    monthRow(kyuyo, false, {.id = 1, .month = 4, .zei = 99999});
    CalcTyoseiKojo(syokuin, kyuyo, tokugen);
    for (const Case& c : cases) {
        const QVariant t = tokugen.scalar(u"SELECT [適用税額] FROM [特別減税] WHERE [職員ID] = ?"_s, {c.p.id});
        EXPECT_EQ(t.isNull(), c.tekiyo.isNull()) << c.p.sei.toStdString();
        if (!c.tekiyo.isNull()) {
            EXPECT_EQ(t.toLongLong(), c.tekiyo.toLongLong()) << c.p.sei.toStdString();
        }
    }
    EXPECT_EQ(tokugen.scalar(u"SELECT [氏名] FROM [特別減税] WHERE [職員ID] = 1"_s).toString(), u"在職　太郎"_s);
    EXPECT_EQ(tokugen.scalar(u"SELECT [調整控除額] FROM [特別減税] WHERE [職員ID] = 1"_s).toLongLong(), 2400);
    EXPECT_EQ(tokugen.scalar(u"SELECT [控除残額] FROM [特別減税] WHERE [職員ID] = 1"_s).toLongLong(), 2400);
}

TEST_F(TokuGenDb, ARenamedEmployeeAndAnEmptyTaxLoseNoMonth) {
    staff(syokuin, {.id = 1, .sei = u"新姓"_s});
    monthRow(kyuyo, false, {.id = 1, .month = 1, .zei = 10000, .name = u"旧姓　花子"_s});
    monthRow(kyuyo, false, {.id = 1, .month = 2, .zei = 10000, .name = u"新姓　花子"_s});
    monthRow(kyuyo, false, {.id = 1, .month = 3, .zei = QVariant()});
    tokugen = OpenTokuGenDb(path);
    CalcTyoseiKojo(syokuin, kyuyo, tokugen);
    EXPECT_EQ(tokugen.scalar(u"SELECT [適用税額] FROM [特別減税] WHERE [職員ID] = 1"_s).toLongLong(), 20000);
    EXPECT_EQ(tokugen.scalar(u"SELECT [氏名] FROM [特別減税] WHERE [職員ID] = 1"_s).toString(), u"新姓　太郎"_s);
}

TEST_F(TokuGen, RecomputedCreditsKeepTheRoundsAndRowsOfThoseWhoLeft) {
    tokugen.execute(u"UPDATE [特別減税] SET [控除1] = 12000 WHERE [職員ID] = 1"_s);
    // Employee 2 goes on leave: the row stays as it was.
    syokuin.execute(u"UPDATE [計算区分] SET [在職状況] = 1 WHERE [職員ID] = 2"_s);
    kyuyo.execute(u"UPDATE [給与（月次）] SET [所得税] = 5000 WHERE [職員ID] = 2 AND [計算月] = 1"_s);
    CalcTyoseiKojo(syokuin, kyuyo, tokugen);
    EXPECT_EQ(tg(1, u"調整控除額"_s).toLongLong(), 30000);
    EXPECT_EQ(tg(1, u"控除残額"_s).toLongLong(), 18000);
    EXPECT_EQ(tg(2, u"適用税額"_s).toLongLong(), 20000);
    // The January to March tax corrected to a credit of 32,000.
    kyuyo.execute(u"UPDATE [給与（月次）] SET [所得税] = 60000 WHERE [職員ID] = 1 AND [計算月] = 1"_s);
    CalcTyoseiKojo(syokuin, kyuyo, tokugen);
    EXPECT_EQ(tg(1, u"調整控除額"_s).toLongLong(), 32000);
    EXPECT_EQ(tg(1, u"控除残額"_s).toLongLong(), 20000);
}

TEST_F(TokuGen, AFailedRecomputationLeavesEveryRow) {
    kyuyo.execute(u"UPDATE [給与（月次）] SET [所得税] = 60000 WHERE [計算月] = 1"_s);
    staff(syokuin, {.id = 3, .sei = u"新人"_s});
    monthRow(kyuyo, false, {.id = 3, .month = 1, .zei = 1000});
    failOn(tokugen, u"特別減税"_s, "INSERT", 3);
    const QStringList before = snapshot();
    EXPECT_THROW(CalcTyoseiKojo(syokuin, kyuyo, tokugen), jet::JetError);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TokuGen, WorkedRounds) {
    // Round 1, June salary: the whole 8,000 of the tax.
    RunResult r = run(false);
    EXPECT_EQ(r.kind, RunResult::Done);
    EXPECT_EQ(r.round, 1);
    EXPECT_EQ(month(false, 1, u"所得税"_s).toLongLong(), 0);
    EXPECT_EQ(month(false, 1, u"控除8"_s).toLongLong(), 8000);
    EXPECT_EQ(month(false, 1, u"控除18"_s).toLongLong(), -8000);
    EXPECT_EQ(month(false, 1, u"控除合計"_s).toLongLong(), 32000);
    EXPECT_EQ(month(false, 1, u"控除24"_s).toLongLong(), 32000);
    EXPECT_EQ(month(false, 1, u"差引支給額"_s).toLongLong(), 131456);
    EXPECT_EQ(month(false, 1, u"振込支給額"_s).toLongLong(), 456);  // code 3
    EXPECT_EQ(month(false, 1, u"現金支給額"_s).toLongLong(), 131000);
    EXPECT_EQ(tg(1, u"控除1"_s).toLongLong(), 8000);
    EXPECT_EQ(tg(1, u"控除残額"_s).toLongLong(), 22000);
    EXPECT_EQ(tg(2, u"控除1"_s).toLongLong(), 3000);
    EXPECT_EQ(tg(2, u"控除残額"_s).toLongLong(), 1000);
    EXPECT_EQ(genzeiTuki(), (QList<QVariant>{6, QVariant(), QVariant()}));
    EXPECT_EQ(kyuyo.scalar(u"SELECT [年調] FROM [年調] WHERE [職員ID] = 1"_s).toString(), u"未調整"_s);

    // Round 2, June bonus: what is left of the credit; employee 2 has no bonus row.
    r = run(true);
    EXPECT_EQ(r.round, 2);
    EXPECT_EQ(month(true, 1, u"所得税"_s).toLongLong(), 8000);
    EXPECT_EQ(month(true, 1, u"控除18"_s).toLongLong(), -22000);
    EXPECT_EQ(tg(1, u"控除2"_s).toLongLong(), 22000);
    EXPECT_EQ(tg(1, u"控除残額"_s).toLongLong(), 0);
    EXPECT_EQ(tg(2, u"控除2"_s).toLongLong(), 0);
    EXPECT_EQ(genzeiTuki(), (QList<QVariant>{6, 16, QVariant()}));

    // Round 3, July salary: nothing left for employee 1, and the month rows stay.
    monthRow(kyuyo, false, {.id = 1, .month = 7, .zei = 8000});
    r = run(false, 7);
    EXPECT_EQ(r.round, 3);
    EXPECT_EQ(month(false, 1, u"所得税"_s, 7).toLongLong(), 8000);
    EXPECT_EQ(month(false, 1, u"控除18"_s, 7).toLongLong(), 0);
    EXPECT_EQ(tg(1, u"控除3"_s).toLongLong(), 0);

    // June salary again after its tax was corrected to 9,000: round 1 repeats within what the
    // other rounds left, and the old reduction is not taken off the total twice.
    kyuyo.execute(u"UPDATE [給与（月次）] SET [控除8] = 9000, [所得税] = 1000, [控除合計] = 33000, [控除24] = 33000 "
                  u"WHERE [職員ID] = 1 AND [計算月] = 6"_s);
    r = run(false);
    EXPECT_EQ(r.round, 1);
    EXPECT_EQ(tg(1, u"控除1"_s).toLongLong(), 8000);
    EXPECT_EQ(month(false, 1, u"所得税"_s).toLongLong(), 1000);
    EXPECT_EQ(month(false, 1, u"控除18"_s).toLongLong(), -8000);
    EXPECT_EQ(month(false, 1, u"控除合計"_s).toLongLong(), 33000);
    EXPECT_EQ(tg(1, u"控除残額"_s).toLongLong(), 0);
    EXPECT_LE(tg(1, u"控除1"_s).toLongLong() + tg(1, u"控除2"_s).toLongLong() + tg(1, u"控除3"_s).toLongLong(),
              tg(1, u"調整控除額"_s).toLongLong());

    // All three rounds owned: the July bonus has none, and nothing changes.
    const QStringList before = snapshot();
    EXPECT_EQ(run(true, 7).kind, RunResult::NoRoundLeft);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TokuGen, OnlyThoseQualifyingAtTheRunTakeARound) {
    syokuin.execute(u"UPDATE [基本情報] SET [退職年月日] = '1999/5/31' WHERE [職員ID] = 2"_s);
    const QVariant before = month(false, 2, u"所得税"_s);
    run(false);
    EXPECT_EQ(month(false, 2, u"所得税"_s), before);
    EXPECT_TRUE(tg(2, u"控除1"_s).isNull());
    EXPECT_EQ(tg(2, u"控除残額"_s).toLongLong(), 4000);
    EXPECT_EQ(kyuyo.scalar(u"SELECT [年調] FROM [年調] WHERE [職員ID] = 2"_s).toString(), u"調整"_s);
}

TEST_F(TokuGen, RefusalsAndFailuresLeaveBothFilesAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString message;  // part of the refusal; empty: an engine error
    } cases[] = {
        {"no tax line", [&] { kyuyo.execute(u"UPDATE [給与明細テーブル] SET [計算区分] = 0 WHERE [明細項目] = 32"_s); },
         u"給与明細テーブルに所得税の項目がありません"_s},
        {"no reduction line", [&] { kyuyo.execute(u"UPDATE [給与明細テーブル] SET [給与種別] = 0"_s); },
         u"減税・還付の項目がありません"_s},
        {"no total line", [&] { kyuyo.execute(u"UPDATE [給与明細テーブル] SET [課税区分] = 0 WHERE [明細項目] = 48"_s); },
         u"控除合計の項目がありません"_s},
        {"an empty tax amount",
         [&] { kyuyo.execute(u"UPDATE [給与（月次）] SET [控除8] = Null WHERE [職員ID] = 2 AND [計算月] = 6"_s); },
         u"職員ID 2 の給与（月次）の控除8が空です"_s},
        {"an empty pay total",
         [&] { kyuyo.execute(u"UPDATE [給与（月次）] SET [支給合計] = Null WHERE [職員ID] = 2 AND [計算月] = 6"_s); },
         u"支給合計が空です"_s},
        {"an engine error on the second month row", [&] { failOn(kyuyo, u"給与（月次）"_s, "UPDATE", 2); }, QString()},
        {"an engine error on the last reduction row", [&] { failOn(tokugen, u"特別減税"_s, "UPDATE", 2); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.spoil();
        const QStringList before = snapshot();
        try {
            run(false);
            ADD_FAILURE() << "the run went through";
        } catch (const TokuGenError& e) {
            EXPECT_TRUE(e.text().contains(c.message)) << e.text().toStdString();
            EXPECT_FALSE(c.message.isEmpty());
        } catch (const jet::JetError& e) {
            EXPECT_TRUE(c.message.isEmpty()) << e.text().toStdString();
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(genzeiTuki().isEmpty());
    }
}

TEST_F(TokuGen, AnEmployeeWithoutAMonthRowTakesNothing) {
    kyuyo.execute(u"DELETE FROM [給与（月次）] WHERE [職員ID] = 2 AND [計算月] = 6"_s);
    const RunResult r = run(false);
    EXPECT_EQ(r.changedRows, 1);
    EXPECT_EQ(tg(2, u"控除1"_s).toLongLong(), 0);
    EXPECT_EQ(tg(2, u"控除残額"_s).toLongLong(), 4000);
    EXPECT_EQ(kyuyo.scalar(u"SELECT [年調] FROM [年調] WHERE [職員ID] = 2"_s).toString(), u"調整"_s);
}
