// The year-end calculation on a small year: one employee at a time with both gates and the
// settlement into December, then the batch with its purge, its passes and a failing employee.
#include "nencho_fixture.h"

#include <QLocale>

#include "yearend/rules/NenchoError.h"

using namespace pelkan;
using namespace pelkan::yearend;
using namespace Qt::StringLiterals;
using pelkan::test::NenchoDb;

namespace {

// Answers the batch's questions and records what the batch showed.
struct Recorder : Progress {
    bool deleteRows = true;
    QStringList purgeAsked;
    int begun = 0, ended = 0;
    QStringList lines;
    qint64 whole = 0;
    void setStage(const QString& m, qint64 total) override {
        EXPECT_EQ(m, kNenchoProgressMessage);
        ++begun;
        whole = total;
    }
    void setDetail(const QString& t) override { lines << t; }
    bool step(qint64, qint64 total) override {
        whole = total;
        return true;
    }
    qint64 total() const override { return whole; }
    void finish() override { ++ended; }
    bool goOn = true;
    QStringList unsettledAsked;
    NenchoQuestions questions() {
        return {.goOnUnsettled =
                    [this](const QString& q) {
                        unsettledAsked << q;
                        return goOn;
                    },
                .purge =
                    [this](const QString& q) {
                        purgeAsked << q;
                        return deleteRows;
                    }};
    }
};

}  // namespace

class NenchoYear : public NenchoDb {
protected:
    // Every row the queries give, each cell as name=value.
    QStringList storedRows(const QStringList& queries) {
        QStringList lines;
        for (const QString& sql : queries) {
            jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.fieldName(i) + u'=' + rs.value(i).toString();
                lines << cells.join(u'|');
            }
        }
        return lines;
    }
    void SetUp() override {
        NenchoDb::SetUp();
        // 1: a year of pay and two bonuses, a spouse and one dependant, a life insurance deduction.
        staff({.id = 1, .sei = u"山田"_s, .haigu = 2, .sonota = 1});
        months(1, 1, 12, 300000, 45000, 6000);
        bonus(1, 7, 500000, 75000, 20000);
        bonus(1, 12, 500000, 75000, 20000);
        // 2: retired in October.
        staff({.id = 2, .sei = u"佐藤"_s, .taisyoku = u"2020/10/31"_s, .zaisyoku = 2});
        months(2, 1, 10, 250000, 37500, 5000);
        // 3: joined in April.
        staff({.id = 3, .sei = u"鈴木"_s, .nyusyoku = u"2020/4/1"_s, .kyuyoSikyu = 1});
        months(3, 4, 12, 200000, 30000, 3000);
        // 4: the secondary column.
        staff({.id = 4, .sei = u"高橋"_s, .zeikin = 2});
        months(4, 1, 12, 80000, 0, 2500);
    }
};

TEST_F(NenchoYear, AnOrdinaryEmployeeIsAdjustedTaxedAndSettled) {
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [生命保険控除]) VALUES (1, '山田 太郎', '未調整', 40000)"_s);
    const StaffResult r = calcOne(1);
    EXPECT_TRUE(r.adjusted);
    EXPECT_TRUE(r.taxed);
    EXPECT_EQ(r.progress, u"山田 太郎\r\n一般在職者"_s);
    const struct {
        const char16_t* column;
        qint64 value;
    } expected[] = {
        {u"給与総支給額", 4140000}, {u"賞与総支給額", 1150000},     {u"総支払額", 5290000},
        {u"給与総所得税額", 72000}, {u"賞与総所得税額", 40000},     {u"源泉所得税計", 112000},
        {u"給与控除後", 3790400},   {u"社保控除計", 690000},        {u"基礎控除額", 480000},
        {u"基礎・扶養等控除合計", 380000}, {u"配偶者控除", 380000}, {u"所得金額調整控除額", 0},
        {u"給与所得調整控除後の金額", 3790400}, {u"各種控除計", 1970000}, {u"年調区分", 1},
        {u"課税対象額", 1820000},   {u"年税額", 91000},             {u"年調所得税額", 91000},
        {u"差引年税額", 92900},     {u"特別減税額", 0},             {u"特減差引年税額", 92900},
        {u"差引超過不足額", 19100}, {u"充当金額", 6000},            {u"打出区分", 0},
    };
    for (const auto& e : expected)
        EXPECT_EQ(amount(1, QString::fromUtf16(e.column)), e.value) << QString::fromUtf16(e.column).toStdString();
    EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s);
    EXPECT_TRUE(nencho(1, u"打出コメント"_s).isNull());
    EXPECT_EQ(nencho(1, u"所属名"_s).toString(), u"総務"_s);
    EXPECT_EQ(nencho(1, u"生年年号"_s).toString(), u"S"_s);
    EXPECT_EQ(nencho(1, u"生年"_s).toString(), u"55"_s);
    // The refund goes into deduction line 18 (item 42 of 24), the total into line 24 (item 48).
    const QString g = u"給与（月次）"_s;
    EXPECT_EQ(december(g, 1, u"控除18"_s).toLongLong(), -19100);
    EXPECT_EQ(december(g, 1, u"控除合計"_s).toLongLong(), 31900);
    EXPECT_EQ(december(g, 1, u"控除24"_s).toLongLong(), 31900);
    EXPECT_EQ(december(g, 1, u"差引支給額"_s).toLongLong(), 313100);
    EXPECT_EQ(december(g, 1, u"現金支給額"_s).toLongLong(), 313000);
    EXPECT_EQ(december(g, 1, u"振込支給額"_s).toLongLong(), 100);
    EXPECT_EQ(december(g, 1, u"所得税"_s).toLongLong(), 6000);
    // A second run replaces the adjustment instead of adding to it.
    calcOne(1);
    EXPECT_EQ(december(g, 1, u"控除18"_s).toLongLong(), -19100);
    EXPECT_EQ(december(g, 1, u"控除合計"_s).toLongLong(), 31900);
    EXPECT_EQ(amount(1, u"差引超過不足額"_s), 19100);
}

