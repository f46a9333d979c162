// The windows the registrations hub opens, each with a close button and the frame's close box
// on its title bar: the close box does what the button does. Each window, opened from the menu's
// 各種登録 inside the main frame, is edited, then closed once by its button and once by its close
// box; both store the edit the same way and lead back to the hub, not to the menu.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/SharedSettings.h"
#include "items/FrmKyuyoKintai.h"
#include "items/FrmKyuyoMeisai.h"
#include "items/ItemsForms.h"
#include "masters/FrmGinko.h"
#include "masters/FrmJigyosyo.h"
#include "masters/FrmKakusyu.h"
#include "masters/FrmSyozoku.h"
#include "masters/FrmHaizoku.h"
#include "masters/MastersForms.h"
#include "masters_fixture.h"
#include "platform/ui/RecordGridView.h"
#include "support/EntryCheck.h"
#include "tax/FrmZeihyo.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pelkan;
namespace entry = pelkan::test::entry;

namespace {

class CloseBox : public ::testing::Test, public masters_test::Fixture {
protected:
    void SetUp() override {
        masters::registerForms();
        items::registerForms();
        tax::registerForms([] { return int(sharedSettings().GenzaiNendo); });
        app::registerFrmMenu();
        setJigyosyo({{u"郵便番号"_s, u"100-0001"_s}, {u"住所１"_s, u"東京都"_s}, {u"基準時間"_s, 8}});
        kihon().execute(u"INSERT INTO [所属マスター] ([所属ID], [所属名]) VALUES (1, '総務')"_s);
        kihon().execute(u"INSERT INTO [配属マスター] ([配属ID], [配属名]) VALUES (1, '本社')"_s);
        kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (1, 'みずほ銀行')"_s);
        sharedSettings().SyoriDate = QDate(2020, 12, 1);
        sharedSettings().GenzaiNendo = 2020;
    }
    void TearDown() override { app::MDIFormTop::unload(); }

    QWidget* openFromHub(const std::function<void(masters::FrmKakusyu*)>& press) {
        auto* menu = entry::menuInTheFrame();
        if (!menu) return nullptr;
        menu->cmdhos[0]->click();
        auto* hub = entry::inTheFrame<masters::FrmKakusyu>();
        if (!hub) return nullptr;
        press(hub);
        entry::settle();
        QMdiSubWindow* active = app::MDIFormTop::instance().mdiArea()->activeSubWindow();
        return active ? active->widget() : nullptr;
    }
    // Which of the hub and the menu the frame shows once the window has gone.
    static QString shownAfter() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        entry::settle();
        QStringList shown;
        if (entry::inTheFrame<masters::FrmKakusyu>()) shown << u"hub"_s;
        if (entry::inTheFrame<app::frmMenu>()) shown << u"menu"_s;
        return shown.join(u'+');
    }
};

// Types into a grid's cell, leaving the edit open as the user leaves it.
void typeIntoCell(QTableView* grid, int row, int column, const QString& text) {
    ASSERT_NE(entry::typeIntoCell(grid, row, column, text), nullptr);
}

