// The menu has the keys again after the runs it starts: the year-end calculation (its dialog,
// the progress window and the messages) and the monthly close leave the keyboard focus in the
// menu, so Alt+X asks to quit, also once the frame is activated again after a message box.
#include "frame_fixture.h"
#include "app/MenuModel.h"
#include "common/TableNames.h"
#include "support/EntryCheck.h"
#include "support/FrameAndMenu.h"
#include "yearend/FormNenchoKeisan.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using namespace frame_test;
namespace entry = pelkan::test::entry;

class MenuFocus : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        // The frame on view and active, as the user has it.
        ASSERT_TRUE(pelkan::test::activeFrame());
        // Yes to the runs' questions, No to the quit question that Alt+X asks.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            if (r.buttons != ui::MsgButtons::YesNo) return int(ui::vbOK);
            return r.text == kAskQuit ? int(ui::vbNo) : int(ui::vbYes);
        });
    }
    // Alt+X typed wherever the keyboard focus is: the menu's 終了(&X) asks to quit.
    bool altXAsksToQuit() {
        QWidget* at = QApplication::focusWidget();
        if (!at) return false;
        messages.clear();
        QTest::keyClick(at, Qt::Key_X, Qt::AltModifier);
        // A button's shortcut presses it as a click does, a moment later.
        return test::waitFor([this] { return messages.contains(kAskQuit); });
    }
    void expectTheMenuHasTheKeys(const char* when) {
        SCOPED_TRACE(when);
        settle();
        QWidget* f = QApplication::focusWidget();
        EXPECT_EQ(QApplication::activeWindow(), frame);
        const auto* fs = qobject_cast<QMdiSubWindow*>(f);
        EXPECT_TRUE(f && menu() && menu()->isAncestorOf(f))
            << entry::focusName().toStdString() << " " << (fs && fs->widget() ? fs->widget()->objectName().toStdString() : "")
            << " visible " << (f ? f->isVisible() : false) << " active sub "
            << (area()->activeSubWindow() && area()->activeSubWindow()->widget() ? area()->activeSubWindow()->widget()->objectName().toStdString() : "-");
        EXPECT_TRUE(altXAsksToQuit());
        entry::windowActivatedAgain();  // as a window manager does once a message box has gone
        settle();
        f = QApplication::focusWidget();
        EXPECT_TRUE(f && menu() && menu()->isAncestorOf(f)) << "activated again: " << entry::focusName().toStdString();
        EXPECT_TRUE(altXAsksToQuit()) << "activated again";
    }
};

TEST_F(MenuFocus, AfterTheYearEndCalculation) {
    settings(2021, 12);
    ASSERT_NE(menu(), nullptr);
    QTest::mouseClick(menu()->CmdNen[1], Qt::LeftButton);
    settle();
    auto* dialog = qobject_cast<yearend::FormNenchoKeisan*>(OpenedForm("FormNenchoKeisan"));
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->CommandHenko, Qt::LeftButton);
    settle();
    EXPECT_EQ(OpenedForm("FormNenchoKeisan"), nullptr);
    expectTheMenuHasTheKeys("after 年末調整計算");
}

TEST_F(MenuFocus, AfterTheMonthlyClose) {
    settings(2021, 4);
    dbs().DbKyuyo.execute(QStringLiteral("INSERT INTO [%1] ([職員ID], [計算月]) VALUES (1, 4)").arg(tables::Getuji));
    ASSERT_NE(menu(), nullptr);
    ASSERT_TRUE(menu()->cmdkyu[5]->isEnabled());
    QTest::mouseClick(menu()->cmdkyu[5], Qt::LeftButton);
    settle();
    expectTheMenuHasTheKeys("after 月次繰越処理");
}

}  // namespace
