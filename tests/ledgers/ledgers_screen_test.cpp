// The ledger print dialog and the withholding summary dialog as the user meets them: opened
// from the menu's year-end buttons inside the main frame, and by form name from a year-end screen.
#include "ledgers_fixture.h"

#include "app/CloseRun.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "ledgers/FrmGensenSokatu.h"
#include "ledgers/FrmTingin.h"
#include "ledgers/rules/GensenBo.h"
#include "ledgers/LedgersForms.h"
#include "platform/db/StatementTrace.h"
#include "support/ProgressWatch.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::ledgers;

namespace {

using pelkan::test::settle;

class TinginScreen : public ledgers_test::LedgerDb {
protected:
    void SetUp() override {
        LedgerDb::SetUp();
        staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
        staff(2, u"石井"_s, u"二"_s, u"ｲｼｲ"_s, u"営業"_s);
        staff(3, u"上田"_s, u"三"_s, u"ｳｴﾀﾞ"_s, QString());
        staff(4, u"江藤"_s, u"四"_s, u"ｴﾄｳ"_s, u"総務"_s, 2);  // retired
        for (int m = 1; m <= 3; ++m) {
            salary(1, m);
            salary(2, m, u"営業"_s);
        }
        bonus(1, 7);
        frame = &app::MDIFormTop::instance();
        ASSERT_TRUE(test::menuOfTheDatabases(QSize(1200, 860), ledgers::registerForms));
        settle();
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        settle();
        LedgerDb::TearDown();
    }
    // The year-end group's buttons 4 (源泉徴収簿) and 5 (賃金台帳印刷).
    FrmTingin* open(int button) {
        auto* m = qobject_cast<app::frmMenu*>(test::windowInTheFrame(u"frmMenu"_s));
        if (!m) return nullptr;
        m->CmdNen[button]->click();
        settle();
        return prepared(qobject_cast<FrmTingin*>(test::windowInTheFrame(u"FrmTingin"_s)));
    }
    FrmTingin* prepared(FrmTingin* d) {
        dlg = d;
        if (dlg) {
            dlg->CrystalReport1.Destination = report::ReportControl::ToFile;
            dlg->CrystalReport1.PrintFileName = dir.filePath(u"dialog.pdf"_s);
        }
        return dlg;
    }
    QStringList names() const {
        QStringList l;
        for (int i = 0; i < dlg->NameList->count(); ++i) l << dlg->NameList->item(i)->text();
        return l;
    }
    void department(int index) {
        dlg->CmdSyozoku->setCurrentIndex(index);
        emit dlg->CmdSyozoku->activated(index);
    }
    QString printed() const { return ledgers_test::pdfText(dlg->CrystalReport1.PrintFileName); }

    app::MDIFormTop* frame = nullptr;
    FrmTingin* dlg = nullptr;
};

TEST_F(TinginScreen, EachButtonOpensItsMode) {
    struct Case {
        int button, mode;
        const char *caption, *sel0, *sel1;
    } cases[] = {{4, 1, "源泉徴収簿印刷", "源泉徴収簿", "年調一覧表"}, {5, 2, "賃金台帳印刷", "給与賃金台帳", "賞与賃金台帳"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(open(c.button), nullptr);
        EXPECT_EQ(test::windowInTheFrame(u"frmMenu"_s), nullptr);
        EXPECT_EQ(dlg->mode(), c.mode);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dlg->ChkSel[0]->text(), QString::fromUtf8(c.sel0));
        EXPECT_EQ(dlg->ChkSel[1]->text(), QString::fromUtf8(c.sel1));
        EXPECT_TRUE(dlg->ChkSel[0]->isChecked());
        EXPECT_TRUE(dlg->OptionKubun[0]->isChecked());
        EXPECT_TRUE(dlg->FrameWaku->isVisible());
        EXPECT_EQ(names(), (QStringList{u"青木 一"_s, u"石井 二"_s, u"上田 三"_s}));
        EXPECT_EQ(dlg->CmdSyozoku->count(), 3);
        // The year-end list covers every row: the staff choice goes grey in the book's mode only.
        dlg->ChkSel[1]->click();
        EXPECT_EQ(dlg->Frame1->isEnabled(), c.mode != 1);
        dlg->ChkSel[0]->click();
        EXPECT_TRUE(dlg->Frame1->isEnabled());
        dlg->CmdCancel->click();
        settle();
        EXPECT_EQ(test::windowInTheFrame(u"FrmTingin"_s), nullptr);
        EXPECT_NE(test::windowInTheFrame(u"frmMenu"_s), nullptr);
    }
}

TEST_F(TinginScreen, ListFollowsDepartmentAndStatus) {
    ASSERT_NE(open(5), nullptr);
    department(1);  // 総務
    EXPECT_EQ(names(), QStringList{u"青木 一"_s});
    dlg->OptionKubun[1]->click();
    EXPECT_EQ(names(), QStringList{u"江藤 四"_s});
    department(0);
    EXPECT_EQ(names(), QStringList{u"江藤 四"_s});
    dlg->OptionKubun[0]->click();
    EXPECT_EQ(names().size(), 3);  // the one without a department only under "すべてを表示"
}

TEST_F(TinginScreen, WageLedgerPrints) {
    ASSERT_NE(open(5), nullptr);
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());
    EXPECT_TRUE(dlg->TxtHelp->text().isEmpty());
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用賃金台帳"_s), QStringList{u"24"_s});
    QString t = printed();
    EXPECT_TRUE(t.contains(u"青木一"_s) || t.contains(u"職員1"_s));
    EXPECT_TRUE(t.contains(u"職員2"_s));

