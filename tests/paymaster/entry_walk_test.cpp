// The entry check over the pay master: both forms inside the main frame, the menu's from its
// button "基本データ入力" and the older one by its name (no button opens it). Every amount box its
// item set-up lets the user type into, and the June resident tax, is typed into, left, saved
// with 登録 and read back from the employee's row.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "items/ItemTables.h"
#include "monthly/rules/Money.h"
#include "paymaster/FrmTou1.h"
#include "paymaster/FrmTou1_Parent.h"
#include "paymaster_fixture.h"
#include "platform/ui/FitText.h"
#include "platform/ui/TypedLength.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheck.h"

#include <QApplication>
#include <array>
#include <memory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace pelkan;
using namespace pelkan::paymaster;
namespace entry = pelkan::test::entry;

namespace {

class PayMasterEntry : public pelkan::test::PaymasterDb {
protected:
    void SetUp() override {
        PaymasterDb::SetUp();
        screenItems();
        staff(7, "山田", 0);
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1]) VALUES (7, 230000)"));
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? answer : int(ui::vbOK);
        });
        paymaster::registerForms();
        app::registerFrmMenu();
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        PaymasterDb::TearDown();
    }
    static PayMasterForm* find(const QString& name) {
        for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
            if (auto* f = dynamic_cast<PayMasterForm*>(sub->widget()); f && f->objectName() == name)
                return f;
        return nullptr;
    }
    // The menu's form from its button; the older one by its name, as no button opens it.
    static PayMasterForm* open(bool standalone) {
        auto* menu = entry::menuInTheFrame();
        if (!menu)
            return nullptr;
        if (standalone) {
            OpenForm(QStringLiteral("FrmTou1"));
            return find(QStringLiteral("FrmTou1"));
        }
        menu->cmdtou[1]->click();
        return find(QStringLiteral("FrmTou1_Parent"));
    }
    static void load(PayMasterForm* f) {
        f->TxtId->setText(QStringLiteral("7"));
        f->KyuyoMasterLoad();
    }
    // The form opened with 山田 shown and its timer stopped, so the walk's saves are its own.
    static PayMasterForm* openShowing(bool standalone) {
        PayMasterForm* f = open(standalone);
        if (f) {
            f->Timer1->stop();
            load(f);
        }
        return f;
    }

    // The screen's messages shown and answered by a key, as the user meets them: a question
    // by answer, any other by OK.
    std::unique_ptr<entry::RealMessageBoxes> realBoxes() {
        return std::make_unique<entry::RealMessageBoxes>(
            messages, [this](const QString&, const QList<int>& a) { return a.contains(ui::vbNo) ? answer : int(ui::vbOK); });
    }

    // amountBoxes: how many typed items the menu's form and the older one show.
    void walkBothForms(std::array<size_t, 2> amountBoxes, const char* title);

    QStringList messages;
    int answer = ui::vbNo;  // to the screen's questions
};

