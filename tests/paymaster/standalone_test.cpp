// The standalone pay master FrmTou1 beside the screen the menu opens: what differs between the two
// forms run against both, its layout with 30 items, and the batch reaching it when it is open.
// No menu button opens FrmTou1, so it is opened by its name inside the main frame.
#include "app/MDIFormTop.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "items/ItemTables.h"
#include "paymaster/FrmTou1.h"
#include "paymaster/FrmTou1_Parent.h"
#include "paymaster/KeisanTarget.h"
#include "paymaster_fixture.h"
#include "platform/ui/MessageBox.h"
#include "support/BindingChecks.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using namespace pelkan;
using namespace pelkan::paymaster;

namespace {

class Standalone : public pelkan::test::PaymasterDb, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PaymasterDb::SetUp();
        item(1, QStringLiteral("本給"), 3, 1);
        item(2, QStringLiteral("手当"), 1, 2);
        item(21, QStringLiteral("健保"), 6, 3);
        staff(7, "山田", 0);
        staff(8, "鈴木", 0);
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価算出条件]) VALUES (7, 230000, 3)"));
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? answer : int(ui::vbOK);
        });
        paymaster::registerForms();
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        PaymasterDb::TearDown();
    }
    // Opened by its form name inside the main frame.
    PayMasterForm* open(const char* name) {
        if (!pelkan::test::activeFrame()) return nullptr;
        app::MDIFormTop& frame = app::MDIFormTop::instance();
        OpenForm(QString::fromLatin1(name));
        for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
            if (auto* f = dynamic_cast<PayMasterForm*>(sub->widget()); f && f->objectName() == QString::fromLatin1(name))
                return f;
        return nullptr;
    }
    PayMasterForm* form() {
        PayMasterForm* f = open(GetParam() ? "FrmTou1" : "FrmTou1_Parent");
        if (f) f->Timer1->stop();
        return f;
    }
    static void load(PayMasterForm* f, const char* id) {
        f->TxtId->setText(QString::fromLatin1(id));
        f->KyuyoMasterLoad();
    }

    QStringList messages;
    int answer = ui::vbNo;
};

INSTANTIATE_TEST_SUITE_P(Forms, Standalone, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "FrmTou1" : "FrmTou1_Parent"); });

TEST_P(Standalone, WhatDiffersBetweenTheForms) {
    PayMasterForm* f = form();
    ASSERT_TRUE(f);
    const bool standalone = GetParam();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("基本データ登録"));
    EXPECT_EQ(f->ComboTanka == nullptr, standalone);
    QStringList captions;
    for (QLabel* l : f->findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains(standalone ? QStringLiteral("残業集計") : QStringLiteral("残業集計額")));
    EXPECT_EQ(f->ChildForm()->objectName(), QStringLiteral("FrmTou1_Meisai20"));
    if (standalone) {
        // The first amount box stands where the form has it: 2,714, 4,635 twips.
        const QPoint first = f->ChildForm()->Kingaku[1]->mapTo(f, QPoint(0, 0));
        EXPECT_NEAR(first.x(), 2714 / 15, 2);
        EXPECT_NEAR(first.y(), 4635 / 15, 2);
    }

    // 単価算出条件 3 is shown and kept by the standalone form; the later screen offers 俸給 staff 1.
    load(f, "7");
    EXPECT_EQ(f->TxtTankaSansyutu->text(), standalone ? QStringLiteral("3") : QStringLiteral("1"));
    f->KeyFunc_Click(9);
    EXPECT_EQ(master(7, QStringLiteral("単価算出条件")).toInt(), standalone ? 3 : 1);

    // The questions before the lists, the batch and the print.
    struct Key {
        int index;
        const char* parentQuestion;
        const char* standaloneQuestion;  // empty: not asked
    } keys[] = {{5, "保存して計算しますか？", ""}, {7, "保存して計算しますか？", ""}, {10, "保存して印刷しますか？", "保存しますか？"}};
    for (const Key& k : keys) {
        load(f, "7");
        f->ChildForm()->Kingaku[2]->setText(QStringLiteral("5"));
        messages.clear();
        answer = ui::vbNo;
        f->KeyFunc_Click(k.index);
        const QString q = QString::fromUtf8(standalone ? k.standaloneQuestion : k.parentQuestion);
        EXPECT_EQ(messages.contains(QStringLiteral("データは変更されています。\r\n") + q), !q.isEmpty()) << k.index;
        for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
            if (sub->widget() != f) CloseForm(sub->widget());
    }
}