// The staff record's sex, flags and dependants decide between 寡婦 and ひとり親 from 2020.
TEST_F(NenchoYear, AWidowerWithAChildIsASingleParentFrom2020) {
    jet::FieldDef under16;  // as the staff screen adds it
    under16.name = u"年少扶養親族"_s;
    under16.type = jet::FieldType::Long;
    syokuin.appendField(u"家族区分"_s, under16);
    const struct {
        const char* what;
        QVariant woman;
        int kafufu, nensyo, sonota;
        qint64 fuyo;  // 基礎・扶養等控除合計
    } cases[] = {
        {"widower with a child under 16", 0, -1, 1, 0, 350000},
        {"widower with a dependant child", QVariant(), -1, 0, 1, 380000 + 350000},
        {"widower without a child", 0, -1, 0, 0, 0},
        {"widow without a child", -1, -1, 0, 0, 270000},
        {"widow with a child under 16", -1, -1, 2, 0, 350000},
    };
    staff({.id = 5, .sei = u"伊藤"_s});
    months(5, 1, 12, 300000, 45000, 6000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        syokuin.execute(u"UPDATE [基本情報] SET [性別] = ? WHERE [職員ID] = 5"_s, {c.woman});
        syokuin.execute(u"UPDATE [本人区分] SET [寡夫婦] = ? WHERE [職員ID] = 5"_s, {c.kafufu});
        syokuin.execute(u"UPDATE [家族区分] SET [年少扶養親族] = ?, [その他扶養者] = ? WHERE [職員ID] = 5"_s,
                        {c.nensyo, c.sonota});
        calcOne(5);
        EXPECT_EQ(amount(5, u"基礎・扶養等控除合計"_s), c.fuyo);
    }
}

TEST_F(NenchoYear, ARerunRewritesWhatTheDecemberRowNoLongerHolds) {
    // After a run the December rows are edited: 1's net pay by hand, 3's cash column (all by
    // transfer, so it settles to 0) emptied. The rerun puts the settlement back in both.
    const QString g = u"給与（月次）"_s;
    calcOne(1);
    calcOne(3);
    const qint64 furikomi3 = december(g, 3, u"振込支給額"_s).toLongLong();
    const qint64 sasihiki1 = december(g, 1, u"差引支給額"_s).toLongLong();
    const qint64 gokei1 = december(g, 1, u"控除合計"_s).toLongLong();
    kyuyo.execute(u"UPDATE [給与（月次）] SET [差引支給額] = 1 WHERE [職員ID] = 1 AND [計算月] = 12"_s);
    kyuyo.execute(u"UPDATE [給与（月次）] SET [現金支給額] = Null WHERE [職員ID] = 3 AND [計算月] = 12"_s);
    calcOne(1);
    calcOne(3);
    EXPECT_EQ(december(g, 1, u"差引支給額"_s).toLongLong(), sasihiki1);
    EXPECT_EQ(december(g, 1, u"控除合計"_s).toLongLong(), gokei1);
    const QVariant genkin3 = december(g, 3, u"現金支給額"_s);
    EXPECT_FALSE(genkin3.isNull());
    EXPECT_EQ(genkin3.toLongLong(), 0);
    EXPECT_EQ(december(g, 3, u"振込支給額"_s).toLongLong(), furikomi3);
}

TEST_F(NenchoYear, SettledInTheDecemberBonus) {
    ctx.nenmatuChoseiKubun = 1;
    calcOne(1);
    const QString s = u"賞与"_s;
    // Without the insurance declaration the tax is that of 1,930,000 deductions.
    EXPECT_EQ(amount(1, u"課税対象額"_s), 1860000);
    EXPECT_EQ(amount(1, u"差引年税額"_s), 94900);
    EXPECT_EQ(amount(1, u"差引超過不足額"_s), 17100);
    EXPECT_EQ(amount(1, u"充当金額"_s), 17100);  // the December bonus withheld 20,000
    EXPECT_EQ(december(s, 1, u"控除18"_s).toLongLong(), -17100);
    EXPECT_EQ(december(s, 1, u"控除合計"_s).toLongLong(), 95000 - 17100);
    EXPECT_EQ(december(s, 1, u"控除20"_s).toLongLong(), 95000 - 17100);
    EXPECT_EQ(december(s, 1, u"振込支給額"_s).toLongLong(), 575000 - 95000 + 17100);
    EXPECT_EQ(december(u"給与（月次）"_s, 1, u"控除18"_s).toLongLong(), 0);
}