// Both forms, every amount box their item set-up lets the user type into, the June box and the
// record's number boxes.
void PayMasterEntry::walkBothForms(std::array<size_t, 2> amountBoxes, const char* title) {
    const std::unique_ptr<entry::RealMessageBoxes> real = realBoxes();
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = openShowing(standalone);
        ASSERT_NE(f, nullptr) << standalone;
        SCOPED_TRACE(f->objectName().toStdString());
        ASSERT_EQ(f->TxtName->text().left(2), QStringLiteral("山田"));
        AmountGrid* g = f->ChildForm();
        const ItemSetup& setup = f->session().ctx.setup;
        const int half = g->half();
        const auto leave = [f] { entry::clickInto(f->TxtKyu, false); };
        const auto save = [f] {
            f->KeyFunc_Click(9);
            load(f);
        };
        const auto column = [this](const QString& c) {
            return [this, c]() -> std::optional<QVariant> {
                const QVariant v = master(7, c);
                return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
            };
        };
        std::vector<entry::Box> boxes;
        for (int i = 1; i <= g->boxCount(); ++i) {
            const PayItem& it = setup.items.value(i <= half ? i - 1 : setup.half() + i - half - 1);
            // A formula item's box is filled by 計算; a unit-price item shows its kind.
            if (!it.enterable() || it.nyuryoku == 2)
                continue;
            entry::Box b;
            b.screen = f->objectName();
            b.caption = g->LblTanka[i]->text();
            b.box = g->Kingaku[i];
            b.typedLimit = 10;
            b.selectsOnEntry = true;
            b.clickedAgain = true;
            b.leave = leave;
            b.save = save;
            b.stored = column(i <= half ? QStringLiteral("単価金額%1").arg(i) : QStringLiteral("控除金額%1").arg(i - half));
            boxes.push_back(b);
        }
        entry::Box june;
        june.screen = f->objectName();
        june.caption = QStringLiteral("6月住民税");
        june.box = g->KingakuJuminZei6;
        june.typedLimit = 10;
        june.selectsOnEntry = true;
        june.clickedAgain = true;
        june.leave = leave;
        june.save = save;
        june.stored = column(QStringLiteral("6月住民税"));
        boxes.push_back(june);
        EXPECT_EQ(boxes.size(), amountBoxes[standalone ? 1 : 0] + 1) << "the typed items and the June box";
        // The record's number boxes, by the caption beside each: a text that is no number is
        // refused where it is left; the day counts are shown with their decimal.
        const struct {
            QLineEdit* box;
            const char* caption;
            const char* column;
            const char* twelve;  // 12 typed in full-width digits, as the box shows it left
            int length;          // the typed length the screen's description gives (0: none)
            const char* names = "";  // what the refusal names when not the caption
        } numbers[] = {
            {f->TxtSyokyuSu, "昇級数", "昇給数", "１２", 0},      {f->TxtYukyu, "有給付与", "有給日数", "12.0", 0},
            {f->TxtYukyuZan, "有給残数", "有給残日数", "12.0", 0}, {f->TxtHokyu, "俸給ｺｰﾄﾞ", "俸給表コード", "１２", 2},
            {f->TxtGo, "号", "俸給表_号", "１２", 3},       {f->TxtSyokyu, "昇級月", "昇給月", "１２", 2, "１～１２"},
        };
        for (const auto& n : numbers) {
            entry::Box b;
            b.screen = f->objectName();
            b.caption = QString::fromUtf8(n.caption);
            b.box = n.box;
            b.typedLimit = n.length;
            b.leave = [f, box = n.box] { entry::clickInto(box == f->TxtKyu ? f->TxtGo : f->TxtKyu, false); };
            b.save = save;
            b.stored = column(QString::fromUtf8(n.column));
            b.probes = {{QStringLiteral("１２"), false, QString::fromUtf8(n.twelve), 12}, {QStringLiteral("abc"), true, {}, {}}};
            b.names = QString::fromUtf8(n.names);
            // Every box of the record is entered with its figure selected, by a click too.
            b.selectsOnEntry = true;
            b.clickedAgain = true;
            boxes.push_back(b);
        }
        // 級 takes one character: the second digit is refused at typing, the limit named.
        entry::Box kyu;
        kyu.screen = f->objectName();
        kyu.caption = QStringLiteral("級");
        kyu.box = f->TxtKyu;
        kyu.typedLimit = 1;
        kyu.leave = [f] { entry::clickInto(f->TxtGo, false); };
        kyu.save = save;
        kyu.stored = column(QStringLiteral("俸給表_級"));
        kyu.probes = {{QStringLiteral("３４"), false, QStringLiteral("３"), 3, false,
                       ui::TooLongMessage(kyu.caption, 1, ui::LengthUnit::AmountCharacters)},
                      {QStringLiteral("a"), true, {}, {}}};
        kyu.selectsOnEntry = true;
        kyu.clickedAgain = true;
        boxes.push_back(kyu);
        // The contract hours are shown for hourly-paid staff only: both they and the condition
        // number are walked with an hourly-paid employee (TheHourlyPaidEmployeesBoxes...).
        QList<QPair<QWidget*, QString>> apart = {{f->TxtId, QStringLiteral("the number search box")},
                                                 {f->TxtFurigana, QStringLiteral("the kana search box")},
                                                 {f->TextKeiyaku, QStringLiteral("hidden: walked with an hourly-paid employee")},
                                                 {f->TxtTankaSansyutu, QStringLiteral("walked with an hourly-paid employee")}};
        // A box without an item, or one its formula or unit price fills, passes the focus on.
        for (int i = 1; i <= g->boxCount(); ++i) {
            const PayItem& it = setup.items.value(i <= half ? i - 1 : setup.half() + i - half - 1);
            if (!it.enterable() || it.nyuryoku == 2)
                apart.push_back({g->Kingaku[i], it.named() ? QStringLiteral("filled by the screen") : QStringLiteral("no item")});
        }
        entry::expectEveryScreenBoxWalked(f, boxes, apart);
        for (const entry::Box& b : boxes)
            entry::check(b, messages);
        CloseForm(f);
    }
    entry::printWalked(title);
}

TEST_F(PayMasterEntry, EveryAmountBoxOfBothFormsKeepsWhatIsTypedOrRefusesIt) {
    walkBothForms({4, 4}, "pay master: box, probes");  // 本給, 手当, 住宅 and 健保
}