    // One entry selected: that employee only.
    dlg->NameList->item(1)->setSelected(true);
    dlg->CmdPrint->click();
    EXPECT_EQ(rows(u"SELECT DISTINCT 職員ID FROM 印刷用賃金台帳"_s), QStringList{u"2"_s});

    // The bonus ledger of nobody with a bonus among the listed.
    dlg->NameList->clearSelection();
    department(2);  // 営業
    dlg->ChkSel[1]->click();
    dlg->CmdPrint->click();
    EXPECT_EQ(boxes, QStringList{u"印刷するデータが見つかりません．"_s});
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());
}

TEST_F(TinginScreen, WithholdingBookPrintsAndAFailedRunKeepsTheTables) {
    ASSERT_NE(open(4), nullptr);
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用源泉徴収簿"_s), QStringList{u"24"_s});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用賃金台帳"_s), QStringList{u"24"_s});
    EXPECT_TRUE(printed().contains(u"給与所得に対する所得税源泉徴収簿"_s));
    // The tax column is on the page: March's row ends with its tax, the salary total with the year's.
    const QStringList lines = ledgers_test::pdfLines(dlg->CrystalReport1.PrintFileName);
    const auto lineWith = [&](const QString& a, const QString& b) {
        for (const QString& l : lines)
            if (l.contains(a) && l.contains(b)) return l;
        return QString();
    };
    EXPECT_TRUE(lineWith(u"給与"_s, u"3月"_s).endsWith(u" 1 5,000"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lineWith(u"給与・手当等"_s, u"計"_s).endsWith(u" 15,000"_s)) << lines.join(u'\n').toStdString();

    // The year-end list refills both tables (the wage ledger's as a bonus ledger).
    dlg->ChkSel[1]->click();
    dlg->CmdPrint->click();
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用賃金台帳"_s), QStringList{u"1"_s});
    EXPECT_TRUE(printed().contains(u"年末調整一覧表"_s));

    // Employee 2 loses the staff record: the run is told and nothing of it is stored.
    syokuin().execute(u"DELETE FROM 基本情報 WHERE 職員ID = 2"_s);
    dlg->ChkSel[0]->click();
    QFile::remove(dlg->CrystalReport1.PrintFileName);
    dlg->CmdPrint->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"印刷できませんでした。"_s));
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用賃金台帳"_s), QStringList{u"1"_s});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用源泉徴収簿"_s), QStringList{u"24"_s});
    EXPECT_FALSE(QFile::exists(dlg->CrystalReport1.PrintFileName));
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());
}