TEST_F(NenchoYear, GatesByCategory) {
    const struct {
        int id;
        int kubun;
        QVariant comment;
        bool adjusted, taxed;
        qint64 sasihiki, kabusoku;
    } cases[] = {
        {2, 2, u"退職 02年10月31日"_s, false, false, 0, 0},
        {3, 1, u"就職 02年04月01日"_s, true, true, 31400, -4400},
        {4, 3, u"打出者"_s, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        const StaffResult r = calcOne(c.id);
        EXPECT_EQ(r.adjusted, c.adjusted) << c.id;
        EXPECT_EQ(r.taxed, c.taxed) << c.id;
        EXPECT_EQ(amount(c.id, u"打出区分"_s), c.kubun) << c.id;
        EXPECT_EQ(nencho(c.id, u"打出コメント"_s), c.comment) << c.id;
        EXPECT_EQ(amount(c.id, u"差引年税額"_s), c.sasihiki) << c.id;
        EXPECT_EQ(amount(c.id, u"差引超過不足額"_s), c.kabusoku) << c.id;
        // Only whom it adjusted reads 調整; 変更者の計算 takes the others up again.
        EXPECT_EQ(nencho(c.id, u"年調"_s).toString(), c.taxed ? u"調整"_s : u"未調整"_s) << c.id;
    }
    // The joiner: 2,070,000 paid, 1,367,600 after the deduction, 617,000 taxable.
    EXPECT_EQ(amount(3, u"給与控除後"_s), 1367600);
    EXPECT_EQ(amount(3, u"課税対象額"_s), 617000);
    EXPECT_EQ(december(u"給与（月次）"_s, 3, u"控除18"_s).toLongLong(), 4400);
    EXPECT_EQ(december(u"給与（月次）"_s, 3, u"振込支給額"_s).toLongLong(), 192600);
    // Not adjusted: the results cleared, the employment-income amount too.
    EXPECT_EQ(amount(2, u"給与控除後"_s), 0);
    EXPECT_EQ(amount(2, u"年調所得税額"_s), 0);
    EXPECT_EQ(amount(4, u"各種控除計"_s), 0);
}

TEST_F(NenchoYear, AdjustedButNotTaxedWithoutADecemberRow) {
    staff({.id = 5, .sei = u"田中"_s});
    months(5, 1, 11, 200000, 30000, 3000);
    const StaffResult r = calcOne(5);
    EXPECT_TRUE(r.adjusted);
    EXPECT_FALSE(r.taxed);
    EXPECT_EQ(amount(5, u"差引年税額"_s), 33000);
    EXPECT_EQ(amount(5, u"課税対象額"_s), 0);
    EXPECT_EQ(amount(5, u"基礎控除額"_s), 0);
    EXPECT_NE(amount(5, u"給与控除後"_s), 0);
}

TEST_F(NenchoYear, BonusOnlyAndNoStaffRecord) {
    // Only bonuses, the last in December: taxed. No salary row: nothing to settle into.
    staff({.id = 6, .sei = u"伊藤"_s});
    bonus(6, 7, 500000, 75000, 20000);
    bonus(6, 12, 500000, 75000, 20000);
    EXPECT_TRUE(calcOne(6).taxed);
    EXPECT_EQ(amount(6, u"給与控除後"_s), 600000);
    EXPECT_EQ(amount(6, u"課税対象額"_s), 0);
    EXPECT_EQ(amount(6, u"差引超過不足額"_s), 40000);
    EXPECT_EQ(amount(6, u"充当金額"_s), 0);
    // Monthly rows of someone the staff tables do not know.
    months(7, 1, 12, 100000, 0, 1000);
    QString name = u"元職員 一郎"_s;
    const StaffResult r = NenchoKeisanStaff(kyuyo, syokuin, ctx, LoadNenchoShared(kyuyo, ctx), 7, name);
    EXPECT_EQ(name, u"元職員 一郎"_s);
    EXPECT_FALSE(r.adjusted);
    EXPECT_EQ(amount(7, u"打出区分"_s), 3);
    EXPECT_EQ(nencho(7, u"所属名"_s).toString(), QString());
    EXPECT_TRUE(nencho(7, u"生年年号"_s).isNull());
    EXPECT_EQ(amount(7, u"前職総支給額"_s), 0);
    EXPECT_EQ(nencho(7, u"氏名"_s).toString(), u"元職員 一郎"_s);
}

TEST_F(NenchoYear, PayOfTwentyMillionIsAdjustedAndAboveIsNot) {
    staff({.id = 8, .sei = u"渡辺"_s});
    const struct {
        qint64 yearPay;
        bool adjusted;
    } cases[] = {{20000000, true}, {20000500, false}, {19999999, true}};
    for (const auto& c : cases) {
        kyuyo.execute(u"DELETE FROM [給与（月次）] WHERE [職員ID] = 8"_s);
        months(8, 12, 12, c.yearPay, 0, 0);
        const StaffResult r = calcOne(8);
        EXPECT_EQ(r.adjusted, c.adjusted) << c.yearPay;
        EXPECT_EQ(amount(8, u"給与控除後"_s) != 0, c.adjusted) << c.yearPay;
    }
    // 18,050,000 after the deduction, less the basic deduction: the 33 % band of the law.
    kyuyo.execute(u"DELETE FROM [給与（月次）] WHERE [職員ID] = 8"_s);
    months(8, 12, 12, 20000000, 0, 0);
    calcOne(8);
    EXPECT_EQ(amount(8, u"課税対象額"_s), 17570000);
    EXPECT_EQ(amount(8, u"年税額"_s), 17570000 * 33 / 100 - 1536000);
}

TEST_F(NenchoYear, AnIncomeBeyondEveryBandIsAnError) {
    kyuyo.execute(u"DELETE FROM [2020年調年税額] WHERE [ID] >= 5"_s);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [差引年税額]) VALUES (8, '渡辺 太郎', '未調整', 7)"_s);
    staff({.id = 8, .sei = u"渡辺"_s});
    months(8, 12, 12, 15000000, 0, 0);
    try {
        calcOne(8);
        FAIL() << "no error";
    } catch (const NenchoError& e) {
        EXPECT_TRUE(e.text().contains(u"2020年調年税額"_s)) << e.text().toStdString();
    }
    // Nothing of the failed calculation was stored.
    EXPECT_EQ(nencho(8, u"年調"_s).toString(), u"未調整"_s);
    EXPECT_EQ(amount(8, u"差引年税額"_s), 7);
}

TEST_F(NenchoYear, BatchCalculatesEachEmployeeOnceAndReportsTheOneThatFails) {
    // 1 has rows under two spellings of his name; 8 cannot be taxed with the edited table.
    kyuyo.execute(u"UPDATE [給与（月次）] SET [氏名] = '山田 太朗' WHERE [職員ID] = 1 AND [計算月] = 3"_s);
    kyuyo.execute(u"DELETE FROM [2020年調年税額] WHERE [ID] >= 5"_s);
    staff({.id = 8, .sei = u"渡辺"_s});
    months(8, 12, 12, 15000000, 0, 0);
    staff({.id = 6, .sei = u"伊藤"_s});
    bonus(6, 12, 500000, 75000, 20000);
    // An adjusted row is passed over.
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [総支払額]) VALUES (4, '高橋 太郎', '調整', 1)"_s);
    Recorder ui;
    const BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.calculated, 4);  // 1, 2, 3 and 6
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed[0].startsWith(u"渡辺 太郎（8）: "_s)) << r.failed[0].toStdString();
    EXPECT_TRUE(r.message().contains(u"渡辺 太郎（8）"_s));
    EXPECT_EQ(ui.begun, 2);
    EXPECT_EQ(ui.ended, 1);
    EXPECT_EQ(ui.lines.count(u"山田 太郎\r\n一般在職者"_s), 1);
    EXPECT_TRUE(nencho(8, u"年調"_s).isNull());  // no row was made for him
    EXPECT_EQ(amount(4, u"総支払額"_s), 1);
    for (int id : {1, 3, 6})
        EXPECT_EQ(nencho(id, u"年調"_s).toString(), u"調整"_s) << id;
    EXPECT_EQ(nencho(2, u"年調"_s).toString(), u"未調整"_s);  // the October leaver was not adjusted
    EXPECT_EQ(amount(1, u"差引超過不足額"_s), 17100);
}