// An hourly-paid employee (paid as 賃金) shows the contract hours; with the condition number they keep what is
// typed (full-width digits as typed, stored as the number) or are refused naming their caption.
TEST_F(PayMasterEntry, TheHourlyPaidEmployeesContractHoursAndConditionKeepWhatIsTypedOrRefuseIt) {
    staff(8, QStringLiteral("佐藤"), 2, QStringLiteral("2020/04/01"), QStringLiteral("賃金"));
    kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1]) VALUES (8, 1200)"));
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = open(standalone);
        ASSERT_NE(f, nullptr) << standalone;
        SCOPED_TRACE(f->objectName().toStdString());
        f->Timer1->stop();
        const auto show8 = [f] {
            f->TxtId->setText(QStringLiteral("8"));
            f->KyuyoMasterLoad();
        };
        show8();
        ASSERT_EQ(f->TxtName->text().left(2), QStringLiteral("佐藤"));
        ASSERT_TRUE(f->TextKeiyaku->isVisible());
        // The hours take two characters; the condition takes one key of 1 to 3 and stops any other.
        const struct {
            QLineEdit* box;
            const char* caption;
            const char* column;
            int typedLimit;
            std::vector<entry::Probe> probes;
        } boxes[] = {{f->TextKeiyaku, "契約時間", "契約時間", 2,
                      {{QStringLiteral("１６"), false, QStringLiteral("１６"), 16}, {QStringLiteral("ab"), true, {}, {}}}},
                     {f->TxtTankaSansyutu, "単価算出条件", "単価算出条件", 1,
                      {{QStringLiteral("2"), false, QStringLiteral("2"), 2},
                       {QStringLiteral("a"), false, {}, {}, true},
                       {QStringLiteral("２"), false, {}, {}, true}}}};
        for (const auto& n : boxes) {
            entry::Box b;
            b.screen = f->objectName();
            b.caption = QString::fromUtf8(n.caption);
            b.box = n.box;
            b.typedLimit = n.typedLimit;
            b.leave = [f] { entry::clickInto(f->TxtKyu, false); };
            b.save = [f, show8] {
                f->KeyFunc_Click(9);
                show8();
            };
            b.stored = [this, c = QString::fromUtf8(n.column)]() -> std::optional<QVariant> {
                const QVariant v = master(8, c);
                return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
            };
            b.probes = n.probes;
            b.fix = QStringLiteral("1");
            entry::check(b, messages);
        }
        CloseForm(f);
    }
    entry::printWalked("pay master, hourly-paid employee: box, probes");
}

// With 30 payslip items the menu's form shows 26 and 26 boxes, the older one 20 and 20.
TEST_F(PayMasterEntry, EveryAmountBoxOfTheThirtyItemLayoutKeepsWhatIsTypedOrRefusesIt) {
    useThirtyItems();
    item(21, QStringLiteral("手当21"), 1, 1);
    item(27, QStringLiteral("健保"), 6, 3);
    // 本給, 手当, 住宅, 手当21 and 健保; the older form has no box for 手当21.
    walkBothForms({5, 4}, "pay master, 30 items: box, probes");
}

