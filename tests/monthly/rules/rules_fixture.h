#pragma once
// Delivered databases brought up to date, with helpers that register attendance items, pay
// items, payslip lines, staff and pay masters, and a model over the layout they make.
#include "monthly/rules/MonthlyModel.h"
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pelkan::test {

using namespace pelkan::monthly;

class MonthlyRulesDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const DeliveredDatabases d = openDeliveredDatabases(dir.path(), 202104);
        kyuyo = d.kyuyo;
        syokuin = d.syokuin;
        kihon = d.kihon;
        kyuyo.execute(QStringLiteral("DELETE FROM [給与明細テーブル]"));
        kyuyo.execute(QStringLiteral("DELETE FROM [勤怠登録テーブル]"));
        kyuyo.execute(QStringLiteral("DELETE FROM [給与登録テーブル]"));
        ctx.year = 2021;
        ctx.month = 4;
        ctx.meisaiSu = 24;
        ctx.rodoHokenRitu = 3;
        for (int c = 0; c < 3; ++c) {
            ctx.nitigaku[c] = rule(1, 21, 0, 1, 0);
            ctx.zangyo[c] = rule(12, 2080, 0, 1, 1);
        }
        ctx.futuZangyoRitu = 1250;
    }
    void TearDown() override {
        model.reset();
        kyuyo.close();
        syokuin.close();
        kihon.close();
    }

    static UnitRule rule(qint64 n1, qint64 n2, qint64 n3, qint64 n4, int hasu) {
        return UnitRule{{yen(n1), yen(n2), yen(n3), yen(n4)}, hasu};
    }
    void kintaiItem(int k, const QString& name, int nyuryoku, int syubetu) {
        kyuyo.execute(QStringLiteral("INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [勤怠項目名], [表示勤怠項目名], "
                                     "[入力区分], [勤怠種別]) VALUES (?, ?, ?, ?, ?)"),
                      {k, name, name, nyuryoku, syubetu});
    }
    void item(int no, int nyuryoku, const QVariant& siki = {}) {
        kyuyo.execute(QStringLiteral("INSERT INTO [給与登録テーブル] ([給与登録項目番号], [給与登録項目名], [入力区分], "
                                     "[計算式]) VALUES (?, ?, ?, ?)"),
                      {no, QStringLiteral("項目%1").arg(no), nyuryoku, siki});
    }
    void line(int m, const QString& name, int keisan, int kintai, int kazei, int syubetu) {
        kyuyo.execute(QStringLiteral("INSERT INTO [給与明細テーブル] ([明細項目], [印刷明細項目名], [表示明細項目名], "
                                     "[計算区分], [勤怠], [課税区分], [給与種別]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {m, name, name, keisan, kintai, kazei, syubetu});
    }
    // The usual lines: base pay (item 1), a typed commuting line, the pay total; health insurance
    // (item 21), labour insurance, social insurance, taxable amount, income tax, deduction total.
    void standardLayout() {
        item(1, 3);
        item(21, 6);
        line(1, QStringLiteral("基本給"), 1, 0, 2, 0);
        line(2, QStringLiteral("通勤手当"), 0, 0, 1, 2);
        line(24, QStringLiteral("支給合計"), 93, 0, 5, 0);
        line(25, QStringLiteral("健康保険"), 21, 0, 3, 1);
        line(26, QStringLiteral("雇用保険"), 90, 0, 3, 3);
        line(27, QStringLiteral("社会保険計"), 93, 0, 5, 1);
        line(28, QStringLiteral("課税対象額"), 93, 0, 2, 0);
        line(29, QStringLiteral("所得税"), 92, 0, 3, 0);
        line(48, QStringLiteral("控除合計"), 93, 0, 5, 0);
    }
    void makeModel(const MonthlyProfile& p = ProfileH27()) {
        model.reset();
        layout = LoadMonthlyLayout(kyuyo, ctx.meisaiSu, p);
        model = std::make_unique<MonthlyModel>(p, layout, ctx, cache,
                                               MonthlyHooks{[this](const QString& m) { messages << m; },
                                                            [this](const QString&) { return answer; }});
    }
    // An employee of the primary column, monthly paid, with employment insurance.
    EmployeeData employee(qint64 base, qint64 kenpo = 0, int kyuyoKeisan = 0) {
        EmployeeData e;
        e.staff.id = 1;
        e.staff.name = QStringLiteral("山田　太郎");
        e.staff.zeikin = 1;
        e.staff.haigu = 0;
        e.staff.kyuyoKeisan = kyuyoKeisan;
        e.staff.koyoHoken = 1;
        e.staff.zangyoKeisan = 1;
        PayMasterData m;
        m.tanka.fill(0, 41);
        m.tanka[1] = base;
        m.tanka[21] = kenpo;
        e.master = m;
        return e;
    }
    static std::optional<Currency> amount(qint64 y) { return yen(y); }

    QTemporaryDir dir;
    jet::Database kyuyo, syokuin, kihon;
    MonthlyContext ctx;
    MonthlyLayout layout;
    WithholdingCache cache{&kyuyo};
    std::unique_ptr<MonthlyModel> model;
    QStringList messages;
    bool answer = false;
};

}  // namespace pelkan::test