TEST_F(NenchoYear, BatchNamesSomeoneWithoutAStaffRecordByHisPayRows) {
    // Neither 7 (salary rows under two spellings) nor 9 (a bonus only) is in the staff tables:
    // the progress line and the stored row take the greatest spelling of his rows.
    months(7, 1, 12, 100000, 0, 1000, u"元職員 A"_s);
    kyuyo.execute(u"UPDATE [給与（月次）] SET [氏名] = '元職員 B' WHERE [職員ID] = 7 AND [計算月] = 5"_s);
    kyuyo.execute(u"INSERT INTO [賞与] ([職員ID], [氏名], [計算月], [計算区分], [課税対象額], [社会保険計], [所得税]) "
                  u"VALUES (9, '退職者 C', 12, 0, 300000, 0, 10000)"_s);
    Recorder ui;
    const BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
    EXPECT_TRUE(r.message().isEmpty()) << r.message().toStdString();
    EXPECT_EQ(nencho(7, u"氏名"_s).toString(), u"元職員 B"_s);
    EXPECT_EQ(nencho(9, u"氏名"_s).toString(), u"退職者 C"_s);
    EXPECT_EQ(ui.lines.filter(u"元職員 B\r\n"_s).size(), 1);
    EXPECT_EQ(ui.lines.filter(u"退職者 C\r\n"_s).size(), 1);
    EXPECT_EQ(nencho(1, u"氏名"_s).toString(), u"山田 太郎"_s);  // the staff record's name otherwise
}

TEST_F(NenchoYear, BatchReadsTheTypedDeclarationsAsTheOneEmployeeCalculationDoes) {
    // Every amount the calculation takes from the stored row, typed for 1 or 3; 21 has no pay
    // rows but a housing loan carried over.
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [前職総支給額], [前職所得税], [前職社保控除], [社保申告分], "
                  u"[小規模共済], [生命保険控除], [損害保険控除], [住宅控除]) "
                  u"VALUES (1, '山田 太郎', '未調整', 800000, 20000, 120000, 30000, 24000, 40000, 5000, 50000)"_s);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [非課税差額], [特別配偶控除], [所得金額調整控除申告書], "
                  u"[特別減税特記]) VALUES (3, '鈴木 太郎', '未調整', 10000, 110000, 1, 3000)"_s);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [総支払額], [居住借入金残高], [居住区分_1]) "
                  u"VALUES (21, '清水 花子', '調整', 5, 12000000, 1)"_s);
    auto stored = [this] {
        return storedRows({u"SELECT * FROM [年調] ORDER BY [職員ID]"_s,
                           u"SELECT * FROM [給与（月次）] WHERE [計算月] = 12 ORDER BY [職員ID]"_s});
    };
    Recorder ui;
    const BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
    ASSERT_TRUE(r.message().isEmpty()) << r.message().toStdString();
    EXPECT_EQ(amount(1, u"給与総支給額"_s), 4140000 + 800000);
    EXPECT_EQ(amount(21, u"居住借入金残高"_s), 12000000);
    EXPECT_EQ(amount(21, u"総支払額"_s), 0);
    EXPECT_EQ(nencho(21, u"年調"_s).toString(), u"未調整"_s);
    const QStringList batch = stored();
    ResetNenchoRows(kyuyo);
    for (int id : {1, 2, 3, 4})
        calcOne(id);
    EXPECT_EQ(stored(), batch);
}

TEST_F(NenchoYear, TheBatchSumsAndSettlesAsTheOneEmployeeCalculationDoes) {
    // The batch sums the year's rows itself; amounts that are no whole number as stored (a
    // fraction, a text) must come out as the grouped query gives them, and the December rows
    // settled are those of the table the context names.
    const struct {
        int kubun;  // nenmatuChoseiKubun
        const char16_t* edit;
    } cases[] = {
        {0, u"UPDATE [給与（月次）] SET [課税対象額] = 300000.5, [社会保険計] = '四万五千' WHERE [職員ID] = 1 AND [計算月] = 3"},
        {0, u"UPDATE [給与（月次）] SET [所得税] = 3000.5 WHERE [職員ID] = 3 AND [計算月] = 12"},
        {1, u"UPDATE [賞与] SET [課税対象額] = 500000.5 WHERE [職員ID] = 1 AND [計算月] = 12"},
        {1, nullptr},
    };
    const QStringList queries = {u"SELECT * FROM [年調] ORDER BY [職員ID]"_s,
                                 u"SELECT * FROM [給与（月次）] WHERE [計算月] = 12 ORDER BY [職員ID]"_s,
                                 u"SELECT * FROM [賞与] WHERE [計算月] = 12 ORDER BY [職員ID]"_s};
    // Each case keeps the edits before it.
    for (const auto& c : cases) {
        const QString label = c.edit ? QString::fromUtf16(c.edit) : u"bonus"_s;
        ResetNenchoRows(kyuyo);
        ctx.nenmatuChoseiKubun = c.kubun;
        if (c.edit)
            kyuyo.execute(QString::fromUtf16(c.edit));
        Recorder ui;
        const BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
        ASSERT_TRUE(r.message().isEmpty()) << r.message().toStdString();
        const QStringList batch = storedRows(queries);
        ResetNenchoRows(kyuyo);
        for (int id : {1, 2, 3, 4})
            calcOne(id);
        EXPECT_EQ(storedRows(queries), batch) << label.toStdString();
    }
}

