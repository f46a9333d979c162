#pragma once
// The year-end input screen as the user meets it: the delivered databases of a processing month
// with one employee (7, 山田) and a year of monthly rows, the menu inside the main frame, message
// boxes answered by the test and recorded.
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "common/YearVersions.h"
#include "ledgers/LedgersForms.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "yearend/input/FrmNen0.h"
#include "yearend/input/FrmNen0_H25.h"
#include "yearend/YearendForms.h"
#include "yearend/nencho_fixture.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>


namespace pelkan::test {

using namespace Qt::StringLiterals;

class NenchoInputScreen : public ::testing::Test {
protected:
    // The processing month: the databases are made for it and the menu opens its version.
    virtual int processingMonth() const { return 202012; }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const int ym = processingMonth();
        test::openSharedDatabases(dir.path(), ym);
        sharedSettings() = SharedSettings{};
        sharedSettings().TinginMode = 2;
        test::nencho_rows::Person p{7, u"山田"_s};
        test::nencho_rows::staff(dbs().DbSyokuin, p);
        test::nencho_rows::months(dbs().DbKyuyo, 7, 1, 12, 250000, 40000, 5000);
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            titles << r.title;
            return r.buttons == ui::MsgButtons::YesNo ? int(answer) : int(ui::vbOK);
        });
        frame = &app::MDIFormTop::instance();
        menu = test::menuOfMonth(test::menuMonth(ym / 100, ym % 100, 24), yearend::registerForms);
        ASSERT_TRUE(menu);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        test::closeSharedDatabases();
    }
    // The version the menu's 年末調整入力 opens for the processing month.
    QString formName() const { return versionForm(u"FrmNen0"_s, processingMonth()); }
    yearend::FrmNen0Base* openFromMenu() {
        qobject_cast<app::frmMenu*>(menu)->CmdNen[0]->click();
        return dynamic_cast<yearend::FrmNen0Base*>(OpenedForm(formName()));
    }
    bool menuShown() const { return OpenedForm(u"frmMenu"_s) && OpenedForm(u"frmMenu"_s)->isVisible(); }
    void pick(yearend::FrmNen0Base* s, int row) {
        s->NameList->setCurrentRow(row);
        const QRect r = s->NameList->visualItemRect(s->NameList->item(row));
        QTest::mouseClick(s->NameList->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(s->NameList->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();  // the box that takes the focus selects its text
    }
    // Typed characters as key presses carrying their text, whatever their script.
    static void type(QWidget* w, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
    QVariant nencho(const QString& column) {
        return dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [年調] WHERE [職員ID] = 7"_s.arg(column));
    }
    // Every box along the version's Enter walk typed, Enter after each, from TxtKingaku(0) with the
    // focus: the amounts 1000, 2000, ... in walk order, the dates 2020/1/1 and H30/6/15, the remarks 前職あり.
    void typeAlongTheWalk(const yearend::NenchoInputProfile& p) {
        using yearend::NenchoField;
        NenchoField f{NenchoField::Kind::Kingaku, 0};
        int n = 1;
        do {
            QCoreApplication::processEvents();
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(box, nullptr);
            const QString text = f.kind == NenchoField::Kind::KyojuDate ? (f.index == 0 ? u"2020/1/1"_s : u"H30/6/15"_s)
                                 : f.kind == NenchoField::Kind::Tekiyo  ? u"前職あり"_s
                                                                        : QString::number(1000 * n++);
            type(box, text);
            QTest::keyClick(box, Qt::Key_Return);
            f = p.nextField(f);
        } while (!(f == NenchoField{NenchoField::Kind::Kingaku, 0}));
    }
    bool pickersEnabled(yearend::FrmNen0Base* s) {
        EXPECT_TRUE(test::timerTurn(s->Timer1)) << "the screen's timer did not run";
        return s->TxtId->isEnabled() && s->TxtFurigana->isEnabled() && s->NameList->isEnabled();
    }

    QTemporaryDir dir;
    app::MDIFormTop* frame = nullptr;
    QWidget* menu = nullptr;
    QStringList messages, titles;
    ui::VbMsgResult answer = ui::vbYes;
};

}  // namespace pelkan::test
