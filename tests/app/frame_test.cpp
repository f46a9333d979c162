// The windows as the user meets them: opened from the menu or the hub inside the real main
// frame, with the delivered databases behind them.
#include "frame_fixture.h"
#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "app/Startup.h"
#include "backup/FormBackUp.h"
#include "common/Databases.h"
#include "common/FormDataSelect.h"
#include "common/FormRegistry.h"
#include "common/FormActivation.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "masters/MastersForms.h"
#include "paymaster/FrmTou1_Parent.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "reports/FrmPrint.h"
#include "reports/FrmPrintTouroku.h"
#include "staff/FrmTou0_R2.h"
#include "support/DeliveredDatabases.h"
#include "tax/FrmZeihyo.h"
#include "tax/ZeihyoProfile.h"
#include "transfer/forms/FrmGinkoFurikomi.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

using frame_test::Frame;
using frame_test::settle;

// Forms the menu and the hub can name that this build does not have yet. A form that gets
// registered simply drops out of the list; the walk below reads the registry. One a line, so
// whoever builds one takes its line out.
const QStringList kNotBuiltYet = {
};

// Every form name a menu button or a hub button can resolve to, over the years and layouts.
QSet<QString> resolvableForms() {
    QSet<QString> names;
    MenuSettings s;
    s.SyoyoSikyuDate.fill(QDate(1899, 12, 30));
    const struct { MenuGroup g; int n; } groups[] = {
        {MenuGroup::Tou, 2}, {MenuGroup::Kyu, 6}, {MenuGroup::Syo, 5}, {MenuGroup::Nen, 7}, {MenuGroup::Hos, 5}};
    for (int year = 2004; year <= 2027; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int siyou : {0, 199, 200, 250})
                for (int meisai : {20, 24, 30}) {
                    s.SyoriDate = QDate(year, month, 1);
                    s.GenzaiNendo = year;
                    s.GenzaiGetu = month;
                    s.SiyouBango = siyou;
                    s.MeisaiSu = meisai;
                    s.SyoyoSikyuDate[0] = QDate(year, month, 10);  // a bonus month, so bonus buttons open
                    for (const auto& g : groups)
                        for (int i = 0; i < g.n; ++i) {
                            const MenuAction a = resolveButton(g.g, i, s);
                            if (a.kind == ActionKind::OpenForm) names << a.formName;
                        }
                    for (int group = 1; group <= 3; ++group)
                        for (int i = 0; i < (group == 1 ? 4 : group == 2 ? 2 : 1); ++i)
                            names << masters::FrmKakusyu::targetForm(group, i, qint16(siyou), s.SyoriDate);
                }
    return names;
}

TEST_F(Frame, EveryResolvableFormIsRegisteredOrKnownNotBuilt) {
    const QSet<QString> names = resolvableForms();
    for (const char* n : {"FrmTou0_R2", "FrmTou0", "FrmZeihyo", "FrmZeihyo_H28", "FrmKyuyoMeisai_24_ITEM",
                             "FrmKyu0_24_ITEM", "FrmNen0_R2"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(n))) << n;
    for (const QString& n : names)
        EXPECT_TRUE(FormRegistry::has(n) || kNotBuiltYet.contains(n)) << n.toStdString();
}