TEST_F(NenchoYear, AConfirmedDecemberRowIsNeverRewrittenAndTheDifferenceIsTold) {
    staff({.id = 5, .sei = u"田中"_s});
    months(5, 1, 12, 200000, 30000, 3000);
    // The first run settles December; the month is closed; a late declaration follows.
    Recorder first;
    ASSERT_TRUE(NenchoKeisan(kyuyo, syokuin, ctx, &first, first.questions()).message().isEmpty());
    kyuyo.execute(u"UPDATE [給与（月次）] SET [計算区分] = -1 WHERE [計算月] = 12"_s);
    const QStringList closed = [&] {
        QStringList rows;
        jet::Recordset rs = kyuyo.openRecordset(u"SELECT * FROM [給与（月次）] WHERE [計算月] = 12 ORDER BY [職員ID]"_s,
                                                jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) rows << rs.value(i).toString();
        return rows;
    }();
    const qint64 settled = december(u"給与（月次）"_s, 1, u"控除18"_s).toLongLong();
    kyuyo.execute(u"UPDATE [年調] SET [生命保険控除] = 40000, [年調] = '未調整' WHERE [職員ID] = 1"_s);
    Recorder ui;
    const BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
    const qint64 now = amount(1, u"差引超過不足額"_s);
    EXPECT_GT(now, -settled) << "the declaration lowers the tax";
    ASSERT_EQ(r.lockedKept.size(), 1);
    EXPECT_EQ(r.lockedKept[0].toStdString(),
              (u"山田 太郎（1）: 12月分の精算 %1 円 → %2 円、差額 %3 円を還付"_s)
                  .arg(QLocale(QLocale::English).toString(settled), QLocale(QLocale::English).toString(-now),
                       QLocale(QLocale::English).toString(now + settled))
                  .toStdString());
    EXPECT_TRUE(r.message().contains(u"2020年12月分の給与は月次更新で確定済のため"_s)) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(u"2021年1月以降の給与の「"_s)) << r.message().toStdString();
    QStringList after;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT * FROM [給与（月次）] WHERE [計算月] = 12 ORDER BY [職員ID]"_s,
                                            jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) after << rs.value(i).toString();
    EXPECT_EQ(after, closed);
}

TEST_F(NenchoYear, TheRowsThatGoAreNamedAndKeptOnNo) {
    staff({.id = 20, .sei = u"木村"_s, .taisyoku = u"2019/3/31"_s, .zaisyoku = 2});
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調]) VALUES (20, '木村 太郎', '調整')"_s);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調]) VALUES (23, '森 太郎', '調整')"_s);
    for (bool yes : {false, true}) {
        Recorder ui;
        ui.deleteRows = yes;
        NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
        ASSERT_EQ(ui.purgeAsked.size(), 1) << yes;
        EXPECT_TRUE(ui.purgeAsked[0].contains(u"次の職員（2人）"_s)) << ui.purgeAsked[0].toStdString();
        EXPECT_TRUE(ui.purgeAsked[0].contains(u"木村 太郎（20）"_s)) << ui.purgeAsked[0].toStdString();
        EXPECT_EQ(kyuyo.scalar(u"SELECT Count(*) FROM [年調] WHERE [職員ID] IN (20, 23)"_s).toInt(), yes ? 0 : 2) << yes;
    }
}

TEST_F(NenchoYear, PurgeKeepsRowsWithDeclarations) {
    // 20 left last year; 21 has no pay rows but a housing loan carried over; 22 has nothing.
    staff({.id = 20, .sei = u"木村"_s, .taisyoku = u"2019/3/31"_s, .zaisyoku = 2});
    staff({.id = 22, .sei = u"林"_s});
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [総支払額]) VALUES (20, '木村 太郎', '調整', 5)"_s);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [総支払額], [居住借入金残高], [居住区分_1]) "
                  u"VALUES (21, '清水 花子', '調整', 5, 12000000, 1)"_s);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [総支払額], [摘要欄１]) VALUES (22, '林 太郎', '調整', 5, '')"_s);
    PurgeNenchoRows(kyuyo, syokuin, 2020);
    EXPECT_TRUE(nencho(20, u"職員ID"_s).isNull());
    EXPECT_TRUE(nencho(22, u"職員ID"_s).isNull());
    EXPECT_EQ(amount(21, u"居住借入金残高"_s), 12000000);
    EXPECT_EQ(amount(21, u"居住区分_1"_s), 1);
    EXPECT_EQ(amount(21, u"総支払額"_s), 0);
    EXPECT_EQ(nencho(21, u"年調"_s).toString(), u"未調整"_s);
}

TEST_F(NenchoYear, ResetKeepsTheTypedSpecialReductionAndAllOfItIsOneTransaction) {
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [特別減税特記], [年税額], [年調区分]) "
                  u"VALUES (1, '山田 太郎', '調整', 3000, 91000, 1)"_s);
    ResetNenchoRows(kyuyo);
    EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"未調整"_s);
    EXPECT_EQ(amount(1, u"特別減税特記"_s), 3000);
    EXPECT_EQ(amount(1, u"年税額"_s), 0);
    EXPECT_EQ(amount(1, u"年調区分"_s), 0);
}