// The 2019 book printed from the menu: an employee's year-end block reconciles with his row line
// by line, from the computed tax through the housing credit to the tax of the year; a December
// leaver without December pay, whom the adjustment did not take in, has a blank block.
TEST_F(TinginScreen, A2019BookWithAHousingCreditReconcilesLineByLine) {
    settings(2019, 12, 25);
    // 1 is of the 主勤 甲欄 and paid in December: adjusted.
    syokuin().execute(u"UPDATE 基本情報 SET 勤務形態 = 0"_s);
    syokuin().execute(u"UPDATE 計算区分 SET 税金欄 = 1"_s);
    salary(1, 12);
    nencho(1, u"総務"_s, 20000, 40000, 0, 60000);
    kyuyo().execute(u"UPDATE 年調 SET 総支払額 = 4000000, 給与控除後 = 2760000, 社保控除計 = 580000, 生命保険控除 = 40000, "
                    u"配偶者控除 = 380000, 基礎・扶養等控除合計 = 760000, 各種控除計 = 1760000, 課税対象額 = 1592000, "
                    u"年税額 = 79600, 住宅控除 = 60000, 年調所得税額 = 19600 WHERE 職員ID = 1"_s);
    nencho(2, u"営業"_s, 15000, 0, 2, 15000);
    kyuyo().execute(u"UPDATE 年調 SET 総支払額 = 690000, 給与控除後 = 40000, 各種控除計 = 0 WHERE 職員ID = 2"_s);
    syokuin().execute(u"UPDATE 基本情報 SET 退職年月日 = '2019/12/20' WHERE 職員ID = 2"_s);
    ASSERT_NE(open(4), nullptr);
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, dlg->CrystalReport1.PrintFileName, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(20000));
    QList<QStringList> pages;
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split(u'\f')) {
        QStringList lines;
        for (const QString& l : page.split(u'\n'))
            if (const QString t = l.simplified(); !t.isEmpty()) lines << t;
        if (!lines.isEmpty()) pages << lines;
    }
    ASSERT_EQ(pages.size(), 2);
    const QString first = pages[0].join(u'\n'), second = pages[1].join(u'\n');
    for (const QString& line : {u"算出所得税額 79,600"_s, u"（特定増改築等）住宅借入金等特別控除額 60,000"_s, u"年調所得税額 19,600"_s,
                                u"年調年税額（×102.1%） 20,000"_s, u"配偶者控除額 380,000"_s, u"生命保険料の控除額 40,000"_s,
                                u"所得控除額の合計額 1,760,000"_s, u"源泉徴収税額 60,000"_s, u"差引超過額又は不足額 超過額 40,000"_s})
        EXPECT_TRUE(first.contains(line)) << line.toStdString() << "\n" << first.toStdString();
    EXPECT_TRUE(second.contains(u"総支払額 690,000"_s)) << second.toStdString();
    EXPECT_TRUE(second.contains(u"源泉徴収税額 15,000"_s)) << second.toStdString();
    for (const QString& blank : {u"給与所得控除後の給与等の金額 40,000"_s, u"年調年税額（×102.1%） 15,000"_s})
        EXPECT_FALSE(second.contains(blank)) << blank.toStdString() << "\n" << second.toStdString();
}

TEST_F(TinginScreen, RegistrationModeFromTheYearEndScreen) {
    // A year-end input screen stands in the frame; its print opens the dialog by name.
    auto* nen = new QWidget;
    nen->setObjectName(u"FrmNen0_R2"_s);
    nen->resize(400, 300);
    QMdiSubWindow* nenSub = ShowInFrame(nen);
    CloseForm(OpenedForm(u"frmMenu"_s));  // the menu closed when it opened the year-end screen
    settle();
    sharedSettings().TinginMode = 0;
    ASSERT_NE(prepared(qobject_cast<FrmTingin*>(OpenForm(u"FrmTingin"_s))), nullptr);
    settle();
    EXPECT_EQ(dlg->windowTitle(), u"年調登録印刷"_s);
    EXPECT_FALSE(dlg->FrameWaku->isVisible());
    EXPECT_FALSE(nenSub->isEnabled());

    dlg->NameList->item(0)->setSelected(true);
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(dlg->CrystalReport1.Formulas(1), u"ID='1'"_s);
    const QString t = printed();
    EXPECT_TRUE(t.contains(u"青木一"_s));
    EXPECT_FALSE(t.contains(u"石井二"_s));

    // Cancel does nothing while a print is being prepared.
    dlg->CmdPrint->setEnabled(false);
    dlg->CmdCancel->click();
    settle();
    EXPECT_NE(test::windowInTheFrame(u"FrmTingin"_s), nullptr);
    dlg->CmdPrint->setEnabled(true);
    dlg->CmdCancel->click();
    settle();
    EXPECT_EQ(test::windowInTheFrame(u"FrmTingin"_s), nullptr);
    EXPECT_TRUE(nenSub->isEnabled());
    EXPECT_EQ(test::windowInTheFrame(u"frmMenu"_s), nullptr);  // back to the year-end screen, not the menu
}