// As a clerk types: 本給 clicked into and left by Tab, the health premium's box clicked into
// (twice) and typed; each box takes what is typed in place of what it showed, and 登録 stores
// it. Nobody is shown afterwards: no label of the employee stays, the amount boxes take no
// entry, and 閉じる closes with one click, also after キャンセル and its question.
TEST_F(PayMasterEntry, TypedWithTabAndClicksFromTheBasePayTheAmountsAreStoredAsTyped) {
    PayMasterForm* f = open(false);
    ASSERT_NE(f, nullptr);
    f->Timer1->stop();
    load(f);
    AmountGrid* g = f->ChildForm();
    const int kenpo = g->half() + 1;  // the first deduction box: 健保
    ASSERT_EQ(g->LblTanka[kenpo]->text(), QStringLiteral("健保"));
    QLineEdit* honkyu = g->Kingaku[1];
    QLineEdit* premium = g->Kingaku[kenpo];
    ASSERT_EQ(honkyu->text(), QStringLiteral("230,000"));
    entry::clickInto(honkyu, true);
    EXPECT_EQ(honkyu->selectedText(), honkyu->text());
    entry::typeKeys(honkyu, QStringLiteral("250000"));
    QTest::keyClick(honkyu, Qt::Key_Tab);
    entry::settle();
    EXPECT_NE(QApplication::focusWidget(), honkyu);
    entry::clickInto(premium, true);
    EXPECT_EQ(premium->selectedText(), premium->text()) << premium->text().toStdString();
    entry::typeKeys(premium, QStringLiteral("15000"));
    QTest::keyClick(premium, Qt::Key_Tab);
    entry::settle();
    EXPECT_EQ(premium->text(), QStringLiteral("15,000"));
    // An amount wider than its box is drawn whole.
    entry::clickInto(g->Kingaku[2], true);
    entry::typeKeys(g->Kingaku[2], QStringLiteral("-999999999"));
    QTest::keyClick(g->Kingaku[2], Qt::Key_Tab);
    entry::settle();
    EXPECT_EQ(g->Kingaku[2]->text(), QStringLiteral("-999,999,999"));
    EXPECT_TRUE(ui::TextFitsBox(g->Kingaku[2]));
    EXPECT_FALSE(f->LblKyuyo->text().isEmpty());
    QTest::keyClick(premium, Qt::Key_F10);  // 登録
    entry::windowActivatedAgain();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(master(7, QStringLiteral("単価金額1")).toLongLong(), 250000);
    EXPECT_EQ(master(7, QStringLiteral("控除金額1")).toLongLong(), 15000);
    EXPECT_EQ(master(7, QStringLiteral("単価金額2")).toLongLong(), -999999999LL);
    for (QLabel* l : {f->TxtName, f->LblKyuyo, f->LblZei, f->LblZangyo, f->LabelKeiken})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString() << ": " << l->text().toStdString();

    // キャンセル of a changed record, answered Yes: one question, nothing more after it.
    load(f);
    entry::clickInto(premium, true);
    entry::typeKeys(premium, QStringLiteral("16000"));
    answer = ui::vbYes;
    messages.clear();
    QTest::keyClick(premium, Qt::Key_F9);
    entry::windowActivatedAgain();
    entry::windowActivatedAgain();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("キャンセルしますか？")));
    EXPECT_TRUE(f->LblKyuyo->text().isEmpty());
    EXPECT_EQ(master(7, QStringLiteral("控除金額1")).toLongLong(), 15000);
    QTest::mouseClick(f->KeyFunc[11], Qt::LeftButton);
    entry::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(find(QStringLiteral("FrmTou1_Parent")), nullptr) << "閉じる took more than one click";
    EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
}

// Amounts that each fit their column but together make an overtime base no column holds are
// refused where the last of them is typed, naming that box and 残業集計額, on both forms: the
// focus stays in the box with the refused text selected after the message, the base shown
// keeps what it was, 登録 refuses too, and the correction typed over it is stored.
TEST_F(PayMasterEntry, AnAmountWhoseOvertimeBaseOverflowsIsRefusedWhereItIsTyped) {
    // Overtime prices of a month of 173 hours, so that only the base passes its column.
    for (int id = 1; id <= 4; ++id)
        rule(id, 1, 173, 0, 1, 0);
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = openShowing(standalone);
        ASSERT_NE(f, nullptr) << standalone;
        SCOPED_TRACE(f->objectName().toStdString());
        AmountGrid* g = f->ChildForm();
        QLineEdit* honkyu = g->Kingaku[1];  // 本給, in the overtime base
        QLineEdit* teate = g->Kingaku[2];   // 手当, in it too
        ASSERT_EQ(g->LblTanka[2]->text(), QStringLiteral("手当"));
        const struct {
            QLineEdit* box;
            const char* typed;
            const char* shown;
        } steps[] = {{honkyu, "2000000000", "2,000,000,000"}, {teate, "200000000", nullptr}, {teate, "147483647", "147,483,647"}};
        messages.clear();
        for (const auto& st : steps) {
            SCOPED_TRACE(st.typed);
            if (!st.box->hasFocus())
                entry::clickInto(st.box, true);
            ASSERT_EQ(st.box->selectedText(), st.box->text());
            entry::typeKeys(st.box, QString::fromLatin1(st.typed));
            QTest::keyClick(st.box, Qt::Key_Tab);
            entry::settle();
            if (st.shown) {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
                EXPECT_EQ(st.box->text(), QString::fromLatin1(st.shown));
                continue;
            }
            ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
            EXPECT_EQ(messages.first(), monthly::TotalRangeMessage(QStringLiteral("手当"), QStringLiteral("残業集計額")));
            EXPECT_EQ(f->ZangyoSyukei->text(), QStringLiteral("2,000,000,000"));
            messages.clear();
            entry::windowActivatedAgain();
            EXPECT_TRUE(st.box->hasFocus()) << entry::focusName().toStdString();
            EXPECT_EQ(st.box->text(), QString::fromLatin1(st.typed));
            EXPECT_EQ(st.box->selectedText(), st.box->text());
            QTest::keyClick(st.box, Qt::Key_F10);  // 登録 over the refused box
            entry::windowActivatedAgain();
            ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
            EXPECT_TRUE(messages.first().contains(QStringLiteral("「残業集計額」"))) << messages.first().toStdString();
            EXPECT_FALSE(messages.first().contains(QStringLiteral("オーバーフロー")));
            EXPECT_EQ(master(7, QStringLiteral("単価金額1")).toLongLong(), 230000);
            messages.clear();
            if (!st.box->hasFocus())
                entry::clickInto(st.box, true);
        }
        EXPECT_EQ(f->ZangyoSyukei->text(), QStringLiteral("2,147,483,647"));
        QTest::keyClick(teate, Qt::Key_F10);
        entry::windowActivatedAgain();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_EQ(master(7, QStringLiteral("単価金額1")).toLongLong(), 2000000000LL);
        EXPECT_EQ(master(7, QStringLiteral("単価金額2")).toLongLong(), 147483647LL);
        EXPECT_EQ(master(7, QStringLiteral("残業集計額")).toLongLong(), 2147483647LL);
        CloseForm(f);
        kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [単価金額1] = 230000, [単価金額2] = 0 WHERE [職員ID] = 7"));
    }
}