TEST_F(NenchoYear, UpgradeFillsTheStatutoryRowsOnlyWhereEmpty) {
    EXPECT_EQ(kyuyo.scalar(u"SELECT [控除0] FROM [年調基礎・扶養等控除額] WHERE [ID] = 1"_s).toInt(), 38);
    EXPECT_EQ(kyuyo.scalar(u"SELECT COUNT(*) FROM [年調計算基準額]"_s).toInt(), 4);
    EXPECT_EQ(kyuyo.scalar(u"SELECT MAX([課税対象額]) FROM [2020年調年税額]"_s).toInt(), 40000);
    // An older installation: zeros and the rows earlier versions installed.
    kyuyo.execute(u"UPDATE [年調基礎・扶養等控除額] SET [控除0] = 0, [控除1] = 0, [控除2] = 0, [控除3] = 0, [控除4] = 0, "
                  u"[控除6] = 0, [控除7] = 0, [控除8] = 0"_s);
    kyuyo.execute(u"DELETE FROM [年調計算基準額]"_s);
    kyuyo.execute(u"DELETE FROM [2017年調年税額] WHERE [ID] = 6"_s);
    kyuyo.execute(u"UPDATE [2017年調年税額] SET [課税対象額] = 17320 WHERE [ID] = 5"_s);
    kyuyo.execute(u"UPDATE [2017年調所得控除後] SET [基準額] = 20000 WHERE [ID] = 12"_s);
    kyuyo.execute(u"DELETE FROM [2013年調年税額] WHERE [ID] = 6"_s);
    kyuyo.execute(u"UPDATE [2013年調年税額] SET [課税対象額] = 17170 WHERE [ID] = 5"_s);
    // An edited table is the user's.
    kyuyo.execute(u"DELETE FROM [2020年調年税額] WHERE [ID] = 6"_s);
    kyuyo.execute(u"UPDATE [2020年調年税額] SET [課税対象額] = 17320 WHERE [ID] = 5"_s);
    kyuyo.execute(u"UPDATE [2020年調年税額] SET [控除額] = 1 WHERE [ID] = 1"_s);
    app::upgradeSchema(kyuyo, syokuin, kihon, [](const QString&, const QString&) { return QString(); });
    EXPECT_EQ(kyuyo.scalar(u"SELECT [控除7] FROM [年調基礎・扶養等控除額] WHERE [ID] = 1"_s).toInt(), 25);
    EXPECT_EQ(kyuyo.scalar(u"SELECT COUNT(*) FROM [年調計算基準額]"_s).toInt(), 4);
    EXPECT_EQ(kyuyo.scalar(u"SELECT MAX([課税対象額]) FROM [2017年調年税額]"_s).toInt(), 40000);
    EXPECT_EQ(kyuyo.scalar(u"SELECT [基準額] FROM [2017年調所得控除後] WHERE [ID] = 12"_s).toInt(), 20001);
    EXPECT_EQ(kyuyo.scalar(u"SELECT MAX([課税対象額]) FROM [2013年調年税額]"_s).toInt(), 40000);
    EXPECT_EQ(kyuyo.scalar(u"SELECT MAX([課税対象額]) FROM [2020年調年税額]"_s).toInt(), 17320);
    // A row someone filled keeps its values.
    kyuyo.execute(u"UPDATE [年調基礎・扶養等控除額] SET [控除0] = 40"_s);
    app::upgradeSchema(kyuyo, syokuin, kihon, [](const QString&, const QString&) { return QString(); });
    EXPECT_EQ(kyuyo.scalar(u"SELECT [控除0] FROM [年調基礎・扶養等控除額] WHERE [ID] = 1"_s).toInt(), 40);
}

TEST_F(NenchoYear, ALayoutWithoutARefundLineSaysSoFirstAndNamesWhoStaysUnsettled) {
    // The December rows that take the settlement: salary of 1, 3 and 4, the bonus of 1.
    const struct {
        const char* label;
        int kubun;  // nenmatuChoseiKubun
        QStringList edits;
        QString notice;
        QStringList asked, unsettled;
        int meisaiSu = 24;
        QString droppedBonusColumn = {};  // the December bonus table without this column (kept so)
    } cases[] = {
        {"no 減税・還付 line",
         0,
         {u"UPDATE [給与明細テーブル] SET [給与種別] = 0 WHERE [明細項目] = 42"_s},
         u"支給／控除明細の登録の「給与控除明細」に給与種別 4（減税・還付）の行がないため、年末調整の過不足額は12月分の給与に精算されません。"_s,
         {u"山田 太郎（1）"_s, u"鈴木 太郎（3）"_s, u"高橋 太郎（4）"_s},
         {u"山田 太郎（1）: 超過額 17,100 円"_s, u"鈴木 太郎（3）: 不足額 4,400 円"_s}},
        {"減税・還付 on a pay line",
         0,
         {u"UPDATE [給与明細テーブル] SET [給与種別] = 0 WHERE [明細項目] = 42"_s,
          u"UPDATE [給与明細テーブル] SET [給与種別] = 4 WHERE [明細項目] = 3"_s},
         u"支給／控除明細の登録の「給与控除明細」に給与種別 4（減税・還付）の行がないため、年末調整の過不足額は12月分の給与に精算されません。"_s,
         {u"山田 太郎（1）"_s, u"鈴木 太郎（3）"_s, u"高橋 太郎（4）"_s},
         {u"山田 太郎（1）: 超過額 17,100 円"_s, u"鈴木 太郎（3）: 不足額 4,400 円"_s}},
        {"settled in the bonus",
         1,
         {u"UPDATE [賞与明細テーブル] SET [給与種別] = 0 WHERE [明細項目] = 38"_s},
         u"支給／控除明細の登録の「賞与控除明細」に給与種別 4（減税・還付）の行がないため、年末調整の過不足額は12月分の賞与に精算されません。"_s,
         {u"山田 太郎（1）"_s},
         {u"山田 太郎（1）: 超過額 17,100 円"_s}},
        // A 20-item payslip over the lines of 24: 42 is line 22, which no payslip shows.
        {"the line past the layout's items",
         0,
         {},
         u"支給／控除明細の登録の「給与控除明細」の給与種別 4（減税・還付）の行は明細項目 42 で、20項目の明細にないため、年末調整の過不足額は12月分の給与に精算されません。"_s,
         {u"山田 太郎（1）"_s, u"鈴木 太郎（3）"_s, u"高橋 太郎（4）"_s},
         {u"山田 太郎（1）: 超過額 17,100 円"_s, u"鈴木 太郎（3）: 不足額 4,400 円"_s},
         20},
        {"the total line past the layout's items",
         0,
         {u"UPDATE [給与明細テーブル] SET [給与種別] = 4 WHERE [明細項目] = 38"_s,
          u"UPDATE [給与明細テーブル] SET [給与種別] = 0 WHERE [明細項目] = 42"_s},
         u"支給／控除明細の登録の「給与控除明細」の控除合計の行は明細項目 48 で、20項目の明細にないため、年末調整の過不足額は12月分の給与に精算されません。"_s,
         {u"山田 太郎（1）"_s, u"鈴木 太郎（3）"_s, u"高橋 太郎（4）"_s},
         {u"山田 太郎（1）: 超過額 17,100 円"_s, u"鈴木 太郎（3）: 不足額 4,400 円"_s},
         20},
        // December rows of a table without the line's column (last: the column stays away).
        {"the December bonus rows without the line's column",
         1,
         {},
         u"「賞与」に「控除18」の列がないため、年末調整の過不足額は12月分の賞与に精算されません。"_s,
         {u"山田 太郎（1）"_s},
         {u"山田 太郎（1）: 超過額 17,100 円"_s},
         24,
         u"控除18"_s},
    };
    const QStringList decemberRows = {u"SELECT * FROM [給与（月次）] WHERE [計算月] = 12 ORDER BY [職員ID]"_s,
                                      u"SELECT * FROM [賞与] WHERE [計算月] = 12 ORDER BY [職員ID]"_s};
    for (const auto& c : cases) {
        test::nencho_rows::settlementItems(kyuyo);
        kyuyo.execute(u"UPDATE [給与明細テーブル] SET [給与種別] = 0 WHERE [明細項目] = 3"_s);
        for (const QString& e : c.edits)
            kyuyo.execute(e);
        if (!c.droppedBonusColumn.isEmpty())
            kyuyo.deleteField(u"賞与"_s, c.droppedBonusColumn);
        ctx.nenmatuChoseiKubun = c.kubun;
        ctx.meisaiSu = c.meisaiSu;
        const QStringList before = storedRows(decemberRows);
        const QString question = c.notice + u"\r\n次の職員（%1人）の12月分は精算されないままになります。\r\n"_s.arg(c.asked.size()) +
                                 c.asked.join(u"\r\n"_s) + u"\r\n計算しますか？"_s;
        // No: nothing is calculated.
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        Recorder no;
        no.goOn = false;
        BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &no, no.questions());
        EXPECT_EQ(no.unsettledAsked, QStringList{question}) << c.label;
        EXPECT_TRUE(r.stopped) << c.label;
        EXPECT_TRUE(r.message().isEmpty()) << c.label;
        EXPECT_EQ(kyuyo.scalar(u"SELECT COUNT(*) FROM [年調]"_s).toInt(), 0) << c.label;
        EXPECT_EQ(no.ended, 1) << c.label;
        // Yes: every year-end row, December as it was, and the result says whose difference is left.
        Recorder yes;
        r = NenchoKeisan(kyuyo, syokuin, ctx, &yes, yes.questions());
        EXPECT_EQ(yes.unsettledAsked, QStringList{question}) << c.label;
        EXPECT_EQ(r.calculated, 4) << c.label;
        EXPECT_EQ(r.unsettled, c.unsettled) << c.label;
        EXPECT_EQ(r.message(), (QStringList{c.notice, u"次の職員（%1人）の過不足額は12月分に精算していません。"_s.arg(c.unsettled.size())} + c.unsettled)
                                   .join(u"\r\n"_s))
            << c.label;
        EXPECT_EQ(storedRows(decemberRows), before) << c.label;
        EXPECT_EQ(amount(1, u"差引超過不足額"_s), 17100) << c.label;
        // Those already adjusted are not named again; the 乙欄 employee, never adjusted, is
        // calculated again and named with his December row.
        Recorder again;
        r = NenchoKeisan(kyuyo, syokuin, ctx, &again, again.questions());
        const QString takahashi = u"高橋 太郎（4）"_s;
        EXPECT_EQ(again.unsettledAsked,
                  c.asked.contains(takahashi)
                      ? QStringList{c.notice + u"\r\n次の職員（1人）の12月分は精算されないままになります。\r\n"_s + takahashi +
                                    u"\r\n計算しますか？"_s}
                      : QStringList{})
            << c.label;
        EXPECT_TRUE(r.message().isEmpty()) << c.label;
    }
    // With the line back, nothing is asked and December is settled.
    test::nencho_rows::settlementItems(kyuyo);
    ctx.nenmatuChoseiKubun = 0;
    ctx.meisaiSu = 24;
    ResetNenchoRows(kyuyo);
    Recorder ui;
    EXPECT_TRUE(NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions()).message().isEmpty());
    EXPECT_TRUE(ui.unsettledAsked.isEmpty());
    EXPECT_EQ(december(u"給与（月次）"_s, 1, u"控除18"_s).toLongLong(), -17100);
}