TEST_F(Frame, TheMenuOpensOnceInsideTheFrameCentredAndWithoutCloseBox) {
    frmMenu* m = menu();
    expectInFrame(m, "menu");
    EXPECT_FALSE(subOf(m)->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const QSize room = area()->viewport()->size() - subOf(m)->size();
    EXPECT_EQ(subOf(m)->pos(), QPoint(qMax(0, room.width() / 2), qMax(0, room.height() / 2)));
    // Showing it again brings the same one forward.
    EXPECT_EQ(ShowMenu(), m);
    expectOnlyTheMenu("shown twice");
    EXPECT_EQ(frame->geometry(), frameGeometry);
}

TEST_F(Frame, MenuButtonsOpenTheirFormsInsideTheFrameAndClosingReturnsTheMenu) {
    settings(2024, 7);
    sharedSettings().SyoyoSikyuDate[0] = QDate(2024, 7, 10);
    const struct { MenuGroup group; int index; } buttons[] = {
        {MenuGroup::Tou, 0}, {MenuGroup::Tou, 1}, {MenuGroup::Kyu, 0}, {MenuGroup::Kyu, 1}, {MenuGroup::Kyu, 2},
        {MenuGroup::Kyu, 4}, {MenuGroup::Syo, 0}, {MenuGroup::Syo, 1}, {MenuGroup::Syo, 2}, {MenuGroup::Syo, 4},
        {MenuGroup::Nen, 0}, {MenuGroup::Nen, 2}, {MenuGroup::Nen, 3}, {MenuGroup::Nen, 4}, {MenuGroup::Nen, 5},
        {MenuGroup::Hos, 0}, {MenuGroup::Hos, 1}, {MenuGroup::Hos, 2},
    };
    for (const auto& b : buttons) {
        const MenuAction a = resolveButton(b.group, b.index, MenuServices::instance().settings());
        const std::string what = a.formName.toStdString();
        SCOPED_TRACE(what);
        ASSERT_EQ(a.kind, ActionKind::OpenForm);
        messages.clear();
        ShowMenu();
        menu()->click(b.group, b.index);
        if (!FormRegistry::has(a.formName)) {
            EXPECT_EQ(messages, QStringList{NotBuiltMessage(a.formName)});
            EXPECT_EQ(titles.last(), ProductTitle);
            expectOnlyTheMenu(what.c_str());
            continue;
        }
        QWidget* form = OpenedForm(a.formName);
        expectInFrame(form, what.c_str());
        EXPECT_EQ(menu() == nullptr, a.closesMenu);
        EXPECT_EQ(area()->activeSubWindow(), subOf(form));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        CloseForm(form);
        expectOnlyTheMenu(what.c_str());
        EXPECT_EQ(frame->geometry(), frameGeometry);
    }
}

TEST_F(Frame, HubButtonsOpenTheirFormsInsideTheFrame) {
    // The business settings as a user left them, so that the editor's close passes its checks.
    dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店', [郵便番号] = '100-0001', [住所１] = '東京都', "
                          "[電話番号] = '03-1234-5678', [現在年度] = 2021, [現在月] = 4, [基準日数] = 21, [基準時間] = 8, "
                          "[有給付与更新月] = 4");
    for (int group = 1; group <= 3; ++group)
        for (int i = 0; i < (group == 1 ? 4 : group == 2 ? 2 : 1); ++i) {
            const QString name =
                masters::FrmKakusyu::targetForm(group, i, sharedSettings().SiyouBango, sharedSettings().SyoriDate);
            SCOPED_TRACE(name.toStdString());
            ShowMenu();
            menu()->cmdhos[0]->click();
            auto* hub = qobject_cast<masters::FrmKakusyu*>(OpenedForm("FrmKakusyu"));
            expectInFrame(hub, "hub");
            EXPECT_EQ(menu(), nullptr);
            QPushButton* button = group == 1 ? hub->CmdTou1[size_t(i)] : group == 2 ? hub->CmdTou2[size_t(i)]
                                                                                  : hub->CmdTou3[0];
            button->click();
            settle();
            if (!FormRegistry::has(name)) {
                EXPECT_EQ(messages.last(), NotBuiltMessage(name));
                CloseForm(hub);
                expectOnlyTheMenu("not built");
                continue;
            }
            QWidget* form = OpenedForm(name);
            expectInFrame(form, "target");
            EXPECT_EQ(OpenedForm("FrmKakusyu"), nullptr);  // one window of the chain at a time
            EXPECT_EQ(shown().size(), 1);
            // Closed some other way than by its own close button (its close box), every window
            // leads back to the hub as its close button does; the hub back to the menu.
            messages.clear();
            CloseForm(form);
            settle();
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
            ASSERT_EQ(shown().size(), 1);
            auto* back = qobject_cast<masters::FrmKakusyu*>(OpenedForm("FrmKakusyu"));
            ASSERT_NE(back, nullptr);
            back->CmdEnd->click();
            expectOnlyTheMenu("after the target");
        }
}