class SokatuScreen : public TinginScreen {
protected:
    // A print dialog as the progress tests drive it, opened from the menu for one of the prints
    // that make work tables.
    struct Dialog {
        QDialog* window = nullptr;
        QPushButton* print = nullptr;
        QString pdf;
    };
    enum class Print { WageLedger, WithholdingBook, Breakdown };
    Dialog openPrint(Print print) {
        if (print != Print::Breakdown)
            return open(print == Print::WageLedger ? 5 : 4) ? Dialog{dlg, dlg->CmdPrint, dlg->CrystalReport1.PrintFileName} : Dialog{};
        if (!openSokatu()) return Dialog{};
        sok->ChkSel[1]->click();
        return Dialog{sok, sok->CmdPrint, sok->CrystalReport1.PrintFileName};
    }
    // A print stopped while its work tables were made: told so, the table as it was, no file, no
    // window left, the button back; then the dialog is closed.
    void expectStoppedAndClose(const Dialog& d, const QString& table, const QStringList& before) {
        EXPECT_EQ(boxes, QStringList{u"印刷の準備を中止しました。作業表は元のままで、何も印刷していません。"_s});
        EXPECT_EQ(rows(u"SELECT * FROM ["_s + table + u"]"_s), before);
        EXPECT_FALSE(QFile::exists(d.pdf));
        EXPECT_FALSE(test::progressWindowOpen());
        EXPECT_TRUE(d.print->isEnabled());
        boxes.clear();
        d.window->reject();
        settle();
    }
    FrmGensenSokatu* openSokatu() {
        auto* m = qobject_cast<app::frmMenu*>(test::windowInTheFrame(u"frmMenu"_s));
        if (!m) return nullptr;
        m->CmdNen[2]->click();
        settle();
        sok = qobject_cast<FrmGensenSokatu*>(test::windowInTheFrame(u"FrmGensenSokatu"_s));
        if (sok) {
            sok->CrystalReport1.Destination = report::ReportControl::ToFile;
            sok->CrystalReport1.PrintFileName = dir.filePath(u"sokatu.pdf"_s);
        }
        return sok;
    }
    QString sokatuPrinted() const { return ledgers_test::pdfText(sok->CrystalReport1.PrintFileName); }
    FrmGensenSokatu* sok = nullptr;
};