// The year-end of 2012 on the delivered unprefixed tables: the law of 2007-2012.
class NenchoYear2012 : public NenchoDb {
protected:
    NenchoYear2012() { processingMonth = 201212; }
};

TEST_F(NenchoYear2012, TheDeliveredRowsAdjustAsTheLawOfThoseYears) {
    // 1: a spouse and one dependant, two bonuses, 40,000 of life insurance.
    staff({.id = 1, .sei = u"山田"_s, .haigu = 2, .sonota = 1});
    months(1, 1, 12, 300000, 45000, 6000);
    bonus(1, 7, 500000, 75000, 20000);
    bonus(1, 12, 500000, 75000, 20000);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [生命保険控除]) VALUES (1, '山田 太郎', '未調整', 40000)"_s);
    // 8: 15,600,000 a year, above the cap that came in 2013; 39,000 of life insurance.
    staff({.id = 8, .sei = u"渡辺"_s});
    months(8, 1, 12, 1200000, 100000, 200000);
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [生命保険控除]) VALUES (8, '渡辺 太郎', '未調整', 39000)"_s);
    Recorder ui;
    const BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
    ASSERT_TRUE(r.message().isEmpty()) << r.message().toStdString();
    EXPECT_EQ(r.calculated, 2);
    const struct {
        int id;
        const char16_t* column;
        qint64 value;
    } expected[] = {
        // 5,290,000 paid, brought down to 5,288,000 (4,000-yen steps from 1,624,000):
        // 5,288,000 × 80 % − 540,000 = 3,690,400. Deductions: 690,000 insurance, 40,000 life
        // insurance, 380,000 × 3 for the employee, the spouse and the dependant.
        {1, u"総支払額", 5290000},
        {1, u"給与控除後", 3690400},
        {1, u"基礎・扶養等控除合計", 1140000},
        {1, u"各種控除計", 1870000},
        {1, u"課税対象額", 1820000},
        // 1,820,000 × 5 % = 91,000; no surtax before 2013.
        {1, u"年税額", 91000},
        {1, u"差引年税額", 91000},
        {1, u"差引超過不足額", 112000 - 91000},
        {1, u"充当金額", 6000},
        // 15,600,000 unreduced (6,600,000 and above): × 95 % − 1,700,000 = 13,120,000 (the cap of
        // 2013 would give 13,150,000). Deductions 1,200,000 + 39,000 + 380,000.
        {8, u"総支払額", 15600000},
        {8, u"給与控除後", 13120000},
        {8, u"各種控除計", 1619000},
        {8, u"課税対象額", 11501000},
        // 11,501,000 × 33 % − 1,536,000 = 2,259,330, less no credit down to the hundred.
        {8, u"年税額", 2259330},
        {8, u"差引年税額", 2259300},
        {8, u"差引超過不足額", 2400000 - 2259300},
        {8, u"充当金額", 140700},
    };
    for (const auto& e : expected)
        EXPECT_EQ(amount(e.id, QString::fromUtf16(e.column)), e.value)
            << e.id << " " << QString::fromUtf16(e.column).toStdString();
    EXPECT_EQ(december(u"給与（月次）"_s, 1, u"控除18"_s).toLongLong(), -21000);
    EXPECT_EQ(december(u"給与（月次）"_s, 8, u"控除18"_s).toLongLong(), -140700);
}