TEST_F(Frame, TaxEditorClosesBackToTheHubAndTheHubBackToTheMenu) {
    menu()->cmdhos[0]->click();
    auto* hub = qobject_cast<masters::FrmKakusyu*>(OpenedForm("FrmKakusyu"));
    ASSERT_NE(hub, nullptr);
    // The hub keeps the activation while it is open.
    QWidget* other = new QWidget;
    other->resize(200, 100);
    ShowInFrame(other);
    settle();
    EXPECT_EQ(area()->activeSubWindow(), subOf(hub));
    CloseForm(other);
    settle();

    hub->CmdTou3[0]->click();
    settle();
    const QString editor = tax::zeihyoFormForYear(sharedSettings().SyoriDate.year());
    auto* z = qobject_cast<tax::FrmZeihyoBase*>(OpenedForm(editor));
    expectInFrame(z, "tax editor");
    const QSize room = area()->viewport()->size() - subOf(z)->size();
    EXPECT_EQ(subOf(z)->pos(), QPoint(qMax(0, room.width() / 2), qMax(0, room.height() / 2)));
    z->CmdEnd->click();
    settle();
    hub = qobject_cast<masters::FrmKakusyu*>(OpenedForm("FrmKakusyu"));
    expectInFrame(hub, "hub again");
    EXPECT_EQ(shown().size(), 1);
    hub->CmdEnd->click();
    expectOnlyTheMenu("メニュー");
    EXPECT_EQ(frame->geometry(), frameGeometry);
}