// The older form empties its inputs when the ID or kana box is entered and leaves them when
// the list takes the focus; the menu's form does it the other way round.
TEST_P(Standalone, TheFocusRulesOfTheListAndTheSearchBoxes) {
    PayMasterForm* f = form();
    ASSERT_TRUE(f);
    const bool standalone = GetParam();
    const QString question = QStringLiteral("データは変更されています。\r\n登録しますか？");
    answer = ui::vbNo;
    load(f, "7");
    ASSERT_EQ(f->ChildForm()->Kingaku[1]->text(), QStringLiteral("230,000"));
    f->ChildForm()->Kingaku[2]->setText(QStringLiteral("5"));
    messages.clear();
    f->NameList->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(messages.contains(question), !standalone);
    EXPECT_EQ(f->employeeShown(), standalone);
    EXPECT_EQ(f->ChildForm()->Kingaku[1]->text(), standalone ? QStringLiteral("230,000") : QString());

    load(f, "7");
    f->ChildForm()->Kingaku[2]->setText(QStringLiteral("5"));
    for (QLineEdit* box : {f->TxtId, f->TxtFurigana}) {
        messages.clear();
        f->ChildForm()->Kingaku[1]->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(messages.contains(question), !standalone || box == f->TxtId) << box->objectName().toStdString();
        EXPECT_EQ(f->employeeShown(), !standalone);
        EXPECT_EQ(f->ChildForm()->Kingaku[1]->text(), standalone ? QString() : QStringLiteral("230,000"));
        // With nobody shown no label of the employee stays; a shown one keeps them.
        EXPECT_EQ(f->TxtName->text(), standalone ? QString() : QStringLiteral("山田　太郎"));
        EXPECT_EQ(f->LblKyuyo->text().isEmpty(), standalone);
    }
    f->KeyFunc_Click(9);  // F10: with nobody current on the older form, nothing is saved
    EXPECT_EQ(master(7, QStringLiteral("単価金額2")).isNull() || master(7, QStringLiteral("単価金額2")).toInt() == 0,
              standalone);
}

TEST_P(Standalone, LoadAndSaveRoundTrip) {
    PayMasterForm* f = form();
    ASSERT_TRUE(f);
    sharedSettings().YukyuFuyoTuki = 26;  // six months after joining (April): October
    load(f, "8");
    ASSERT_TRUE(f->employeeShown());
    EXPECT_EQ(f->ChildForm()->Kingaku[1]->text(), QStringLiteral("0"));
    f->ChildForm()->Kingaku[1]->setText(QStringLiteral("180,000"));
    f->ChildForm()->Kingaku[21]->setText(QStringLiteral("9,000"));
    f->TxtSyokyu->setText(QStringLiteral("4"));
    f->KeyFunc_Click(9);  // F10: save and clear
    EXPECT_FALSE(f->employeeShown());
    EXPECT_EQ(master(8, QStringLiteral("単価金額1")).toInt(), 180000);
    EXPECT_EQ(master(8, QStringLiteral("控除金額1")).toInt(), 9000);
    EXPECT_EQ(master(8, QStringLiteral("有給付与更新月")).toInt(), 10);
    EXPECT_EQ(master(8, QStringLiteral("氏名")).toString(), QStringLiteral("鈴木　太郎"));
    load(f, "8");
    EXPECT_EQ(f->ChildForm()->Kingaku[1]->text(), QStringLiteral("180,000"));
    EXPECT_EQ(f->ChildForm()->Kingaku[21]->text(), QStringLiteral("9,000"));
    EXPECT_EQ(f->TxtSyokyu->text(), QStringLiteral("4"));
    EXPECT_FALSE(f->hasChanged());
}

