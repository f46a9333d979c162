#include "paymaster/PayMasterSession.h"
#include "paymaster_fixture.h"

using namespace pelkan;
using namespace pelkan::paymaster;

namespace {

class PayMasterBatch : public pelkan::test::PaymasterDb {
protected:
    void SetUp() override {
        PaymasterDb::SetUp();
        item(1, QStringLiteral("本給"), 3, 1);
        item(2, QStringLiteral("計算"), 2, 1, QStringLiteral("K1/3"));
        rule(3, 1, 173, 0, 1, 1);
        staff(1, "月給", 0);
        staff(2, "日給", 1);
        staff(3, "時給", 2);
        staff(4, "年俸", 3);
        staff(5, "月給二", 0);
        for (int id = 1; id <= 5; ++id)
            kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額2], [単価算出条件]) "
                                           "VALUES (?, 300000, 7, 1)"),
                            {id});
        session.Open();
        session.FillNameList(0);
    }
    QVariant column(qint32 id, const char* col) { return master(id, QString::fromUtf8(col)); }
    PayMasterSession session;
};

}  // namespace

TEST_F(PayMasterBatch, EveryoneOfTheCheckedPayTypes) {
    ASSERT_EQ(session.listCount(), 5);
    BatchChoice c;
    c.option = 1;
    c.gekkyu = true;
    int yields = 0;
    const BatchOutcome o = RunBatch(FindKeisanTarget(), c, [&yields] { ++yields; });
    EXPECT_TRUE(o.ran);
    EXPECT_EQ(o.saved, 2);
    EXPECT_EQ(yields, 5);
    EXPECT_EQ(column(1, "単価金額2"), 100000);
    EXPECT_EQ(column(5, "単価金額2"), 100000);
    EXPECT_EQ(column(1, "残業集計額"), 400000);
    EXPECT_EQ(column(1, "普通残業単価"), 2891);  // 400000/173*1.25 = 2890.17 up
    for (int id : {2, 3, 4})
        EXPECT_EQ(column(id, "単価金額2"), 7) << id;  // loaded, not saved
    EXPECT_EQ(session.listIndex(), 4);
}

TEST_F(PayMasterBatch, ShownEmployeeWhateverItsPayType) {
    session.setListIndex(2);  // 時給
    BatchChoice c;
    c.option = 0;
    c.gekkyu = true;
    const BatchOutcome o = RunBatch(&session, c);
    EXPECT_EQ(o.saved, 1);
    EXPECT_EQ(column(3, "単価金額2"), 0);  // formula items of non-monthly staff become 0
    EXPECT_EQ(column(3, "日時割給"), 1735);  // 300000/173 = 1734.1 up
}

TEST_F(PayMasterBatch, RefusalsChangeNoData) {
    struct Case {
        BatchChoice choice;
        bool select;
        QString message;
    };
    BatchChoice noType;
    noType.option = 1;
    BatchChoice noOption;
    noOption.gekkyu = true;
    BatchChoice shown;
    shown.option = 0;
    shown.gekkyu = true;
    const Case cases[] = {{noType, true, kChooseTargets}, {noOption, true, kChooseTargets}, {shown, false, kNobodyShown}};
    for (const Case& c : cases) {
        session.setListIndex(c.select ? 0 : -1);
        const BatchOutcome o = RunBatch(&session, c.choice);
        EXPECT_EQ(o.message, c.message);
        EXPECT_FALSE(o.ran);
        EXPECT_EQ(column(1, "単価金額2"), 7);
    }
    session.names.clear();
    BatchChoice all;
    all.option = 1;
    all.gekkyu = true;
    EXPECT_TRUE(RunBatch(&session, all).ran);
    EXPECT_TRUE(RunBatch(nullptr, all).ran);
}

TEST_F(PayMasterBatch, TargetIsTheFirstOpenedPayMasterForm) {
    PayMasterSession menu(QStringLiteral("frmMenu"));
    EXPECT_EQ(FindKeisanTarget(), &session);
    {
        UnregisterKeisanTarget(&session);
        PayMasterSession older(QStringLiteral("FrmTou1"));
        RegisterKeisanTarget(&session);
        EXPECT_EQ(FindKeisanTarget(), &older);
    }
    EXPECT_EQ(FindKeisanTarget(), &session);
}

TEST_F(PayMasterBatch, AFailedLoadSavesNobody) {
    std::vector<QString> told;
    session.report = [&told](const QString& m) { told.push_back(m); };
    // The staff database goes away midway: every load from then on fails.
    syokuin().execute(QStringLiteral("DROP TABLE [計算区分]"));
    BatchChoice c{1, true, true, true, true};
    const BatchOutcome o = RunBatch(&session, c);
    EXPECT_TRUE(o.ran);
    EXPECT_EQ(o.saved, 0);
    EXPECT_EQ(told.size(), 5u);
    EXPECT_EQ(column(1, "単価金額2"), 7);
}