TEST_F(SokatuScreen, CheckListAndBreakdownFromTheMenu) {
    ASSERT_NE(openSokatu(), nullptr);
    EXPECT_EQ(test::windowInTheFrame(u"frmMenu"_s), nullptr);
    EXPECT_EQ(sok->windowTitle(), u"源泉総括表印刷"_s);
    EXPECT_FALSE(sok->ChkSel[0]->isChecked());
    EXPECT_FALSE(sok->ChkSel[1]->isChecked());
    EXPECT_FALSE(sok->CheckBumon->isChecked());

    // Nothing chosen: nothing happens.
    sok->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty());
    // The check list before any withholding book print.
    sok->ChkSel[0]->click();
    sok->CmdPrint->click();
    EXPECT_EQ(boxes, QStringList{u"印刷するデータがありません．"_s});
    EXPECT_TRUE(sok->CmdPrint->isEnabled());

    // After the book filled its table the check list prints, by department with the box.
    boxes.clear();
    {
        jet::Transaction tx(kyuyo());
        fillGensenBo(kyuyo(), syokuin(), ctx(), {1, 2});
        tx.commit();
    }
    sok->CheckBumon->setChecked(true);
    sok->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(sok->CrystalReport1.ReportFileName.endsWith(u"源泉総括一覧（部門）_H30.rpt"_s));
    QString t = sokatuPrinted();
    EXPECT_TRUE(t.contains(u"源泉総括個別チェック"_s));
    EXPECT_TRUE(t.contains(u"青木一"_s));
    EXPECT_TRUE(t.contains(u"690,000"_s));  // employee 1: three months of 230,000

    // The breakdown, whole business: the December settlement of the year-end rows.
    nencho(1, u"総務"_s, 40000, 3000);
    salary(1, 12);
    sok->ChkSel[1]->click();
    sok->CheckBumon->setChecked(false);
    sok->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(sok->CrystalReport1.Formulas(1), u"KyuyoSiharai='給与・手当等'"_s);
    EXPECT_EQ(rows(u"SELECT 算出税額, 差引税額 FROM 印刷用源泉総括表 WHERE 計算月 = 12 AND 給与・賞与 = 0"_s),
              QStringList{u"5000|2000"_s});
    t = sokatuPrinted();
    EXPECT_TRUE(t.contains(u"源泉徴収税額内訳票"_s));
    EXPECT_TRUE(t.contains(u"給与・手当等"_s));
    EXPECT_TRUE(t.contains(u"１２月２５日"_s));

    // By department, then back to the menu.
    sok->CheckBumon->setChecked(true);
    sok->CmdPrint->click();
    EXPECT_TRUE(sok->CrystalReport1.ReportFileName.endsWith(u"源泉総括内訳（部門）.rpt"_s));
    t = sokatuPrinted();
    EXPECT_TRUE(t.contains(u"営業"_s));
    EXPECT_TRUE(t.contains(u"総務"_s));
    sok->CmdCancel->click();
    settle();
    EXPECT_EQ(test::windowInTheFrame(u"FrmGensenSokatu"_s), nullptr);
    EXPECT_NE(test::windowInTheFrame(u"frmMenu"_s), nullptr);
}

// Each print that makes work tables, from its click to its last page: one progress window (the
// dialog's) counting the employees, or the breakdown's lines, of the whole while the tables are
// made, then the report's work counting the employees of the table it prints (not its rows), or
// the breakdown's pages. 中止 while the tables are made leaves them as they were, prints nothing
// and says so.
TEST_F(SokatuScreen, OneProgressWindowFromTheClickAndAStopKeepsTheTables) {
    const struct {
        const char* what;   // the stage stopped in
        const char* count;  // its whole, done
        const char* table;
        bool byEmployee;  // the report counts the table's employees, else its pages
        Print print;
    } cases[] = {
        {"賃金台帳の作業表を作っています", "3 / 3", "印刷用賃金台帳", true, Print::WageLedger},
        {"源泉徴収簿の作業表を作っています", "3 / 3", "印刷用源泉徴収簿", true, Print::WithholdingBook},
        {"源泉総括内訳票の作業表を作っています", "12 / 12", "印刷用源泉総括表", false, Print::Breakdown},
    };
    for (const auto& c : cases) {
        const QString what = QString::fromUtf8(c.what), table = QString::fromUtf8(c.table);
        SCOPED_TRACE(c.what);
        const Dialog d = openPrint(c.print);
        ASSERT_NE(d.window, nullptr);
        const QString caption = d.window->windowTitle() + u" | "_s;
        {
            test::ProgressWatch watch;
            d.print->click();
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
            EXPECT_TRUE(watch.showed(d.window->windowTitle(), QString::fromUtf8(c.count))) << watch.listing().toStdString();
            EXPECT_TRUE(std::all_of(watch.shown.begin(), watch.shown.end(),
                                    [&](const QString& l) { return l.startsWith(caption); }))
                << watch.listing().toStdString();
            EXPECT_TRUE(watch.listing().contains(caption + u"PDF ファイルに書いています"_s)) << watch.listing().toStdString();
            // The report gives the dialog's run its stage back without showing that stage again.
            EXPECT_TRUE(watch.shown.last().startsWith(caption + u"PDF ファイルに書いています | "_s)) << watch.listing().toStdString();
            const QString laidOut = c.byEmployee ? u"%1 / %1"_s.arg(rows(u"SELECT DISTINCT [職員ID] FROM ["_s + table + u"]"_s).size())
                                                 : u"1"_s;  // the breakdown's one page
            EXPECT_TRUE(watch.listing().contains(caption + u"レポートを作成しています | "_s + laidOut + u'\n'))
                << laidOut.toStdString() << "\n" << watch.listing().toStdString();
        }
        ASSERT_TRUE(QFile::exists(d.pdf));
        const QStringList before = rows(u"SELECT * FROM ["_s + table + u"]"_s);
        ASSERT_FALSE(before.isEmpty());
        QFile::remove(d.pdf);
        {
            test::ProgressWatch watch;
            watch.stopAt(1, what);
            d.print->click();
            EXPECT_TRUE(watch.stopped()) << watch.listing().toStdString();
        }
        expectStoppedAndClose(d, table, before);
    }
}