TEST_F(Frame, PayMasterListsPrintAndClose) {
    menu()->cmdtou[1]->click();
    settle();
    auto* pm = dynamic_cast<paymaster::FrmTou1_Parent*>(OpenedForm("FrmTou1_Parent"));
    expectInFrame(pm, "pay master");
    EXPECT_EQ(pm->width(), ui::twipsToPixels(15300));
    EXPECT_GE(pm->height(), ui::twipsToPixels(9000));
    EXPECT_FALSE(subOf(pm)->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(menu(), nullptr);

    // F6 and F7: the lists open beside the screen, as windows of the frame.
    pm->KeyFunc_Click(5);
    pm->KeyFunc_Click(6);
    for (const char* list : {"FrmSyokyu", "FrmYukyu"}) {
        QWidget* w = OpenedForm(list);
        expectInFrame(w, list);
        EXPECT_FALSE(pm->isAncestorOf(w));
        CloseForm(w);
    }
    settle();

    // F11: the pay master list, with the screen disabled while the dialog is open.
    pm->KeyFunc_Click(10);
    auto* dlg = qobject_cast<reports::FrmPrintTouroku*>(OpenedForm("FrmPrintTouroku"));
    expectInFrame(dlg, "print dialog");
    EXPECT_EQ(dlg->windowTitle(), "基本データの印刷");
    EXPECT_FALSE(dlg->CmdJusyo->isVisibleTo(dlg));
    EXPECT_FALSE(subOf(pm)->isEnabled());
    pm->KeyFunc_Click(10);  // asked again, the one dialog comes forward
    int dialogs = 0;
    for (QMdiSubWindow* s : shown()) dialogs += s->widget()->objectName() == "FrmPrintTouroku";
    EXPECT_EQ(dialogs, 1);
    dlg->CmdCancel->click();
    settle();
    EXPECT_EQ(OpenedForm("FrmPrintTouroku"), nullptr);
    EXPECT_TRUE(subOf(pm)->isEnabled());

    // F12: the screen goes and the one menu is back.
    pm->KeyFunc_Click(11);
    expectOnlyTheMenu("F12");
}

TEST_F(Frame, PayMasterWithoutItemsIsRefusedOnActivation) {
    dbs().DbKyuyo.execute("UPDATE [給与登録テーブル] SET [給与登録項目名] = Null");
    menu()->cmdtou[1]->click();
    settle();
    EXPECT_EQ(messages, QStringList{"[各種登録]［給与登録］を設定して下さい．"});
    EXPECT_EQ(titles, QStringList{QString(ProductTitle)});
    EXPECT_EQ(OpenedForm("FrmTou1_Parent"), nullptr);
    expectOnlyTheMenu("refused");
}

TEST_F(Frame, RegistrationPrintsTheStaffListAndF12ReturnsTheMenu) {
    settings(2024, 4);
    menu()->cmdtou[0]->click();
    settle();
    auto* reg = qobject_cast<staff::FrmTou0_R2*>(OpenedForm("FrmTou0_R2"));
    expectInFrame(reg, "registration");
    reg->KeyFuncClick(10);
    auto* dlg = qobject_cast<reports::FrmPrintTouroku*>(OpenedForm("FrmPrintTouroku"));
    expectInFrame(dlg, "print dialog");
    EXPECT_EQ(dlg->windowTitle(), "職員登録の印刷");
    EXPECT_FALSE(subOf(reg)->isEnabled());
    CloseForm(dlg);
    settle();
    EXPECT_TRUE(subOf(reg)->isEnabled());
    reg->KeyFuncClick(11);
    expectOnlyTheMenu("F12");
}

TEST_F(Frame, MenuActivationReappliesTheYearlyCloseRule) {
    settings(2024, 12);
    sharedSettings().NenjiKousinFlag = true;
    ShowMenu();
    frmMenu* m = menu();
    QWidget* other = new QWidget;
    other->resize(200, 100);
    ShowInFrame(other);
    m->CmdNen[6]->setEnabled(true);
    sharedSettings().NenjiKousinFlag = false;
    ShowMenu();  // the menu comes to the front: its activation runs
    EXPECT_FALSE(m->CmdNen[6]->isEnabled());
    sharedSettings().NenjiKousinFlag = true;
    area()->setActiveSubWindow(subOf(other));
    area()->setActiveSubWindow(subOf(m));
    EXPECT_TRUE(m->CmdNen[6]->isEnabled());
}

// The kind a dialog opened with, as it reports it; -1 for a dialog that says nothing of it.
int openedKind(QWidget* w) {
    if (auto* f = qobject_cast<reports::FrmPrint*>(w)) return f->kind();
    if (auto* f = qobject_cast<transfer::FrmGinkoFurikomi*>(w)) return f->furikomiKind();
    if (auto* f = qobject_cast<backup::FormBackUp*>(w)) return f->mode();
    return -1;
}

TEST_F(Frame, SetFirstValuesReachTheSharedSettingsAndTheDialogs) {
    const struct { MenuGroup g; int i; qint16 SharedSettings::*field; int value; } cases[] = {
        {MenuGroup::Kyu, 1, &SharedSettings::PrintDocKind, 0}, {MenuGroup::Kyu, 2, &SharedSettings::PrintDocKind, 1},
        {MenuGroup::Syo, 1, &SharedSettings::PrintDocKind, 2}, {MenuGroup::Syo, 2, &SharedSettings::PrintDocKind, 3},
        {MenuGroup::Kyu, 4, &SharedSettings::FurikomiKind, 0}, {MenuGroup::Syo, 4, &SharedSettings::FurikomiKind, 1},
        {MenuGroup::Nen, 4, &SharedSettings::TinginMode, 1},   {MenuGroup::Nen, 5, &SharedSettings::TinginMode, 2},
        {MenuGroup::Hos, 1, &SharedSettings::BackUpMode, 0},   {MenuGroup::Hos, 2, &SharedSettings::BackUpMode, 1},
    };
    settings(2024, 7);
    sharedSettings().SyoyoSikyuDate[0] = QDate(2024, 7, 10);  // a bonus month, so the bonus buttons open
    for (const auto& c : cases) {
        sharedSettings().*c.field = qint16(9);
        ShowMenu();
        menu()->click(c.g, c.i);
        EXPECT_EQ(sharedSettings().*c.field, c.value) << int(c.g) << ' ' << c.i;
        if (QWidget* w = OpenedForm(resolveButton(c.g, c.i, MenuServices::instance().settings()).formName)) {
            const int kind = openedKind(w);
            if (kind >= 0) { EXPECT_EQ(kind, c.value) << w->objectName().toStdString(); }
            CloseForm(w);
        }
        settle();
    }
    EXPECT_FALSE(SetSharedValue("Nothing", 1));
}

TEST_F(Frame, The24ItemNoticeHasNoTitleOfItsOwn) {
    settings(2010, 4);
    sharedSettings().SiyouBango = 200;
    sharedSettings().MeisaiSu = 20;
    menu()->cmdkyu[0]->click();
    EXPECT_EQ(messages, QStringList{kMsg24Items});
    EXPECT_EQ(titles, QStringList{ui::ApplicationTitle});
    expectOnlyTheMenu("24 items");
}

TEST_F(Frame, ModalDialogsHoldTheFrame) {
    FormDataSelect dlg;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, &dlg, [&] {
        modality = dlg.windowModality();
        parent = dlg.parentWidget();
        dlg.CommandCancel->click();
    });
    EXPECT_FALSE(dlg.ShowForm(menu()));
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_EQ(parent, frame);
}