// A stored value longer than its box (a scale step of four digits in the three-digit box) is
// shown and saved again whole: the box's length limits typing only.
TEST_F(PayMasterEntry, AStoredValueLongerThanItsBoxIsShownAndSavedWhole) {
    kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [俸給表_号] = 1234 WHERE [職員ID] = 7"));
    PayMasterForm* f = open(false);
    ASSERT_NE(f, nullptr);
    f->Timer1->stop();
    load(f);
    EXPECT_EQ(f->TxtGo->text(), QStringLiteral("1234"));
    f->KeyFunc_Click(9);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(master(7, QStringLiteral("俸給表_号")).toInt(), 1234);
}

}  // namespace

// A click into a day count showing 0, as a clerk enters it: the 0 is selected, so 10 typed into
// 有給残数 is 10 days and 5 into 有給付与 is 5, shown with their decimal and stored so, on both
// forms.
TEST_F(PayMasterEntry, AClickIntoADayCountTakesWhatIsTypedInPlaceOfTheZero) {
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = openShowing(standalone);
        ASSERT_NE(f, nullptr) << standalone;
        SCOPED_TRACE(f->objectName().toStdString());
        const struct {
            QLineEdit* box;
            const char* typed;
            const char* shown;
            const char* column;
        } counts[] = {{f->TxtYukyuZan, "10", "10.0", "有給残日数"}, {f->TxtYukyu, "5", "5.0", "有給日数"}};
        for (const auto& c : counts) {
            c.box->setText(QStringLiteral("0"));
            messages.clear();
            EXPECT_TRUE(entry::clickInto(c.box, true)) << "the click left the 0 unselected";
            entry::typeKeys(c.box, QString::fromLatin1(c.typed));
            entry::clickInto(f->TxtKyu, false);
            EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown));
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        }
        f->KeyFunc_Click(9);
        entry::settle();
        for (const auto& c : counts) {
            EXPECT_EQ(master(7, QString::fromUtf8(c.column)).toDouble(), QString::fromLatin1(c.typed).toDouble()) << c.column;
            entry::walked() << f->objectName() + QStringLiteral("\t%1, clicked into 0\t%2 → %3")
                                                     .arg(QString::fromUtf8(c.column), QString::fromLatin1(c.typed),
                                                          QString::fromUtf8(c.shown));
        }
        CloseForm(f);
    }
    entry::printWalked("pay master: a click into a day count");
}

namespace {

// The question of キャンセル answered Yes while the window, deactivated by the box, is activated
// again only a moment after the box has gone (as a window manager does): the master is cleared,
// the focus is off the record's boxes by then, and no message follows the answer, on both forms.
TEST_F(PayMasterEntry, CancelAnsweredYesWithTheWindowActivatedLateSaysNothingMore) {
    ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
        messages << r.text;
        entry::aMessageBoxIsUp();  // the window comes back to life only after the answer
        return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
    });
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = openShowing(standalone);
        ASSERT_NE(f, nullptr) << standalone;
        SCOPED_TRACE(f->objectName().toStdString());
        QLineEdit* amount = f->ChildForm()->Kingaku[1];
        entry::clickInto(amount, true);
        entry::typeKeys(amount, QStringLiteral("250000"));
        messages.clear();
        QTest::keyClick(amount, Qt::Key_F9);
        entry::windowActivatedAgain();
        entry::settle();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages.first().contains(QStringLiteral("キャンセルしますか？")));
        EXPECT_TRUE(f->TxtName->text().isEmpty());
        EXPECT_FALSE(f->ChildForm()->isAncestorOf(QApplication::focusWidget())) << entry::focusName().toStdString();
        EXPECT_EQ(master(7, QStringLiteral("単価金額1")).toLongLong(), 230000);
        entry::walked() << f->objectName() + QStringLiteral("\tF9, Yes, window activated late\tcleared, focus in ") +
                               entry::focusName();
        CloseForm(f);
    }
    entry::printWalked("pay master: F9 answered Yes, the window activated late");
}