// However long the fill's first statement holds the thread before its first row, the window is
// up and painted with the stage before it starts (here the 300 ms that would bring a window up
// never pass), and 中止 clicked while it runs stops the run at its first step: the work tables as
// they were, nothing printed, and the user told.
TEST_F(SokatuScreen, TheStageIsPaintedBeforeTheFirstReadAndAStopThereKeepsTheTables) {
    // The text of the progress window's work line each time it was painted.
    struct Painted : QObject {
        QString what;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o->objectName() == u"What"_s)
                if (auto* l = qobject_cast<QLabel*>(o); l && l->window()->objectName() == u"RunProgress"_s) what = l->text();
            return false;
        }
    } painted;
    // At the fill's first statement: what the window showed painted, and 中止 clicked.
    struct AtFirst {
        bool armed = false, seen = false, visible = false, clicked = false;
        QString painted;
        const Painted* from = nullptr;
        void at() {
            armed = false;
            seen = true;
            painted = from->what;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != u"RunProgress"_s || !w->isVisible()) continue;
                visible = true;
                if (auto* stop = w->findChild<QPushButton*>(u"Stop"_s); stop && stop->isEnabled()) {
                    stop->click();
                    clicked = true;
                }
            }
        }
    } first;
    first.from = &painted;
    const struct {
        const char* what;
        const char* table;
        Print print;
    } cases[] = {
        {"賃金台帳の作業表を作っています", "印刷用賃金台帳", Print::WageLedger},
        {"賃金台帳の作業表を作っています", "印刷用源泉徴収簿", Print::WithholdingBook},  // the ledger's table is made first
        {"源泉総括内訳票の作業表を作っています", "印刷用源泉総括表", Print::Breakdown},
    };
    auto trace = std::make_unique<jet::StatementTrace>(kyuyo(), [&first](const QByteArray& text) {
        const QByteArray sql = text.trimmed().toUpper();
        if (first.armed && (sql.startsWith("SELECT") || sql.startsWith("DELETE") || sql.startsWith("INSERT"))) first.at();
    });
    qApp->installEventFilter(&painted);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QString::fromUtf8(c.table);
        const Dialog d = openPrint(c.print);
        ASSERT_NE(d.window, nullptr);
        d.print->click();  // the tables filled once, to be kept by the stop
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        const QStringList before = rows(u"SELECT * FROM ["_s + table + u"]"_s);
        ASSERT_FALSE(before.isEmpty());
        QFile::remove(d.pdf);

        ui::RunProgress::setShowAfter(3600 * 1000);
        first = AtFirst{true, false, false, false, {}, &painted};
        painted.what.clear();
        d.print->click();
        ui::RunProgress::setShowAfter(ui::RunProgress::kShowAfterMs);
        EXPECT_TRUE(first.seen);
        EXPECT_TRUE(first.visible);
        EXPECT_EQ(first.painted, QString::fromUtf8(c.what));
        EXPECT_TRUE(first.clicked);
        expectStoppedAndClose(d, table, before);
    }
    qApp->removeEventFilter(&painted);
    trace.reset();
}

TEST_F(SokatuScreen, BreakdownWithoutMonthlyRows) {
    kyuyo().execute(u"DELETE FROM [給与（月次）]"_s);
    ASSERT_NE(openSokatu(), nullptr);
    sok->ChkSel[1]->click();
    sok->CmdPrint->click();
    EXPECT_EQ(boxes, QStringList{u"印刷するデータが見つかりません．"_s});
    EXPECT_TRUE(sok->TxtHelp->text().isEmpty());
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用源泉総括表"_s), QStringList{u"0"_s});
}

}  // namespace
