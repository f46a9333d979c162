// The windows the pay master opens, each with a close button and the frame's close box on its
// title bar: the close box does what the button does. Each is opened by its key inside the main
// frame, a cell typed and left open, then closed once by its button and once by its close box.
#include "frame_fixture.h"
#include "frame_paymaster.h"
#include "app/MenuModel.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "paymaster/FrmTou1_Parent.h"
#include "staff/FrmSyokyu.h"
#include "staff/FrmYukyu.h"
#include "support/EntryCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace pelkan;
namespace entry = pelkan::test::entry;

namespace {

using frame_test::Frame;
using frame_test::PayMasterFrame;
using frame_test::settle;

TEST_F(PayMasterFrame, TheListsCloseBoxStoresTheCellBeingTypedAsTheirCloseButtonDoes) {
    struct List {
        const char* form;
        int key;     // the pay master's key that opens it
        int column;  // the cell typed into, of the first employee
        const char* field;
        const char* typed[2];
        std::function<QPushButton*(QWidget*)> closeButton;
        std::function<void(QWidget*)> prepare = {};  // what brings the first employee's row on view
    };
    const List lists[] = {
        {"FrmYukyu", 6, 2, "有給日数", {"3", "4"}, [](QWidget* w) { return static_cast<staff::FrmYukyu*>(w)->Command1; },
         [](QWidget* w) {
             // The usage view, from the grant month the key set aside for employees without a hire date.
             auto* f = static_cast<staff::FrmYukyu*>(w);
             dbs().DbKyuyo.execute("UPDATE [給与マスター] SET [有給付与更新月] = 7");
             f->TextTuki->setText(u"7"_s);
             f->CommandJisseki->click();
             settle();
         }},
        {"FrmSyokyu", 5, 6, "新本給", {"250000", "260000"},
         [](QWidget* w) { return static_cast<staff::FrmSyokyu*>(w)->CmdEnd; }},
    };
    paymaster::FrmTou1_Parent* pm = payMasterOfThree();
    ASSERT_NE(pm, nullptr);
    for (const List& l : lists) {
        SCOPED_TRACE(l.form);
        QStringList outcome[2];
        for (int byBox = 0; byBox < 2; ++byBox) {
            SCOPED_TRACE(byBox ? "by the close box" : "by its close button");
            pm->KeyFunc_Click(l.key);
            settle();
            QWidget* list = OpenedForm(QString::fromLatin1(l.form));
            ASSERT_NE(list, nullptr);
            auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget());
            ASSERT_NE(sub, nullptr);
            ASSERT_TRUE(sub->windowFlags() & Qt::WindowSystemMenuHint) << "no close box";
            if (l.prepare) l.prepare(list);
            auto* grid = list->findChild<QTableView*>();
            ASSERT_NE(grid, nullptr);
            grid->setFocus();
            // The cell is typed into and not left.
            ASSERT_NE(entry::typeIntoCell(grid, 0, l.column, QString::fromLatin1(l.typed[byBox])), nullptr);
            messages.clear();
            if (byBox)
                sub->close();  // what the title bar's close box does
            else
                QTest::mouseClick(l.closeButton(list), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle();
            const QString stored =
                dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [給与マスター] WHERE [職員ID] = 1"_s.arg(QString::fromUtf8(l.field))).toString();
            EXPECT_EQ(stored, QString::fromLatin1(l.typed[byBox]));
            EXPECT_EQ(OpenedForm(QString::fromLatin1(l.form)), nullptr);
            outcome[byBox] << QString::number(OpenedForm(QString::fromLatin1(l.form)) != nullptr)
                           << QString::number(pm->isEnabled()) << messages.join(u'|');
        }
        EXPECT_EQ(outcome[0], outcome[1]);
    }
}

// The menu's print and backup dialogs: ｷｬﾝｾﾙ (閉じる) and the close box both bring the menu
// back, also while another window of the frame (a print's preview) is still open, which would
// keep the frame from getting it back by itself.
TEST_F(Frame, ThePrintAndBackupDialogsCloseBoxBringsTheMenuBackAsTheirCloseButtonDoes) {
    using app::MenuGroup;
    settings(2024, 7);
    const struct {
        MenuGroup group;
        int index;
        const char* button;  // the dialog's button that leaves it
    } dialogs[] = {
        {MenuGroup::Kyu, 1, "ｷｬﾝｾﾙ"},      {MenuGroup::Nen, 2, "ｷｬﾝｾﾙ"}, {MenuGroup::Nen, 3, "キャンセル"},
        {MenuGroup::Nen, 4, "ｷｬﾝｾﾙ"},      {MenuGroup::Hos, 1, "閉じる"},
    };
    for (const auto& d : dialogs) {
        const QString form = app::resolveButton(d.group, d.index, app::MenuServices::instance().settings()).formName;
        SCOPED_TRACE(form.toStdString());
        for (int byBox = 0; byBox < 2; ++byBox) {
            SCOPED_TRACE(byBox ? "by the close box" : "by its close button");
            ShowMenu();
            menu()->click(d.group, d.index);
            settle();
            QWidget* dlg = OpenedForm(form);
            ASSERT_NE(dlg, nullptr);
            ASSERT_EQ(OpenedForm(u"frmMenu"_s), nullptr);
            auto* sub = qobject_cast<QMdiSubWindow*>(dlg->parentWidget());
            ASSERT_NE(sub, nullptr);
            ASSERT_TRUE(sub->windowFlags() & Qt::WindowSystemMenuHint) << "no close box";
            QWidget* preview = entry::anotherWindowBehind(dlg);
            QPushButton* leave = nullptr;
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(d.button)) leave = b;
            ASSERT_NE(leave, nullptr);
            if (byBox)
                sub->close();  // what the title bar's close box does
            else
                leave->click();
            settle();
            EXPECT_EQ(OpenedForm(form), nullptr);
            EXPECT_NE(OpenedForm(u"frmMenu"_s), nullptr);
            CloseForm(preview);
            settle();
        }
    }
}

}  // namespace