// A condition number the employee's list does not offer is refused as it is typed, naming the
// box, the number shown kept; one it offers is taken and stored. The older form keeps any of 1..3.
TEST_F(PayMasterEntry, AConditionTheListDoesNotOfferIsRefusedWhereItIsTyped) {
    staff(8, QStringLiteral("佐藤"), 1, QStringLiteral("2020/04/01"), QStringLiteral("賃金"));
    kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価算出条件]) VALUES (8, 9000, 2)"));
    const struct {
        bool standalone;
        int id;
        const char* typed;
        const char* shown;  // after the key, and stored by 登録
        bool refused;
    } cases[] = {
        {false, 7, "2", "1", true},  {false, 7, "1", "1", false}, {false, 8, "1", "2", true},
        {false, 8, "2", "2", false}, {true, 7, "2", "2", false},
    };
    for (const auto& c : cases) {
        PayMasterForm* f = open(c.standalone);
        ASSERT_NE(f, nullptr);
        const std::string label = f->objectName().toStdString() + " " + std::to_string(c.id) + " " + c.typed;
        f->Timer1->stop();
        f->TxtId->setText(QString::number(c.id));
        f->KyuyoMasterLoad();
        entry::clickInto(f->TxtTankaSansyutu, false);
        messages.clear();
        entry::typeKeys(f->TxtTankaSansyutu, QString::fromLatin1(c.typed));
        EXPECT_EQ(f->TxtTankaSansyutu->text(), QString::fromLatin1(c.shown)) << label;
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1) << label;
            EXPECT_TRUE(messages.first().contains(QStringLiteral("「単価算出条件」"))) << label;
            EXPECT_TRUE(f->TxtTankaSansyutu->hasFocus()) << label;
        } else {
            EXPECT_TRUE(messages.isEmpty()) << label << ": " << messages.join(u'|').toStdString();
        }
        if (f->ComboTanka) {
            EXPECT_EQ(f->ComboTanka->currentData().toInt(), QString::fromLatin1(c.shown).toInt()) << label;
        }
        f->KeyFunc_Click(9);
        entry::settle();
        EXPECT_EQ(master(c.id, QStringLiteral("単価算出条件")).toInt(), QString::fromLatin1(c.shown).toInt()) << label;
        entry::walked() << f->objectName() + QStringLiteral("\t単価算出条件 of %1\t%2 → %3%4")
                                                 .arg(c.id == 7 ? QStringLiteral("俸給") : QStringLiteral("賃金"),
                                                      QString::fromLatin1(c.typed), QString::fromLatin1(c.shown),
                                                      c.refused ? QStringLiteral(" refused") : QString());
        CloseForm(f);
    }
    entry::printWalked("pay master: 単価算出条件 typed");
}

// 6月住民税 is offered only in a processing year whose June takes it (from 2013): before, the
// box takes no entry and shows nothing, and the save stores 0 for the figure stored earlier, so
// that no later June takes it; from 2013 it is shown and kept as stored.
TEST_F(PayMasterEntry, TheJuneTaxIsOfferedOnlyInYearsWhoseJuneTakesIt) {
    const struct {
        int year;
        bool offered;
    } cases[] = {{2006, false}, {2007, false}, {2012, false}, {2013, true}, {2015, true}};
    const SharedSettings before = sharedSettings();
    for (const auto& c : cases) {
        kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [6月住民税] = 14700 WHERE [職員ID] = 7"));
        SharedSettings& s = sharedSettings();
        s.SyoriDate = QDate(c.year, 4, 1);
        s.GenzaiNendo = c.year;
        s.GenzaiGetu = 4;
        for (const bool standalone : {false, true}) {
            PayMasterForm* f = openShowing(standalone);
            ASSERT_NE(f, nullptr);
            const std::string label = f->objectName().toStdString() + " " + std::to_string(c.year);
            QLineEdit* june = f->ChildForm()->KingakuJuminZei6;
            EXPECT_EQ(june->isEnabled(), c.offered) << label;
            EXPECT_EQ(june->text(), c.offered ? QStringLiteral("14,700") : QString()) << label;
            // Enter in 号 goes on to the June box where it is offered, else past it to the amounts.
            entry::clickInto(f->TxtGo, false);
            QTest::keyClick(f->TxtGo, Qt::Key_Return);
            entry::settle();
            EXPECT_EQ(june->hasFocus(), c.offered) << label;
            EXPECT_TRUE(f->ChildForm()->isAncestorOf(QApplication::focusWidget())) << label << ": " << entry::focusName().toStdString();
            f->KeyFunc_Click(9);
            entry::settle();
            EXPECT_EQ(master(7, QStringLiteral("6月住民税")).toLongLong(), c.offered ? 14700 : 0) << label;
            CloseForm(f);
        }
        entry::walked() << QStringLiteral("%1\t6月住民税\t%2").arg(c.year).arg(c.offered ? QStringLiteral("offered, kept")
                                                                                        : QStringLiteral("not offered, stored 0"));
    }
    sharedSettings() = before;
    entry::printWalked("pay master: 6月住民税 by processing year");
}

