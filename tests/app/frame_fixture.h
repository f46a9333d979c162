#pragma once
// The real main frame over the delivered databases, with the menu shown as the password window
// shows it: the windows are opened from it as the user opens them. Message boxes are answered
// (No to a question, else OK) and their texts and titles kept.
#include "ProgramForms.h"
#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/Startup.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgramLook.h"
#include "support/DeliveredDatabases.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace frame_test {

using namespace pelkan;
using namespace pelkan::app;

using pelkan::test::settle;

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramForms();
        ui::InstallProgramLook();  // as the program's start does
        ASSERT_TRUE(dir.isValid());
        // The settings start afresh but for the data folders: a screen that makes a file of
        // its own (the special reduction's database) makes it there, not where the test runs.
        sharedSettings() = SharedSettings{};
        test::openSharedDatabases(dir.path(), 202104);
        LoadJigyosyoData();
        SetProcessingMonthNumbers();
        sharedSettings().MeisaiSu = GetMeisaiCount();
        // One named pay item, so the pay master screen has something to keep.
        dbs().DbKyuyo.execute("UPDATE [給与登録テーブル] SET [給与登録項目名] = '本給', [入力区分] = 1 "
                              "WHERE [給与登録項目番号] = 1");
        installMenuServices();
        MenuServices::instance().runInstaller = [](const QString&) {};  // the tables are not at stake here
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            titles << r.title;
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbNo) : int(ui::vbOK);
        });
        frame = &MDIFormTop::instance();
        settle();
        frameGeometry = frame->geometry();
        ShowMenu();  // what the password window does on a correct code
        settle();
    }
    void TearDown() override {
        MDIFormTop::unload();
        settle();
        ui::setMsgBoxHook({});
        test::closeSharedDatabases();
    }

    QMdiArea* area() { return frame->mdiArea(); }
    QList<QMdiSubWindow*> shown() {
        QList<QMdiSubWindow*> r;
        for (QMdiSubWindow* s : area()->subWindowList())
            if (s->isVisible()) r << s;
        return r;
    }
    frmMenu* menu() { return qobject_cast<frmMenu*>(OpenedForm("frmMenu")); }
    QMdiSubWindow* subOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

    // The form sits in a sub-window of its own, directly in the frame, neither collapsed nor
    // drawn inside another screen.
    void expectInFrame(QWidget* form, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(form, nullptr);
        QMdiSubWindow* sub = subOf(form);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->mdiArea(), area());
        EXPECT_EQ(sub->widget(), form);
        EXPECT_EQ(form->window(), frame);
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_FALSE(sub->isShaded());
        EXPECT_GE(form->width(), form->minimumSizeHint().width());
        EXPECT_GE(form->height(), form->minimumSizeHint().height());
        EXPECT_GT(form->height(), 60);
    }
    // Exactly one window is left: the one menu.
    void expectOnlyTheMenu(const char* what) {
        SCOPED_TRACE(what);
        settle();
        const QList<QMdiSubWindow*> s = shown();
        QStringList names;
        for (const QMdiSubWindow* w : s) names << (w->widget() ? w->widget()->objectName() : QString());
        ASSERT_EQ(s.size(), 1) << names.join(' ').toStdString();
        EXPECT_EQ(s.first()->widget()->objectName(), "frmMenu");
        EXPECT_EQ(area()->activeSubWindow(), s.first());
    }
    void settings(int year, int month) {
        // The settings row holds the month too, as the program loads it: a save checks that it
        // is still the month its screen was opened in.
        dbs().DbKyuyo.execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?"), {year, month});
        SharedSettings& s = sharedSettings();
        s.SyoriDate = QDate(year, month, 1);
        s.GenzaiNendo = qint16(year);
        s.GenzaiGetu = qint16(month);
        s.GenzaiNengetu = s.DataNengetu = year * 100 + month;
    }

    QTemporaryDir dir;
    MDIFormTop* frame = nullptr;
    QRect frameGeometry;
    QStringList messages, titles;
};

}  // namespace frame_test