TEST_F(NenchoYear2012, ATableWithoutRowsOrOfAnotherPeriodStopsTheBatchAndNamesIt) {
    staff({.id = 1, .sei = u"山田"_s});
    months(1, 1, 12, 300000, 45000, 6000);
    const QString editor = u"\r\n各種登録の「税表の登録」の「年末調整」で「%1」を登録してください。"_s;
    const struct {
        int year;
        const char16_t* emptied;  // the table whose rows are deleted, if any
        QString reason;
    } cases[] = {
        {2012, u"年調年税額", u"税表「年調年税額」に行がないため、2012年の年末調整は計算しません。"_s + editor.arg(u"年調年税額"_s)},
        {2012, u"年調所得控除後",
         u"税表「年調所得控除後」に行がないため、2012年の年末調整は計算しません。"_s + editor.arg(u"年調控除額"_s)},
        {2012, u"年調計算基準額",
         u"税表「年調計算基準額」に行がないため、2012年の年末調整は計算しません。"_s + editor.arg(u"年調計算基準額"_s)},
        // The editor of the later years only shows its tables.
        {2020, u"2020年調年税額", u"税表「2020年調年税額」に行がないため、2020年の年末調整は計算しません。"_s},
        // Before 2007 the delivered rows are not that period's.
        {2005, nullptr,
         u"登録されている税表は2007年～2012年分のため、2005年の所得税は計算しません。\r\n"
         u"各種登録の「税表の登録」で2005年の税表を登録してください。"_s},
    };
    for (const auto& c : cases) {
        const QString label = c.emptied ? QString::fromUtf16(c.emptied) : QString::number(c.year);
        jet::Transaction keep(kyuyo);  // rolled back after the case
        if (c.emptied)
            kyuyo.execute(u"DELETE FROM [%1]"_s.arg(QString::fromUtf16(c.emptied)));
        ctx.year = c.year;
        Recorder ui;
        const BatchResult r = NenchoKeisan(kyuyo, syokuin, ctx, &ui, ui.questions());
        EXPECT_EQ(r.error, c.reason) << label.toStdString();
        EXPECT_TRUE(r.message().contains(c.reason)) << label.toStdString();
        EXPECT_TRUE(nencho(1, u"年調"_s).isNull()) << label.toStdString();
    }
}

// From 2020 the spouse deduction and the basic deduction are limited by the employee's total
// income, which is the employment income after the income-amount adjustment. No insurance, so
// that each figure follows from the law's own steps: pay − 1,950,000, the adjustment of a tenth
// of the pay above 8,500,000 (at most 150,000), the deductions, the 速算表 and 102.1 %.
class NenchoYearAdjusted : public NenchoDb {
protected:
    void expectSpouseAfterTheAdjustment() {
        const struct {
            const char* what;
            qint64 pay;
            int haigu, declared;
            qint64 haiguKojo;
            int kubun;
            qint64 sasihiki;
        } cases[] = {
            // 9,050,000 − 150,000 = 8,900,000: 380,000; 8,040,000 taxable, 1,213,200 × 1.021.
            {"11,000,000 with a spouse", 11000000, 2, -1, 380000, 1, 1238600},
            {"11,000,000 with an elderly spouse", 11000000, 3, -1, 480000, 1, 1215100},
            // Not declared: 9,050,000 stays the total income.
            {"11,000,000 without the declaration", 11000000, 2, 0, 260000, 2, 1302000},
            // 10,050,000 − 150,000 = 9,900,000: 130,000.
            {"12,000,000 with a spouse", 12000000, 2, -1, 130000, 3, 1561800},
            // 10,150,000 − 150,000 = 10,000,000, the last yen with a deduction.
            {"12,100,000 with an elderly spouse", 12100000, 3, -1, 160000, 3, 1585400},
            {"12,100,001 with a spouse", 12100001, 2, -1, 0, 99, 1639300},
        };
        int id = 10;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ++id;
            staff({.id = id, .sei = u"中村"_s, .haigu = c.haigu});
            months(id, 1, 12, 750000, 0, 100000);
            bonus(id, 12, c.pay - 9000000, 0, 0);
            kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [氏名], [年調], [所得金額調整控除申告書]) VALUES (?, '中村 太郎', '未調整', ?)"_s,
                          {id, c.declared});
            calcOne(id);
            EXPECT_EQ(amount(id, u"総支払額"_s), c.pay);
            EXPECT_EQ(amount(id, u"基礎控除額"_s), 480000);
            EXPECT_EQ(amount(id, u"配偶者控除"_s), c.haiguKojo);
            EXPECT_EQ(amount(id, u"年調区分"_s), c.kubun);
            EXPECT_EQ(amount(id, u"差引年税額"_s), c.sasihiki);
        }
    }
};

TEST_F(NenchoYearAdjusted, TheSpouseDeductionTakesTheIncomeAfterTheAdjustmentIn2020) {
    expectSpouseAfterTheAdjustment();
}

class NenchoYearAdjusted2023 : public NenchoYearAdjusted {
protected:
    NenchoYearAdjusted2023() { processingMonth = 202312; }
};

TEST_F(NenchoYearAdjusted2023, TheSpouseDeductionTakesTheIncomeAfterTheAdjustmentIn2023) {
    expectSpouseAfterTheAdjustment();
}
