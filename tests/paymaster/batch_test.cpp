#include "paymaster/PayMasterSession.h"
#include "paymaster_fixture.h"
#include "support/RecordedProgress.h"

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
        session.FillNameList(NameListMode::All);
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
    test::RecordedProgress progress;
    const BatchOutcome o = RunBatch(FindKeisanTarget(), c, &progress);
    const int yields = int(progress.steps.size());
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

// Two clerks with one employee's pay master on their screens: whoever saves second is told that
// the other saved meanwhile, and chooses; the batch meets the same question per employee.
TEST_F(PayMasterBatch, TheSecondSaveOfOneMasterIsToldAndTheClerkChooses) {
    struct Case {
        const char* what;
        bool aFirst;
        bool seeTheirs;
    };
    const Case cases[] = {
        {"A then B, B sees A's", true, true},
        {"A then B, B keeps hers", true, false},
        {"B then A, A sees B's", false, true},
        {"B then A, A keeps hers", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [有給日数] = 10, [6月住民税] = 0 WHERE [職員ID] = 1"));
        PayMasterSession other(QStringLiteral("FrmTou1_Parent"), false);
        other.Open();
        other.FillNameList(NameListMode::All);
        QStringList asked[2];
        bool answers[2] = {false, false};
        PayMasterSession* clerks[2] = {&session, &other};
        for (int k = 0; k < 2; ++k) {
            clerks[k]->askYesNo = [&asked, &answers, k](const QString& q) {
                asked[k] << q;
                return answers[k];
            };
            clerks[k]->setListIndex(0);
            ASSERT_TRUE(clerks[k]->KyuyoMasterLoad());
        }
        session.view.yukyu = QStringLiteral("15.0");      // A: the paid-leave days
        other.view.juminZei6 = QStringLiteral("12,300");  // B: June's resident tax
        const int first = c.aFirst ? 0 : 1, second = 1 - first;
        answers[second] = c.seeTheirs;

        clerks[first]->KyuyoMasterSave();
        ASSERT_TRUE(clerks[first]->lastOutcome().ok);
        clerks[second]->KyuyoMasterSave();
        EXPECT_EQ(clerks[second]->lastOutcome().ok, !c.seeTheirs);
        EXPECT_TRUE(asked[first].isEmpty());
        ASSERT_EQ(asked[second].size(), 1);
        EXPECT_TRUE(asked[second][0].startsWith(QStringLiteral("月給　太郎さんの基本データは")));

        const bool aStands = c.seeTheirs == c.aFirst;
        EXPECT_EQ(column(1, "有給日数").toDouble(), aStands ? 15.0 : 10.0);
        EXPECT_EQ(column(1, "6月住民税").toLongLong(), aStands ? 0 : 12300);
        if (c.seeTheirs) {
            EXPECT_TRUE(clerks[second]->showedOtherClerk());
            EXPECT_EQ(clerks[second]->view.yukyu, aStands ? QStringLiteral("15.0") : QStringLiteral("10.0"));
            EXPECT_EQ(clerks[second]->view.juminZei6, aStands ? QStringLiteral("0") : QStringLiteral("12,300"));
        } else {
            answers[first] = true;
            clerks[first]->KyuyoMasterSave();
            EXPECT_FALSE(clerks[first]->lastOutcome().ok);
            EXPECT_EQ(asked[first].size(), 1);
        }
        session.askYesNo = {};
    }
}

// A row the monthly close changed (the paid leave carried into the master) is another hand's too.
TEST_F(PayMasterBatch, AMasterTheCloseChangedIsNotWrittenOverUnasked) {
    QStringList asked;
    session.askYesNo = [&asked](const QString& q) {
        asked << q;
        return true;
    };
    session.setListIndex(0);
    ASSERT_TRUE(session.KyuyoMasterLoad());
    jet::Database close = jet::Database::open(kyuyo().name());
    close.execute(QStringLiteral("UPDATE [給与マスター] SET [有給残日数] = 3.5 WHERE [職員ID] = 1"));
    close.close();
    session.view.syokyu = QStringLiteral("4");
    session.KyuyoMasterSave();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(column(1, "有給残日数").toDouble(), 3.5);
    EXPECT_EQ(session.view.yukyuZan, QStringLiteral("3.5"));
}