// The wheel over the salary-scale and condition lists, neither entered, changes neither, and
// 登録 stores what the row held, on both forms.
TEST_F(PayMasterEntry, TheWheelTurnsNoListTheClerkHasNotEntered) {
    kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [俸給表コード] = 2, [俸給表名] = '俸給表Ⅱ', [単価算出条件] = 1 "
                                   "WHERE [職員ID] = 7"));
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = openShowing(standalone);
        ASSERT_NE(f, nullptr);
        entry::clickInto(f->TxtKyu, false);
        const auto stored = [this] {
            return QStringLiteral("%1|%2|%3").arg(master(7, QStringLiteral("俸給表コード")).toString(),
                                                  master(7, QStringLiteral("俸給表名")).toString(),
                                                  master(7, QStringLiteral("単価算出条件")).toString());
        };
        entry::checkWheelWithoutFocus(f, [f] { f->KeyFunc_Click(9); }, stored);
        CloseForm(f);
    }
    entry::printWalked("pay master under the wheel:");
}

// F1-F4 while the clerk is in the amounts, and a figure typed at once: the key brings the focus
// to the next employee's 本給, entered anew, so 240000 replaces the figure it shows and is shown,
// priced into the overtime base and stored as typed, never joined to it. Once from 本給 itself
// with nothing edited; once from 手当 edited, the save question answered Yes (手当 stored for the
// employee left) and the window activated only a moment after the answer.
TEST_F(PayMasterEntry, AFunctionKeyMoveThenTypingTakesWhatIsTyped) {
    staff(8, QStringLiteral("佐藤"), 0);
    kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1]) VALUES (8, 210000)"));
    answer = ui::vbYes;
    const std::unique_ptr<entry::RealMessageBoxes> real = realBoxes();
    const int ids[] = {7, 8};
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = openShowing(standalone);
        ASSERT_NE(f, nullptr) << standalone;
        AmountGrid* g = f->ChildForm();
        for (const entry::MoveKey& k : entry::kMoveKeys)
            for (const bool asked : {false, true}) {
                SCOPED_TRACE(f->objectName().toStdString() + " " + k.name + (asked ? " after the save question" : ""));
                const int from = ids[k.from], to = ids[k.to];
                kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [単価金額1] = 230000 + 10000 * (8 - [職員ID]), "
                                               "[単価金額2] = 0"));
                real->activateLate(asked ? 150 : 0);
                // From the list's first or last entry, which F2 and F3 move from.
                f->KeyFunc_Click(k.from == 0 ? 0 : 3);
                entry::boxesAnswered(f->window());
                ASSERT_EQ(f->TxtId->text(), QString::number(from));
                QLineEdit* in = asked ? g->Kingaku[2] : g->Kingaku[1];
                entry::clickInto(in, true);
                if (asked)
                    entry::typeKeys(in, QStringLiteral("3000"));
                messages.clear();
                entry::KeyMove m;
                m.screen = f->objectName() + (asked ? QStringLiteral(" (save question)") : QString());
                m.name = QString::fromUtf8(k.name);
                m.key = k.key;
                m.box = in;
                m.to = g->Kingaku[1];
                m.typed = QStringLiteral("240000");
                m.shown = QStringLiteral("240,000");
                m.answered = [f] { entry::boxesAnswered(f->window()); };
                m.save = [f] { f->KeyFunc_Click(9); };
                m.stored = [this, to]() -> std::optional<QVariant> { return master(to, QStringLiteral("単価金額1")); };
                m.expected = 240000;
                m.paid = [f] { return f->ZangyoSyukei->text(); };
                m.expectedPaid = QStringLiteral("240,000");
                m.paidStored = [this, to]() -> std::optional<QVariant> { return master(to, QStringLiteral("残業集計額")); };
                m.storedPaid = QStringLiteral("240000");
                entry::checkKeyMove(m, messages);
                EXPECT_EQ(messages.filter(QStringLiteral("保存しますか？")).size(), asked ? 1 : 0)
                    << messages.join(u'|').toStdString();
                // The figure typed before the key is the one stored for the employee left.
                EXPECT_EQ(master(from, QStringLiteral("単価金額2")).toLongLong(), asked ? 3000 : 0);
            }
        real->activateLate(0);
        CloseForm(f);
    }
    entry::printWalked("pay master: a function key, then typing");
}

