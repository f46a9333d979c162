// The windows the pay master opens, each with a close button and the frame's close box on its
// title bar: the close box does what the button does. Each is opened by its key inside the main
// frame, a cell typed and left open, then closed once by its button and once by its close box.
#include "frame_fixture.h"
#include "frame_paymaster.h"
#include "common/FormWindows.h"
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
        std::function<void(QWidget*)> prepare;  // what brings the first employee's row on view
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

}  // namespace