// Every field the record binds has its control on the form and, once a save has added the
// columns the screen adds itself, its column in the table.
TEST_P(Standalone, TheRecordsControlsAndColumnsExist) {
    PayMasterForm* f = form();
    ASSERT_TRUE(f);
    const auto b = payMasterBinding(f->session().ctx);
    EXPECT_EQ(test::missingControls(b, *f), QStringList());
    load(f, "7");
    f->KyuyoMasterSave();
    ASSERT_TRUE(f->session().lastOutcome().ok);
    EXPECT_EQ(test::missingColumns(b, kyuyo(), QStringLiteral("給与マスター")), QStringList());
}

TEST_P(Standalone, TheBatchDrivesTheFormOpenedFirst) {
    PayMasterForm* f = form();
    ASSERT_TRUE(f);
    KeisanTarget* t = FindKeisanTarget();
    ASSERT_EQ(t, static_cast<KeisanTarget*>(f));
    BatchChoice all;
    all.option = 1;
    all.gekkyu = true;
    const BatchOutcome run = RunBatch(t, all);
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.saved, 2);
    EXPECT_EQ(master(8, QStringLiteral("単価金額1")).toInt(), 0);
    EXPECT_EQ(master(7, QStringLiteral("単価金額1")).toInt(), 230000);
}

// With 30 payslip items the standalone form still shows 20 and 20: pay items 1..20 and the
// deductions, which then start at item 27; pay items 21..26 are kept as they are stored.
class Standalone30 : public pelkan::test::PaymasterDb {};

TEST_F(Standalone30, DeductionsAreTheDeductionItemsAndItems21To26StayPay) {
    useThirtyItems();
    item(1, QStringLiteral("本給"), 3, 1);
    item(21, QStringLiteral("手当21"), 1, 1);
    item(27, QStringLiteral("健保"), 6, 3);
    staff(7, "山田", 0);
    kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額21], [控除金額1]) "
                                   "VALUES (7, 200000, 21000, 9000)"));
    ui::setMsgBoxHook([](const ui::MsgBoxRequest&) { return int(ui::vbOK); });
    {
        FrmTou1 f;
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_EQ(f.ChildForm()->boxCount(), 40);
        EXPECT_EQ(f.ChildForm()->LblTanka[21]->text(), QStringLiteral("健保"));
        f.TxtId->setText(QStringLiteral("7"));
        f.KyuyoMasterLoad();
        EXPECT_EQ(f.ChildForm()->Kingaku[21]->text(), QStringLiteral("9,000"));
        // Item 21 is a pay item that counts towards overtime, though the form has no box for it.
        EXPECT_EQ(f.ZangyoSyukei->text(), QStringLiteral("221,000"));
        f.ChildForm()->Kingaku[21]->setText(QStringLiteral("9,500"));
        f.KyuyoMasterSave();
    }
    ui::setMsgBoxHook({});
    EXPECT_EQ(master(7, QStringLiteral("控除金額1")).toInt(), 9500);
    EXPECT_EQ(master(7, QStringLiteral("単価金額21")).toInt(), 21000);
    EXPECT_TRUE(master(7, QStringLiteral("控除金額21")).isNull() || master(7, QStringLiteral("控除金額21")).toInt() == 0);
}

// After 登録 nobody is shown: the next click on 閉じる closes the screen, it is not taken by an
// amount box that sends the user to the list.
TEST_P(Standalone, RegisterThenCloseTakesOneClick) {
    PayMasterForm* f = form();
    ASSERT_TRUE(f);
    load(f, "7");
    QLineEdit* box = f->ChildForm()->Kingaku[1];
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, QStringLiteral("1"));
    QTest::mouseClick(f->KeyFunc[9], Qt::LeftButton);
    EXPECT_EQ(master(7, QStringLiteral("単価金額1")).toInt(), 1);
    messages.clear();
    QPointer<PayMasterForm> alive = f;
    QTest::mouseClick(f->KeyFunc[11], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_FALSE(messages.contains(QStringLiteral("登録する職員を選択して下さい。"))) << messages.join(u'|').toStdString();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

}  // namespace
