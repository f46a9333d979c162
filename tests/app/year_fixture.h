#pragma once
// The years lived through the menu inside the frame: an installation of the test's own (its
// data, settings and user folders inside one temporary folder), the clerk's answers to the
// boxes, and the moves the clerk makes from the menu.
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "backup/FormBackUp.h"
#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "monthly/monthly_fixture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RunProgress.h"
#include "support/DeliveredDatabases.h"
#include "support/FrameAndMenu.h"
#include "yearend/FormNenchoKeisan.h"
#include "yearend/input/FrmNen0.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace year_test {

using namespace pelkan;
using namespace Qt::StringLiterals;

using pelkan::test::settle;

struct YearInTheFrame : ::testing::Test {
    QTemporaryDir root;
    QString data;  // the one data folder, ending with the separator
    QStringList told;
    // The answer to a Yes/No question; Yes unless the test says otherwise.
    std::function<bool(const QString&)> yes = [](const QString&) { return true; };

    // The installation's folders, all inside root: nothing is written outside it.
    void folders() {
        ASSERT_TRUE(root.isValid());
        data = root.filePath(QStringLiteral("data")) + u'/';
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("xdg")).toUtf8());
        settings::setSettingsFolder(root.filePath(QStringLiteral("config")));
    }
    // The business's settings read from the open databases, as start-up reads them.
    static void loadSettings() {
        sharedSettings().AppFolder = QStringLiteral(PELKAN_SOURCE_DIR "/data/reports");
        LoadJigyosyoData();
        app::SetProcessingMonthNumbers();
    }
    // The clerk's answers set, and the menu inside the frame with the forms of registerForms.
    void menuInTheFrame(const std::function<void()>& registerForms) {
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            told << r.text;
            if (r.buttons == ui::MsgButtons::YesNo) return int(yes(r.text) ? ui::vbYes : ui::vbNo);
            return ui::buttonAnswers(r.buttons).first();
        });
        // Every run's progress window shown, as a loaded machine shows it (it shows only once a
        // run takes a while): the frame gets the activation back after each.
        ui::RunProgress::setShowAfter(0);
        app::frmMenu::LastYearFolder.clear();
        ASSERT_NE(test::menuOfTheDatabases(QSize(1400, 900), registerForms), nullptr);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        ui::RunProgress::setShowAfter(ui::RunProgress::kShowAfterMs);
        test::closeSharedDatabases();
        settings::setSettingsFolder({});
    }

    jet::Database& kyuyo() { return dbs().DbKyuyo; }
    jet::Database& syokuin() { return dbs().DbSyokuin; }
    jet::Database& kihon() { return dbs().DbKihon; }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return kyuyo().scalar(sql, p); }
    std::string toldText() const { return told.join(u'|').toStdString(); }

    // The frame made the active window again, as the clerk clicks back into it once a run's
    // window has gone (offscreen, nobody gives the activation back).
    static bool frameActive() { return test::activeFrame(); }
    // What holds the activation instead: the application's active window and the window system's.
    static std::string activeName() {
        QWidget* w = QApplication::activeWindow();
        QWindow* f = QGuiApplication::focusWindow();
        return (u"active: "_s + (w ? w->objectName() + u' ' + w->windowTitle() : u"none"_s) + u"; window system's: "_s +
                (f ? f->objectName() + u' ' + f->title() : u"none"_s))
            .toStdString();
    }
    app::frmMenu* menu() {
        settle();
        return qobject_cast<app::frmMenu*>(ShowMenu());
    }
    template <class W>
    W* opened() {
        settle();
        return test::inTheFrame<W>();
    }

    // 年末調整入力: the employee listed as name double-clicked, 生命保険料控除 typed and saved
    // (F10 登録), the screen closed.
    void declare(const QString& name, int id, qint64 amount) {
        ASSERT_TRUE(frameActive()) << activeName();
        menu()->CmdNen[0]->click();
        auto* s = opened<yearend::FrmNen0Base>();
        ASSERT_NE(s, nullptr) << toldText();
        int row = -1;
        for (int i = 0; i < s->NameList->count() && row < 0; ++i)
            if (s->NameList->item(i)->text().contains(name)) row = i;
        ASSERT_GE(row, 0) << name.toStdString();
        s->NameList->setCurrentRow(row);
        const QRect r = s->NameList->visualItemRect(s->NameList->item(row));
        QTest::mouseClick(s->NameList->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(s->NameList->viewport(), Qt::LeftButton, {}, r.center());
        settle();
        ASSERT_EQ(s->DispId->text().toInt(), id) << toldText();
        test::typeInto(s->TxtKingaku[5], QString::number(amount));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        settle();
        s->KeyFunc_Click(11);  // 閉じる
        settle();
        if (auto* open = opened<yearend::FrmNen0Base>()) open->parentWidget()->close();
        settle();
    }
    // バックアップ (1) or 復元 (2) through the dialog: run on folder, then closed.
    void backupDialog(int button, const QString& folder) {
        menu()->cmdhos[button]->click();
        auto* f = opened<backup::FormBackUp>();
        ASSERT_NE(f, nullptr);
        f->txtFolder->setText(folder);
        f->CommandExec->click();
        settle();
        f->CommandCan->click();
        settle();
    }
    // 年末調整計算 → 変更者の計算.
    void yearEnd() {
        menu()->CmdNen[1]->click();
        auto* dlg = opened<yearend::FormNenchoKeisan>();
        ASSERT_NE(dlg, nullptr) << toldText();
        dlg->CommandHenko->click();
        settle();
    }
};

}  // namespace year_test