TEST_F(Frame, CenterFormNeverMovesTheFrame) {
    CenterForm(frame);
    CenterForm(frame->centralWidget());
    EXPECT_EQ(frame->geometry(), frameGeometry);
}

TEST(Refusal, ARefusalRaisedWhileItsBoxIsUpIsShownOnce) {
    QStringList shownTexts;
    ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
        shownTexts << r.text;
        // The editor commits again when the box takes the focus.
        ShowRefusal(r.text);
        return int(ui::vbOK);
    });
    ShowRefusal("「金額」には数値を入力してください。");
    ShowRefusal("「金額」には数値を入力してください。");  // a later refusal is its own
    ui::setMsgBoxHook({});
    EXPECT_EQ(shownTexts.size(), 2);
}

}  // namespace

// A form's activation check runs each time its window comes to the front, once per activation
// (a message it shows does not start it again), and no more after it has refused; its opening
// step (a notice) runs once, after the first check.
TEST_F(Frame, TheActivationCheckRunsEachTimeTheWindowBecomesActive) {
    QWidget* other = new QWidget;
    other->resize(200, 100);
    ShowInFrame(other);
    auto* form = new QWidget;
    form->resize(200, 100);
    int runs = 0;
    bool refuse = false;
    int notices = 0;
    CheckOnEachActivation(
        form,
        [&] {
            ++runs;
            ShowMsg(QStringLiteral("確認"));
            return !refuse;
        },
        [&] {
            ++notices;
            ShowMsg(QStringLiteral("お知らせ"));
        });
    ShowInFrame(form);
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(notices, 1);
    for (int expected : {2, 3}) {
        area()->setActiveSubWindow(subOf(other));
        settle();
        area()->setActiveSubWindow(subOf(form));
        settle();
        EXPECT_EQ(runs, expected);
    }
    refuse = true;
    area()->setActiveSubWindow(subOf(other));
    area()->setActiveSubWindow(subOf(form));
    settle();
    EXPECT_EQ(runs, 4);
    area()->setActiveSubWindow(subOf(other));
    area()->setActiveSubWindow(subOf(form));
    settle();
    EXPECT_EQ(runs, 4);  // refused: the form is on its way out
    EXPECT_EQ(messages.count(QStringLiteral("確認")), 4);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(messages.count(QStringLiteral("お知らせ")), 1);
}