TEST_F(CloseBox, TheCloseBoxOfEveryHubWindowDoesWhatItsCloseButtonDoes) {
    struct Window {
        const char* name;
        std::function<void(masters::FrmKakusyu*)> open;
        std::function<void(QWidget*, int)> edit;  // the n-th edit of the window, its text n-numbered
        std::function<QString()> stored;          // what the edit left in the database
        std::function<QPushButton*(QWidget*)> closeButton;
    };
    const auto grid = [](QWidget* w) { return static_cast<masters::MasterGridForm*>(w)->grid(); };
    const Window windows[] = {
        {"FrmJigyosyo", [](auto* hub) { hub->CmdTou1[0]->click(); },
         [](QWidget* w, int n) {
             auto* f = static_cast<masters::FrmJigyosyo*>(w);
             entry::clickInto(f->Jigyosyo, false);
             f->Jigyosyo->selectAll();
             entry::typeKeys(f->Jigyosyo, u"新商店%1"_s.arg(n));
         },
         [this] { return kyuyo().scalar(u"SELECT [事業所名] FROM [事業所データ]"_s).toString(); },
         [](QWidget* w) { return static_cast<masters::FrmJigyosyo*>(w)->CmdEnd; }},
        {"FrmSyozoku", [](auto* hub) { hub->CmdTou1[1]->click(); },
         [grid](QWidget* w, int n) { typeIntoCell(grid(w), 0, 1, u"営業%1"_s.arg(n)); },
         [this] { return kihon().scalar(u"SELECT [所属名] FROM [所属マスター] WHERE [所属ID] = 1"_s).toString(); },
         [](QWidget* w) { return static_cast<masters::MasterGridForm*>(w)->cmdExit; }},
        {"FrmHaizoku", [](auto* hub) { hub->CmdTou1[2]->click(); },
         [grid](QWidget* w, int n) { typeIntoCell(grid(w), 0, 1, u"支店%1"_s.arg(n)); },
         [this] { return kihon().scalar(u"SELECT [配属名] FROM [配属マスター] WHERE [配属ID] = 1"_s).toString(); },
         [](QWidget* w) { return static_cast<masters::MasterGridForm*>(w)->cmdExit; }},
        {"FrmGinko", [](auto* hub) { hub->CmdTou1[3]->click(); },
         [grid](QWidget* w, int n) { typeIntoCell(grid(w), 0, 1, u"りそな銀行%1"_s.arg(n)); },
         [this] { return kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString(); },
         [](QWidget* w) { return static_cast<masters::MasterGridForm*>(w)->cmdExit; }},
        {"FrmKyuyoKintai", [](auto* hub) { hub->CmdTou2[0]->click(); },
         [](QWidget* w, int n) { typeIntoCell(static_cast<items::FrmKyuyoKintai*>(w)->DBGrid1[0], 0, 1, u"基本給%1"_s.arg(n)); },
         [this] {
             return kyuyo().scalar(u"SELECT [給与登録項目名] FROM [給与登録テーブル] WHERE [給与登録項目番号] = 1"_s).toString();
         },
         [](QWidget* w) { return static_cast<items::FrmKyuyoKintai*>(w)->CmdEnd; }},
        {"FrmKyuyoMeisai", [](auto* hub) { hub->CmdTou2[1]->click(); }, {}, {},
         [](QWidget* w) { return static_cast<items::FrmKyuyoMeisaiBase*>(w)->CmdEnd; }},
        {"FrmZeihyo_H28", [](auto* hub) { hub->CmdTou3[0]->click(); },
         [](QWidget* w, int n) {
             auto* f = static_cast<tax::FrmZeihyoBase*>(w);
             entry::clickInto(f->TxtKoKojo, false);
             f->TxtKoKojo->selectAll();
             entry::typeKeys(f->TxtKoKojo, QString::number(31000 + n));
         },
         [this] { return kyuyo().scalar(u"SELECT [甲欄扶養控除] FROM [給与扶養・他控除] WHERE [ID] = 1"_s).toString(); },
         [](QWidget* w) { return static_cast<tax::FrmZeihyoBase*>(w)->CmdEnd; }},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.name);
        QStringList outcome[2];
        for (int byBox = 0; byBox < 2; ++byBox) {
            SCOPED_TRACE(byBox ? "by the close box" : "by its close button");
            QWidget* w = openFromHub(win.open);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->objectName().startsWith(QString::fromLatin1(win.name))) << w->objectName().toStdString();
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            ASSERT_NE(sub, nullptr);
            ASSERT_TRUE(sub->windowFlags() & Qt::WindowSystemMenuHint) << "no close box";
            if (win.edit) win.edit(w, byBox);
            asked.clear();
            if (byBox)
                sub->close();  // what the title bar's close box does
            else
                QTest::mouseClick(win.closeButton(w), Qt::LeftButton);
            const QString stored = win.stored ? win.stored() : QString();
            outcome[byBox] << shownAfter() << asked.join(u'|') << stored.left(stored.size() - 1);
            EXPECT_EQ(outcome[byBox][0], u"hub"_s);
            if (win.stored) {
                EXPECT_TRUE(stored.endsWith(QString::number(byBox))) << stored.toStdString();
            }
            app::MDIFormTop::unload();
        }
        EXPECT_EQ(outcome[0], outcome[1]);
    }
}

// The business settings, closed by the close box with a name of spaces only: refused as 閉じる
// refuses it, the window open with what was typed and the hub not shown.
TEST_F(CloseBox, TheBusinessSettingsCloseBoxRefusesWhatItsCloseButtonRefuses) {
    for (int byBox = 0; byBox < 2; ++byBox) {
        SCOPED_TRACE(byBox ? "by the close box" : "by its close button");
        auto* w = static_cast<masters::FrmJigyosyo*>(openFromHub([](auto* hub) { hub->CmdTou1[0]->click(); }));
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        w->Jigyosyo->setText(u"  "_s);
        asked.clear();
        if (byBox) sub->close();
        else QTest::mouseClick(w->CmdEnd, Qt::LeftButton);
        entry::settle();
        EXPECT_EQ(asked, QStringList{u"事業所名を入力して下さい．"_s});
        EXPECT_EQ(entry::inTheFrame<masters::FrmJigyosyo>(), w);
        EXPECT_EQ(w->Jigyosyo->text(), u"  "_s);
        EXPECT_EQ(entry::inTheFrame<masters::FrmKakusyu>(), nullptr);
        EXPECT_EQ(kyuyo().scalar(u"SELECT [事業所名] FROM [事業所データ]"_s).toString(), u"山田商店"_s);
        app::MDIFormTop::unload();
    }
}

}  // namespace