// F9 (answered Yes) and F10 while the clerk is in an amount she edited, and digits typed at once:
// the screen shows nobody, so the digits go into no box of the record and nothing of them is
// stored; F9 keeps the row as it was, F10 stores what was typed before it; also with the window
// activated a moment after the question.
TEST_F(PayMasterEntry, AKeyThatClearsThenTypingPutsNothingIntoTheRecord) {
    answer = ui::vbYes;
    const std::unique_ptr<entry::RealMessageBoxes> real = realBoxes();
    const struct {
        Qt::Key key;
        const char* name;
        const char* stored;
    } keys[] = {{Qt::Key_F9, "F9 ｷｬﾝｾﾙ", "230000"}, {Qt::Key_F10, "F10 登録", "250000"}};
    for (const bool standalone : {false, true})
        for (const auto& k : keys)
            for (const bool late : {false, true}) {
                kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [単価金額1] = 230000 WHERE [職員ID] = 7"));
                PayMasterForm* f = openShowing(standalone);
                ASSERT_NE(f, nullptr) << standalone;
                SCOPED_TRACE(f->objectName().toStdString() + " " + k.name + (late ? " activated late" : ""));
                real->activateLate(late ? 150 : 0);
                AmountGrid* g = f->ChildForm();
                entry::clickInto(g->Kingaku[1], true);
                entry::typeKeys(g->Kingaku[1], QStringLiteral("250000"));
                messages.clear();
                entry::KeyClear c;
                c.screen = f->objectName() + (late ? QStringLiteral(" (activated late)") : QString());
                c.name = QString::fromUtf8(k.name);
                c.key = k.key;
                c.box = g->Kingaku[1];
                for (int i = 1; i <= g->boxCount(); ++i) c.record << g->Kingaku[i];
                c.record << g->KingakuJuminZei6 << f->TxtKyu << f->TxtGo << f->TxtYukyu << f->TxtYukyuZan;
                c.typed = QStringLiteral("12000");
                c.answered = [f] { entry::boxesAnswered(f->window()); };
                c.stored = [this] { return master(7, QStringLiteral("単価金額1")).toString(); };
                c.expected = QString::fromLatin1(k.stored);
                entry::checkKeyClear(c, messages);
                EXPECT_TRUE(f->TxtName->text().isEmpty());
                EXPECT_FALSE(messages.contains(QStringLiteral("登録する職員を選択して下さい。"))) << messages.join(u'|').toStdString();
                real->activateLate(0);
                CloseForm(f);
            }
    entry::printWalked("pay master: a key that clears, then typing");
}

// A click into an amount box that takes no entry (a formula's, a unit price's, a line without
// item) while the clerk is in 本給 with its figure selected: the focus and the selection stay, so
// 12000 typed next is 本給's, shown and stored as such, and no other item takes it.
TEST_F(PayMasterEntry, AClickIntoABoxThatTakesNoEntryLeavesTheFocusWhereItWas) {
    for (const bool standalone : {false, true}) {
        PayMasterForm* f = openShowing(standalone);
        ASSERT_NE(f, nullptr) << standalone;
        AmountGrid* g = f->ChildForm();
        const ItemSetup& setup = f->session().ctx.setup;
        const int half = g->half();
        QList<QPair<QLineEdit*, QString>> noEntry;
        for (int i = 1; i <= g->boxCount(); ++i) {
            const PayItem& it = setup.items.value(i <= half ? i - 1 : setup.half() + i - half - 1);
            if (!it.enterable())
                noEntry.push_back({g->Kingaku[i], QStringLiteral("%1 %2").arg(i).arg(g->LblTanka[i]->text())});
        }
        ASSERT_FALSE(noEntry.isEmpty());
        messages.clear();
        QLineEdit* base = g->Kingaku[1];
        entry::checkNoEntryClicks(f->objectName(), base, noEntry, QStringLiteral("12000"));
        QTest::keyClick(base, Qt::Key_Return);
        entry::settle();
        EXPECT_EQ(base->text(), QStringLiteral("12,000"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        f->KeyFunc_Click(9);
        entry::settle();
        EXPECT_EQ(master(7, QStringLiteral("単価金額1")).toLongLong(), 12000);
        for (const char* other : {"単価金額2", "単価金額6", "控除金額1"})
            EXPECT_EQ(master(7, QString::fromUtf8(other)).toLongLong(), 0) << other;
        CloseForm(f);
    }
    entry::printWalked("pay master: clicks into boxes without entry");
}

}  // namespace
