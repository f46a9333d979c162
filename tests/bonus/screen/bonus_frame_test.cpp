// The bonus input screen as the user meets it: opened from the menu's 賞与処理 変動項目入力 in
// a bonus month, inside the main frame; one employee's bonus typed and saved; the batch.
#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "bonus/BonusForms.h"
#include "bonus/FrmSho0.h"
#include "bonus/FrmSyoyoAuto.h"
#include "support/FrameAndMenu.h"
#include "support/ProgressWatch.h"
#include "bonus/rules/BonusTax.h"
#include "bonus_db_fixture.h"
#include "common/FileHelpers.h"
#include "common/FormWindows.h"
#include "common/YearVersions.h"
#include "monthly/MonthlyStore.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheck.h"
#include "support/EntryCheckDialogs.h"

#include "support/Screenshots.h"
#include "support/TwoClerks.h"
#include "tax/LaterLaw.h"
#include "tax/TaxTables.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace pelkan;
using namespace pelkan::bonus;

namespace {

class BonusFrame : public pelkan::test::BonusDb {
protected:
    void SetUp() override {
        BonusDb::SetUp();
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
        });
        menu = pelkan::test::menuOfMonth(pelkan::test::menuMonth(2021, 7, 24, 10), [] { bonus::registerForms(); });
        ASSERT_NE(menu, nullptr);
        frame = &app::MDIFormTop::instance();
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        BonusDb::TearDown();
    }
    template <class T>
    T* find() const {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* s = dynamic_cast<T*>(sub->widget()); s && sub->isVisible())
                return s;
        return nullptr;
    }
    FrmSho0Base* openFromMenu() {
        qobject_cast<app::frmMenu*>(menu)->cmdsyo[0]->click();
        return find<FrmSho0Base>();
    }
    // A processing month with a bonus on the 10th, for the menu and the screens; the menu shown.
    void setMonth(int year, int month) {
        const QDate pay(year, month, 10);
        app::MenuServices::instance().settings = [s = pelkan::test::menuMonth(year, month, 24, pay.day())] { return s; };
        // The settings row holds the month too: a save checks that it is still the one opened.
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?"), {year, month});
        sharedSettings().GenzaiNendo = year;
        sharedSettings().GenzaiGetu = month;
        sharedSettings().SyoyoSikyuDate.fill(ZeroDate());
        sharedSettings().SyoyoSikyuDate[0] = pay;
        menu = ShowMenu();
        ASSERT_NE(menu, nullptr);
    }
    // The screen from the menu, 山田 shown with his bonus computed at the rate 2.5 (750,000).
    FrmSho0Base* openShowingYamada() {
        FrmSho0Base* s = openFromMenu();
        if (s) {
            type(s->TxtId, QStringLiteral("7"));
            type(s->TxtSantei, QStringLiteral("2.5"));
        }
        return s;
    }
    // The screen's batch run at a rate of months, only the run's messages kept; the dialog, left
    // open, or nullptr when it did not open or the run did not end.
    FrmSyoyoAuto* runBatchAt(FrmSho0Base* s, const QString& months) {
        s->KeyFunc[5]->click();
        auto* dlg = find<FrmSyoyoAuto>();
        if (!dlg)
            return nullptr;
        dlg->TxtTuki->setText(months);
        messages.clear();
        return pelkan::test::entry::runBatch(dlg) ? dlg : nullptr;
    }
    bool menuShown() const {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QStringLiteral("frmMenu") && sub->isVisible())
                return true;
        return false;
    }
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // 鈴木 (no dependants) added; December 2025 of one employee with a taxable 300,000; the
    // yearly close run, which leaves 2025 in its archive and makes January 2026 the month.
    void closeYear2025(qint32 withDecember) {
        staff(8, "鈴木", 0, 3, 0);
        master(8, 300000, 20000, 1000);
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = 2025, [現在月] = 12, [年次更新] = True"));
        monthlyKazei(withDecember, 12, 300000);
        LoadJigyosyoData();
        SharedSettings& ss = sharedSettings();
        ss.KyuyoDbFolder = ss.SyokuinDbFolder = ss.KihonDbFolder = dir.path() + QStringLiteral("/");
        app::NenjiKousin(*qobject_cast<app::frmMenu*>(menu));
    }

    app::MDIFormTop* frame = nullptr;
    QWidget* menu = nullptr;
    QStringList messages;
};

}  // namespace

TEST_F(BonusFrame, OneEmployeesBonusTypedAndSaved) {
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmSho0_H27"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("賞与変動項目入力"));
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(s->parentWidget())->mdiArea(), frame->mdiArea());
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("令和03年07月分賞与"));
    EXPECT_EQ(s->LblSiharai->text(), QStringLiteral("令和03年07月10日"));
    EXPECT_EQ(s->LblSikyu[1]->text(), QStringLiteral("基本賞与"));
    EXPECT_EQ(s->LblKojo[4]->text(), QStringLiteral("所得税"));
    EXPECT_EQ(s->NameList->count(), 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(s->KeyFunc[i]->text().startsWith(QStringLiteral("F%1").arg(i + 1)));

    type(s->TxtId, QStringLiteral("7"));
    EXPECT_EQ(s->DispId->text(), QStringLiteral("7"));
    EXPECT_EQ(s->TxtName->text(), QStringLiteral("山田　太郎"));
    EXPECT_EQ(s->LblTingin->text(), QStringLiteral("月給"));
    EXPECT_EQ(s->LblZei->text(), QStringLiteral("甲"));
    EXPECT_EQ(s->LblFuyo->text(), QStringLiteral("2"));
    EXPECT_EQ(s->LblKijun->text(), QStringLiteral("300,000"));
    EXPECT_EQ(s->CmbMode->currentText(), QStringLiteral("自動計算"));
    EXPECT_EQ(QApplication::focusWidget(), s->TxtSantei);

    type(s->TxtSantei, QStringLiteral("2.5"));
    EXPECT_EQ(s->TxtSantei->text(), QStringLiteral("2.500"));
    EXPECT_EQ(s->TxtSikyu[1]->text(), QStringLiteral("750,000"));
    EXPECT_EQ(s->TxtKojo[4]->text(), QStringLiteral("26,228"));
    EXPECT_EQ(s->TxtKekka[5]->text(), QStringLiteral("614,997"));
    EXPECT_EQ(s->TxtKekka[7]->text(), QStringLiteral("614,000"));

    // In 自動計算 a computed line hands the focus back to the rate; an input line keeps it.
    s->TxtSikyu[1]->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), s->TxtSantei);
    type(s->TxtSikyu[4], QStringLiteral("5000"));
    s->TxtSantei->setFocus();
    EXPECT_EQ(s->TxtSikyu[4]->text(), QStringLiteral("5,000"));
    EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("755,000"));

    QTest::keyClick(s->TxtSantei, Qt::Key_F10);  // 閉じる: saved, the menu back
    QTest::qWait(0);
    EXPECT_EQ(bonus(7, QStringLiteral("支給合計")).toLongLong(), 755000);
    EXPECT_EQ(find<FrmSho0Base>(), nullptr);
    EXPECT_TRUE(menuShown());
}

// A confirmed row (確定済) takes no entry: each key that would change a box is refused where it is
// typed, naming the bonus month, the box keeps the stored figure and leaving stores nothing.
// Before, the read-only boxes swallowed the keys without a word.
TEST_F(BonusFrame, AConfirmedRowRefusesWhatIsTypedNamingTheMonth) {
    FrmSho0Base* s = openShowingYamada();
    ASSERT_NE(s, nullptr);
    QTest::keyClick(s->TxtSantei, Qt::Key_F10);
    QTest::qWait(0);
    kyuyo().execute(QStringLiteral("UPDATE [賞与] SET [計算区分] = True WHERE [職員ID] = 7"));
    const auto rows = [this] { return pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [賞与]")); };
    const QString stored = rows();
    menu = ShowMenu();
    s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    ASSERT_TRUE(s->ChkKakutei->isChecked());
    const QString refusal = QStringLiteral("令和03年07月の賞与データは確定済のため入力できません．");
    const struct {
        const char* what;
        QLineEdit* box;
        std::function<void(QLineEdit*)> key;
    } cases[] = {
        {"a digit into the rate", s->TxtSantei, [](QLineEdit* b) { QTest::keyClicks(b, QStringLiteral("3")); }},
        {"a digit into a typed pay line", s->TxtSikyu[4], [](QLineEdit* b) { QTest::keyClicks(b, QStringLiteral("5")); }},
        {"backspace in a deduction", s->TxtKojo[5], [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Backspace); }},
        {"delete in the rate", s->TxtSantei, [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Delete); }},
        {"paste into the remark", s->txtBikou, [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier); }},
        {"a letter into the remark", s->txtBikou, [](QLineEdit* b) { QTest::keyClicks(b, QStringLiteral("x")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.box->setFocus();
        QLineEdit* at = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(at, nullptr);
        const QString before = at->text();
        messages.clear();
        c.key(at);
        EXPECT_EQ(messages, QStringList{refusal});
        EXPECT_EQ(at->text(), before);
    }
    // Moving on is no entry; the close stores nothing.
    messages.clear();
    QTest::keyClick(s->TxtSantei, Qt::Key_Return);
    QTest::keyClick(s->TxtSantei, Qt::Key_Tab);
    EXPECT_EQ(messages, QStringList());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTest::qWait(0);
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(rows(), stored);
}

// A rate typed and left without Enter is taken as Enter takes it: the stored rate and the
// bonus computed from it are one, whichever way the box is left.
TEST_F(BonusFrame, ARateLeftWithoutEnterIsTheRateTheBonusIsComputedFrom) {
    const struct {
        const char* how;
        std::function<void(FrmSho0Base*)> leave;
    } cases[] = {
        {"F10", [](FrmSho0Base* s) { QTest::keyClick(s->TxtSantei, Qt::Key_F10); }},
        {"the close box", [](FrmSho0Base* s) { s->parentWidget()->close(); }},
        {"a click into the remark, then F1",
         [](FrmSho0Base* s) {
             QTest::mouseClick(s->txtBikou, Qt::LeftButton);
             QTest::keyClick(s->txtBikou, Qt::Key_F1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        menu = ShowMenu();  // the menu that closing the screen brought back
        FrmSho0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        type(s->TxtId, QStringLiteral("7"));
        ASSERT_EQ(QApplication::focusWidget(), s->TxtSantei);
        s->TxtSantei->selectAll();
        QTest::keyClicks(s->TxtSantei, QStringLiteral("2.5"));
        c.leave(s);
        QTest::qWait(0);
        EXPECT_DOUBLE_EQ(bonus(7, QStringLiteral("算定率")).toDouble(), 2.5);
        EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 750000);
        EXPECT_EQ(bonus(7, QStringLiteral("支給合計")).toLongLong(), 750000);
        if (FrmSho0Base* open = find<FrmSho0Base>()) {
            EXPECT_EQ(open->TxtSikyu[1]->text(), QStringLiteral("750,000"));
            open->KeyFunc_Click(9);
            QTest::qWait(0);
        }
    }
}

TEST_F(BonusFrame, TheBatchDrivesTheScreenAndEndsWithItsMessage) {
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    s->KeyFunc[5]->click();
    auto* dlg = find<FrmSyoyoAuto>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(s->isEnabled());
    dlg->CmdRun->click();
    EXPECT_EQ(messages.last(), monthly::kMsgSetBoth);
    dlg->TxtTuki->setText(QStringLiteral("2"));
    dlg->CmdRun->click();
    ASSERT_TRUE(test::waitFor([&] { return !dlg->Jikkochu; })) << "the batch did not finish";
    EXPECT_EQ(dlg->LblHelp->text(), kAutoHelpDone);
    EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("600,000"));
    EXPECT_EQ(bonus(7, QStringLiteral("支給合計")).toLongLong(), 600000);  // the last one is saved
    dlg->CmdCan->click();
    QTest::qWait(0);
    EXPECT_TRUE(s->isEnabled());
}

// The batch's progress window counts the employees; 中止 there stops it after the employee in
// hand: those done so far keep their new bonus, whole, the others the one they had, and the
// dialog says how far it got.
TEST_F(BonusFrame, TheBatchCountsItsEmployeesAndStopsWhereTheUserSays) {
    staff(8, "鈴木", 0, 3, 0);
    master(8, 300000, 20000, 1000);
    staff(9, "佐藤", 0, 3, 0);
    master(9, 300000, 20000, 1000);
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    s->KeyFunc[5]->click();
    auto* dlg = find<FrmSyoyoAuto>();
    ASSERT_NE(dlg, nullptr);
    const QString title = QStringLiteral("給与自動登録");
    {
        pelkan::test::ProgressWatch watch;
        dlg->TxtTuki->setText(QStringLiteral("2"));
        ASSERT_TRUE(pelkan::test::entry::runBatch(dlg));
        EXPECT_EQ(dlg->LblHelp->text(), kAutoHelpDone);
        EXPECT_TRUE(watch.showed(title, QStringLiteral("0 / 3"))) << watch.listing().toStdString();
        EXPECT_TRUE(watch.showed(title, QStringLiteral("3 / 3"))) << watch.listing().toStdString();
    }
    {
        pelkan::test::ProgressWatch watch;
        watch.stopAt(1);
        dlg->TxtTuki->setText(QStringLiteral("3"));
        ASSERT_TRUE(pelkan::test::entry::runBatch(dlg));
        ASSERT_TRUE(watch.stopped());
    }
    EXPECT_EQ(dlg->LblHelp->text(), QStringLiteral("3人中1人まで計算し，中止しました．"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QList<qint64> totals;
    for (int id : {7, 8, 9}) totals << bonus(id, QStringLiteral("支給合計")).toLongLong();
    EXPECT_EQ(totals.count(900000), 1) << totals[0] << " " << totals[1] << " " << totals[2];
    EXPECT_EQ(totals.count(600000), 2);
    dlg->CmdCan->click();
}

TEST_F(BonusFrame, ALayoutWithoutPayLinesClosesOnItsMessage) {
    kyuyo().execute(QStringLiteral("UPDATE [賞与明細テーブル] SET [印刷明細項目名] = Null WHERE [明細項目] <= 20"));
    openFromMenu();
    ASSERT_TRUE(test::waitFor([&] { return find<FrmSho0Base>() == nullptr; })) << "the bonus screen did not close";
    EXPECT_EQ(messages.value(0), kMsgSetSyoyoMeisai);
    EXPECT_TRUE(menuShown());
}

// A January bonus after the yearly close: the previous month is December of the year before,
// read from the archive the close left; the bonus table applies and the screen says so. Where
// December has no row anywhere the monthly table is used, and the screen says that too.
// 山田 (two dependants): a bonus of 750,000 taxable 642,225; December's 300,000 gives the 4.084 %
// band of the 2020 table, 26,228. 鈴木 (no dependants, no December): 642,225 ÷ 6 = 107,037 a month,
// (107,037 − 45,834 − 40,000) × 5.105 % = 1,082.4, 1,080 a month, 6,480.
TEST_F(BonusFrame, AJanuaryBonusAfterTheYearlyCloseReadsDecemberFromTheArchive) {
    closeYear2025(7);
    ASSERT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt(), 0);
    ASSERT_EQ(kyuyo().scalar(QStringLiteral("SELECT [現在年度] * 100 + [現在月] FROM [事業所データ]")).toInt(), 202601);
    ASSERT_FALSE(FindYearFolder(dir.path(), 2025).isEmpty());

    setMonth(2026, 1);
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("令和08年01月分賞与"));
    type(s->TxtId, QStringLiteral("7"));
    type(s->TxtSantei, QStringLiteral("2.5"));
    EXPECT_EQ(s->TxtSikyu[1]->text(), QStringLiteral("750,000"));
    EXPECT_EQ(s->TxtKekka[2]->text(), QStringLiteral("642,225"));
    EXPECT_EQ(s->TxtKojo[4]->text(), QStringLiteral("26,228"));
    EXPECT_EQ(s->LblZeiHouhou->text(), QStringLiteral("賞与の算出率の表：前年12月の課税対象額 300,000円（2025年データ）"));
    pelkan::test::saveShot(frame, QStringLiteral("january-bonus-archive"));

    type(s->TxtId, QStringLiteral("8"));
    type(s->TxtSantei, QStringLiteral("2.5"));
    EXPECT_EQ(s->TxtKekka[2]->text(), QStringLiteral("642,225"));
    EXPECT_EQ(s->TxtKojo[4]->text(), QStringLiteral("6,480"));
    EXPECT_EQ(s->LblZeiHouhou->text(), QStringLiteral("月額表による計算：前年12月の給与がないため"));
    pelkan::test::saveShot(frame, QStringLiteral("january-bonus-no-december"));
    QTest::keyClick(s->TxtSantei, Qt::Key_F10);
    QTest::qWait(0);
    EXPECT_EQ(bonus(7, QStringLiteral("所得税"), 1).toLongLong(), 26228);
    EXPECT_EQ(bonus(8, QStringLiteral("所得税"), 1).toLongLong(), 6480);
}

// The health insurance caps the bases of an employee's bonuses of one fiscal year (April to
// March) at 5,730,000 yen, which the program does not apply (each bonus is capped alone). A bonus
// that passes it is said, naming the employee, the base left under the cap and 手打: in December
// over July's bonus of the same fiscal year (not over March's, of the fiscal year before), and
// by the batch of a January bonus over last year's July, read from the archive the yearly close
// left.
TEST_F(BonusFrame, ABonusPassingTheHealthInsurancesYearlyCapIsSaid) {
    const auto earlierBonus = [&](int id, int month) {
        kyuyo().execute(QStringLiteral("INSERT INTO [賞与] ([職員ID], [計算月], [支給合計], [医療保険]) VALUES (?, ?, 5000000, 1)"),
                        {id, month});
    };
    earlierBonus(7, 7);
    setMonth(2021, 12);
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    messages.clear();
    type(s->TxtId, QStringLiteral("7"));
    type(s->TxtSantei, QStringLiteral("2.5"));
    EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("750,000"));
    const QString told = KenpoYearCapNotice(QStringLiteral("山田　太郎"), 2021, 12, 5'000'000, 750'000);
    EXPECT_EQ(messages, QStringList{told});
    EXPECT_TRUE(told.contains(QStringLiteral("上限までの残り 730,000円"))) << told.toStdString();
    pelkan::test::saveMessageShot(told, QStringLiteral("bonus-health-year-cap"));
    type(s->TxtSantei, QStringLiteral("2.6"));  // said once for the employee shown
    EXPECT_EQ(messages.size(), 1);
    // The earlier bonus in March instead: it belongs to the fiscal year before.
    kyuyo().execute(QStringLiteral("UPDATE [賞与] SET [計算月] = 3 WHERE [職員ID] = 7 AND [計算月] = 7"));
    messages.clear();
    type(s->TxtId, QStringLiteral("7"));
    type(s->TxtSantei, QStringLiteral("2.5"));
    EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("750,000"));
    EXPECT_EQ(messages, QStringList());
    QTest::keyClick(s->TxtSantei, Qt::Key_F10);
    QTest::qWait(0);

    // January 2026, last July's bonus in the archive only.
    menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
    earlierBonus(7, 7);
    closeYear2025(7);
    ASSERT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [賞与]")).toInt(), 0);
    setMonth(2026, 1);
    s = openFromMenu();
    ASSERT_NE(s, nullptr);
    FrmSyoyoAuto* dlg = runBatchAt(s, QStringLiteral("2.5"));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->LblHelp->text(), kAutoHelpDone);
    EXPECT_EQ(messages.filter(QStringLiteral("標準賞与額")),
              QStringList{KenpoYearCapNotice(QStringLiteral("山田　太郎"), 2026, 1, 5'000'000, 750'000)});
    dlg->CmdCan->click();
    QTest::qWait(0);
}

// One dependant who is disabled (家族区分 一般障害者 1) counts two in the bonus table, as he does
// in the month: previous month 300,000, a bonus of 500,000 without insurance, 4.084 % of the 2人
// column (20,420), where his twin without the disability gets 6.126 % of the 1人 column (30,630);
// in 2020 and in 2016, each year on its installed tables.
TEST_F(BonusFrame, ADisabledDependantCountsInTheBonusTableAsInTheMonth) {
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2016, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    for (int id : {8, 9}) {
        staff(id, id == 8 ? "鈴木" : "佐藤", 0, 3, 1);
        master(id, 200000, 0, 0);
        syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [医療保険] = 0, [年金] = 0, [雇用保険] = 0 WHERE [職員ID] = ?"), {id});
        monthlyKazei(id, 6, 300000);
    }
    syokuin().execute(QStringLiteral("UPDATE [家族区分] SET [一般障害者] = 1 WHERE [職員ID] = 9"));
    for (int year : {2020, 2016}) {
        SCOPED_TRACE(year);
        setMonth(year, 7);
        FrmSho0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        for (auto [id, tax] : {std::pair{8, "30,630"}, {9, "20,420"}}) {
            type(s->TxtId, QString::number(id));
            type(s->TxtSantei, QStringLiteral("2.5"));
            EXPECT_EQ(s->LblFuyo->text(), QStringLiteral("1"));
            EXPECT_EQ(s->TxtKekka[2]->text(), QStringLiteral("500,000"));
            EXPECT_EQ(s->TxtKojo[4]->text(), QString::fromLatin1(tax)) << id;
            EXPECT_EQ(s->LblZeiHouhou->text(), QStringLiteral("賞与の算出率の表：前月の課税対象額 300,000円"));
        }
        QTest::keyClick(s->TxtSantei, Qt::Key_F10);
        QTest::qWait(0);
        EXPECT_EQ(bonus(9, QStringLiteral("所得税")).toLongLong(), 20420);
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
    }
}

// December 2021, every bonus 750,000. 青木 left on 10/31 and is typed by his number: his insurance
// was lost on 11/1, so his bonus bears no health, care or pension premium, employment insurance
// as ever (3 ‰: 2,250), and the screen says why, naming him; 井上, who leaves on 12/31 (lost in
// January), pays them all (49.2 ‰: 36,900, 91.5 ‰: 68,625). At 40 (the day before the birthday in
// December), 65, 70 and 75 (the birthday itself in December) the flags that disagree are said,
// naming the employee, by the screen and by the batch alike, and the premiums stay what the flags
// say; each twin, one day younger, is not said.
TEST_F(BonusFrame, ABonusAfterLeavingBearsNoPremiumAndAgesThatDisagreeAreSaid) {
    const struct {
        int id;
        const char* sei;
        const char* birth;
        const char* left;
        int nenkin, kaigo;
        const char* health;  // the health line: health + care
        const char* pension;
        const char* said;    // in the notice; nullptr: none
    } cases[] = {
        {20, "青木", nullptr, "2021/10/31", 1, 0, "0", "0", "退職しています"},
        {21, "井上", nullptr, "2021/12/31", 1, 0, "36,900", "68,625", nullptr},
        {22, "上田", "1982/01/01", nullptr, 1, 0, "36,900", "68,625", "介護保険料は計算していません"},
        {23, "江口", "1982/01/02", nullptr, 1, 0, "36,900", "68,625", nullptr},
        {24, "大野", "1957/01/01", nullptr, 1, 1, "43,650", "68,625", "介護保険料を計算しています"},
        {25, "加藤", "1957/01/02", nullptr, 1, 1, "43,650", "68,625", nullptr},
        {26, "木村", "1952/01/01", nullptr, 1, 0, "36,900", "68,625", "厚生年金保険料を計算しています"},
        {27, "工藤", "1952/01/02", nullptr, 1, 0, "36,900", "68,625", nullptr},
        {28, "佐々木", "1946/12/31", nullptr, 0, 0, "36,900", "0", "健康保険料を計算しています"},
        {29, "清水", "1947/01/01", nullptr, 0, 0, "36,900", "0", nullptr},
    };
    for (const auto& c : cases) {
        staff(c.id, c.sei, 0, 3, 0);
        master(c.id, 300000, 0, 0);
        syokuin().execute(QStringLiteral("UPDATE [基本情報] SET [生年月日] = ?, [退職年月日] = ? WHERE [職員ID] = ?"),
                          {c.birth ? QVariant(QString::fromLatin1(c.birth)) : QVariant(),
                           c.left ? QVariant(QString::fromLatin1(c.left)) : QVariant(), c.id});
        syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [年金] = ?, [介護保険] = ? WHERE [職員ID] = ?"),
                          {c.nenkin, c.kaigo, c.id});
    }
    setMonth(2021, 12);
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    const auto notices = [&] { return messages.filter(QStringLiteral("保険料")); };
    QStringList told;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.sei) + QStringLiteral("　太郎");
        SCOPED_TRACE(name.toStdString());
        messages.clear();
        type(s->TxtId, QString::number(c.id));
        type(s->TxtSantei, QStringLiteral("2.5"));
        ASSERT_EQ(s->TxtName->text(), name);
        EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("750,000"));
        EXPECT_EQ(s->TxtKojo[1]->text(), QString::fromLatin1(c.health));
        EXPECT_EQ(s->TxtKojo[2]->text(), QString::fromLatin1(c.pension));
        EXPECT_EQ(s->TxtKojo[3]->text(), QStringLiteral("2,250"));
        const QStringList n = notices();
        ASSERT_EQ(n.size(), c.said ? 1 : 0) << messages.join(u'|').toStdString();
        if (!c.said)
            continue;
        EXPECT_TRUE(n[0].startsWith(name + QStringLiteral("さん"))) << n[0].toStdString();
        EXPECT_TRUE(n[0].contains(QString::fromUtf8(c.said))) << n[0].toStdString();
        EXPECT_TRUE(n[0].contains(QStringLiteral("この賞与（2021年12月）"))) << n[0].toStdString();
        told << n[0];
        type(s->TxtSantei, QStringLiteral("2.6"));  // said once for the employee shown
        EXPECT_EQ(notices().size(), 1);
    }
    ASSERT_EQ(told.filter(QStringLiteral("青木　太郎さんは2021年10月31日に退職しています。")).size(), 1);
    pelkan::test::saveMessageShot(told.first(), QStringLiteral("bonus-after-leaving"));
    QTest::keyClick(s->TxtSantei, Qt::Key_F10);
    QTest::qWait(0);
    EXPECT_EQ(bonus(20, QStringLiteral("介護保険料"), 12).toLongLong(), 0);
    EXPECT_EQ(bonus(20, QStringLiteral("支給合計"), 12).toLongLong(), 780000);  // at the rate 2.6
    EXPECT_EQ(bonus(20, QStringLiteral("社会保険計"), 12).toLongLong(), 2340);

    // The batch over the list says the same of the same employees.
    menu = ShowMenu();
    s = openFromMenu();
    ASSERT_NE(s, nullptr);
    FrmSyoyoAuto* dlg = runBatchAt(s, QStringLiteral("2.5"));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->LblHelp->text(), kAutoHelpDone);
    QStringList batch = notices();
    batch.sort();
    told.sort();
    EXPECT_EQ(batch, told);
    EXPECT_EQ(bonus(20, QStringLiteral("社会保険計"), 12).toLongLong(), 2250);
    dlg->CmdCan->click();
    QTest::qWait(0);
}

// A January bonus whose December cannot be read, last year's archive being damaged: the screen
// says so and asks once before it computes the tax without December. Refused: no tax is computed
// and the save says so and stores nothing. Agreed (the screen opened again): the monthly table
// as for an employee without December, and the row is stored with that tax (鈴木, as above: 6,480).
TEST_F(BonusFrame, AJanuaryBonusWithLastYearsDataDamagedAsksBeforeTaxingWithoutDecember) {
    closeYear2025(8);
    const QString archive = FindYearFolder(dir.path(), 2025);
    ASSERT_FALSE(archive.isEmpty());
    {
        QFile f(QDir(archive).filePath(QStringLiteral("pelkan.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a database");
    }
    const QString said = QStringLiteral("前年12月の給与がある2025年データを読めません。");
    bool agree = false;
    QStringList questions;
    ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
        messages << r.text;
        if (r.buttons != ui::MsgButtons::YesNo)
            return int(ui::vbOK);
        questions << r.text;
        return agree || !r.text.startsWith(said) ? int(ui::vbYes) : int(ui::vbNo);
    });
    setMonth(2026, 1);
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("8"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(said + QStringLiteral("\r\n前年12月の課税対象額なしで"))) << questions[0].toStdString();
    pelkan::test::saveMessageShot(questions[0], QStringLiteral("january-bonus-damaged-question"));
    type(s->TxtSantei, QStringLiteral("2.5"));
    EXPECT_EQ(s->TxtKekka[2]->text(), QStringLiteral("642,225"));
    EXPECT_TRUE(s->LblZeiHouhou->text().isEmpty());  // no tax computed
    type(s->TxtId, QStringLiteral("7"));  // moving on saves: refused, 鈴木 stays
    EXPECT_EQ(questions.size(), 1);       // asked once
    EXPECT_EQ(messages.last(), monthly::NoTaxSaveRefusal(s->TxtName->text(), said));
    pelkan::test::saveMessageShot(messages.last(), QStringLiteral("january-bonus-damaged-save"));
    EXPECT_EQ(s->DispId->text(), QStringLiteral("8"));
    QTest::keyClick(s->TxtSantei, Qt::Key_F10);
    QTest::qWait(0);
    EXPECT_EQ(find<FrmSho0Base>(), s);
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [賞与]")).toInt(), 0);
    s->KeyFunc[6]->click();  // キャンセル
    s->KeyFunc[9]->click();
    QTest::qWait(0);
    ASSERT_EQ(find<FrmSho0Base>(), nullptr);

    agree = true;
    questions.clear();
    setMonth(2026, 1);  // the menu shown again
    s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("8"));
    ASSERT_EQ(questions.size(), 1);
    type(s->TxtSantei, QStringLiteral("2.5"));
    EXPECT_EQ(s->TxtKojo[4]->text(), QStringLiteral("6,480"));
    EXPECT_EQ(s->LblZeiHouhou->text(), QStringLiteral("月額表による計算：2025年データを読めないため"));
    pelkan::test::saveShot(frame, QStringLiteral("january-bonus-damaged-agreed"));
    QTest::keyClick(s->TxtSantei, Qt::Key_F10);
    QTest::qWait(0);
    EXPECT_EQ(bonus(8, QStringLiteral("所得税"), 1).toLongLong(), 6480);
    ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
        messages << r.text;
        return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
    });
}

// The menu opens the version of the processing month; each shows its bonus month's title.
// The close box is 閉じる (F10): the amount still being typed is taken, the bonus stored and the
// menu brought back, also while another window of the frame is open, which would keep the frame
// from getting it back by itself.
TEST_F(BonusFrame, TheCloseBoxDoesWhatTheCloseKeyDoes) {
    QStringList outcome[2];
    for (int byBox = 0; byBox < 2; ++byBox) {
        SCOPED_TRACE(byBox ? "by the close box" : "by the close key");
        menu = ShowMenu();
        FrmSho0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(sub->windowFlags() & Qt::WindowSystemMenuHint) << "no close box";
        QWidget* other = pelkan::test::entry::anotherWindowBehind(s);
        type(s->TxtId, QStringLiteral("7"));
        type(s->TxtSantei, QStringLiteral("2.5"));
        QLineEdit* amount = s->TxtSikyu[4];
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QString::number(5000 + 1000 * byBox));  // not left
        if (byBox)
            sub->close();  // what the title bar's close box does
        else
            QTest::keyClick(amount, Qt::Key_F10);
        QTest::qWait(0);
        EXPECT_EQ(bonus(7, QStringLiteral("支給合計")).toLongLong(), 755000 + 1000 * byBox);
        EXPECT_EQ(find<FrmSho0Base>(), nullptr);
        EXPECT_TRUE(menuShown());
        outcome[byBox] << QString::number(find<FrmSho0Base>() != nullptr) << QString::number(menuShown());
        CloseForm(other);
        QTest::qWait(0);
    }
    EXPECT_EQ(outcome[0], outcome[1]);
}

TEST_F(BonusFrame, TheMenuOpensTheVersionOfTheProcessingMonth) {
    struct Case {
        int year, month;
        const char* form;
        const char* title;
    } cases[] = {
        {2012, 12, "FrmSho0", "平成24年12月分賞与"},
        {2013, 1, "FrmSho0_H25", "平成25年01月分賞与"},
        {2014, 12, "FrmSho0_H25", "平成26年12月分賞与"},
        {2015, 1, "FrmSho0_H27", "平成27年01月分賞与"},
    };
    for (const Case& c : cases) {
        setMonth(c.year, c.month);
        FrmSho0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr) << c.form;
        EXPECT_EQ(s->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(s->LblMeimoku->text(), QString::fromUtf8(c.title)) << c.form;
        EXPECT_FALSE(menuShown());
        s->KeyFunc[9]->click();
        QTest::qWait(0);
        EXPECT_EQ(find<FrmSho0Base>(), nullptr) << c.form;
        EXPECT_TRUE(menuShown()) << c.form;
    }
}

// A month whose law differs from the 2020 tables: the screen says so when it opens, the batch
// again before it runs, ahead of its question, and both go on; a month whose law the program
// follows says nothing.
TEST_F(BonusFrame, AMonthWhoseLawDiffersIsSaidOnOpeningAndBeforeTheBatch) {
    const struct {
        int year, month;
    } cases[] = {{2026, 7}, {2024, 12}, {2025, 3}};
    for (const auto& c : cases) {
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        // The previous month's pay, which sets the rate.
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）] WHERE [計算月] = ?"), {c.month - 1});
        monthlyKazei(7, c.month - 1, 280000);
        setMonth(c.year, c.month);
        messages.clear();
        FrmSho0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr) << c.year;
        QTest::qWait(20);
        const QString notice = tax::LaterLawNotice(tax::LawTask::Bonus, c.year, c.month);
        EXPECT_EQ(messages, notice.isEmpty() ? QStringList{} : QStringList{notice}) << c.year;
        messages.clear();
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.year;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);  // 一括登録
        auto* dlg = find<FrmSyoyoAuto>();
        ASSERT_NE(dlg, nullptr) << c.year;
        type(dlg->TxtTuki, QStringLiteral("2"));
        QTest::mouseClick(dlg->CmdRun, Qt::LeftButton);
        const QStringList said = notice.isEmpty() ? QStringList{monthly::kAskRerun} : QStringList{notice, monthly::kAskRerun};
        EXPECT_EQ(messages.mid(0, said.size()), said) << c.year << "/" << c.month;
        for (int i = 0; i < 1000 && dlg->Jikkochu; ++i)
            QTest::qWait(5);
        ASSERT_FALSE(dlg->Jikkochu) << c.year;
        EXPECT_EQ(dlg->LblHelp->text(), kAutoHelpDone);
        EXPECT_EQ(bonus(7, QStringLiteral("支給合計"), c.month).toLongLong(), 600000) << c.year;
        EXPECT_GT(bonus(7, QStringLiteral("所得税"), c.month).toLongLong(), 0) << c.year;  // by the 2020 tables
        dlg->CmdCan->click();
        QTest::qWait(0);
        s->KeyFunc[9]->click();
        QTest::qWait(0);
        ASSERT_EQ(find<FrmSho0Base>(), nullptr) << c.year;
    }
}

// The batch's start leaves no figures on screen, and closing the screen takes the dialog with it.
TEST_F(BonusFrame, TheBatchStartsOnAnEmptyScreenAndEndsWithIt) {
    FrmSho0Base* s = openShowingYamada();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->TxtSikyu[1]->text(), QStringLiteral("750,000"));
    s->KeyFunc[5]->click();
    EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 750000);  // saved first
    EXPECT_TRUE(s->TxtName->text().isEmpty());
    EXPECT_TRUE(s->TxtSikyu[1]->text().isEmpty());
    EXPECT_TRUE(s->TxtKekka[5]->text().isEmpty());
    EXPECT_TRUE(s->TxtSantei->text().isEmpty());
    QPointer<FrmSyoyoAuto> dlg = find<FrmSyoyoAuto>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(s->batch(), dlg.data());
    dlg->TxtTuki->setText(QStringLiteral("1"));
    dlg->CmdRun->click();
    ASSERT_TRUE(test::waitFor([&] { return !dlg->Jikkochu; })) << "the batch did not finish";
    ASSERT_TRUE(s->isEnabled());  // a finished run gives the screen back while the dialog stays
    s->KeyFunc[9]->click();
    ASSERT_TRUE(test::waitFor([&] { return dlg.isNull(); })) << "the dialog did not close";
    EXPECT_EQ(find<FrmSho0Base>(), nullptr);
    EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 300000);
}

// Before 2015 the remark takes 100 Shift-JIS bytes as typed, cut by whole characters.
TEST_F(BonusFrame, TheRemarkOfTheEarlierFormsIsCutAtAHundredBytes) {
    setMonth(2012, 7);
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->objectName(), QStringLiteral("FrmSho0"));
    type(s->TxtId, QStringLiteral("7"));
    type(s->TxtSantei, QStringLiteral("1"));
    s->txtBikou->setFocus();
    for (const QChar ch : u'a' + QString(60, QChar(0x3042))) {
        // Typed as the input method hands over its characters.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(s->txtBikou, &key);
    }
    EXPECT_EQ(s->txtBikou->text(), u'a' + QString(49, QChar(0x3042)));
    s->KeyFunc[9]->click();
    QTest::qWait(0);
    EXPECT_EQ(bonus(7, QStringLiteral("備考")).toString(), u'a' + QString(49, QChar(0x3042)));
}

// The entry check over every year version of the bonus input, each opened from the menu in a
// bonus month, every box a user can type into entered by a click: the rate (算定率, taken by
// Enter; a text that is no number refused naming it), the remark (100 Shift-JIS bytes on the
// forms before 2015, 100 characters from 2015) and the lines typed in 自動計算; then, in
// 手打２, every line the layout names that takes the focus in that mode. The lines keep what
// is typed, full-width digits read as the digits they are; a text that is no number, or an
// amount no bonus row holds, is refused where it is typed with the line's name, the text kept
// and nothing saved over it. Each box is typed once more with the window activated again
// halfway through.
TEST_F(BonusFrame, EveryEntryBoxOfEveryVersionKeepsWhatIsTypedOrRefusesIt) {
    namespace entry = pelkan::test::entry;
    line(26, "互助会", 0, 3, 0);
    QStringList versions;
    for (const YearVersion& v : yearVersions()) {
        if (v.family != QStringLiteral("FrmSho0"))
            continue;
        SCOPED_TRACE(v.formName.toStdString());
        const int year = v.fromNengetu == 0 ? 2012 : v.fromNengetu / 100 + 1;
        // The cap of each bonus as the law of the year has it, so that no single bonus passes
        // the fiscal year's cap (which is said, not computed).
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [社保保険料上限額] = ?"), {year < 2016 ? 5400000 : 5730000});
        setMonth(year, 7);
        FrmSho0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->objectName(), v.formName);
        versions << v.formName;
        type(s->TxtId, QStringLiteral("7"));
        type(s->TxtSantei, QStringLiteral("2.5"));
        ASSERT_EQ(s->DispId->text(), QStringLiteral("7"));
        const BonusLayout& l = s->screen().layout();
        const auto stored = [this](const QString& column) {
            return [this, column]() -> std::optional<QVariant> {
                if (bonusRows() == 0)
                    return std::nullopt;
                return bonus(7, column);
            };
        };
        const auto save = [s] { s->KeyFunc_Click(0); };  // 先頭移動: saves, shows the employee again
        // Left by a click into the rate box, which takes the focus whatever the mode.
        const auto clickAway = [s] { QTest::mouseClick(s->TxtSantei, Qt::LeftButton, Qt::NoModifier, QPoint(3, 5)); };
        const auto lineBox = [&](SyoyoFamily f, int i) {
            const bool kojo = f == SyoyoFamily::Kojo;
            entry::Box b;
            b.screen = v.formName;
            b.caption = l.captions[kojo ? kLines + i : i];
            b.box = kojo ? s->TxtKojo[i] : s->TxtSikyu[i];
            b.selectsOnEntry = true;
            b.clickedAgain = true;
            b.leave = clickAway;
            b.save = save;
            b.stored = stored((kojo ? QStringLiteral("控除%1") : QStringLiteral("支給%1")).arg(i));
            return b;
        };
        std::vector<entry::Box> automatic, manual;
        entry::Box rate;
        rate.screen = v.formName;
        rate.caption = QStringLiteral("算定率");
        rate.box = s->TxtSantei;
        rate.selectsOnEntry = true;
        rate.probes = {{QStringLiteral("1.25"), false, QStringLiteral("1.250"), 1.25},
                       {QStringLiteral("２．５"), false, QStringLiteral("2.500"), 2.5},
                       {QStringLiteral("abc"), true, {}, {}}};
        rate.fix = QStringLiteral("2.5");
        rate.leave = [s] { QTest::keyClick(s->TxtSantei, Qt::Key_Return); };
        rate.save = save;
        rate.stored = stored(QStringLiteral("算定率"));
        automatic.push_back(rate);
        entry::Box remark;
        remark.screen = v.formName;
        remark.caption = QStringLiteral("備考");
        remark.box = s->txtBikou;
        remark.kind = entry::Box::Kind::Text;
        remark.bytes = 100;
        remark.unit = v.formName == QStringLiteral("FrmSho0_H27") ? ui::LengthUnit::Characters : ui::LengthUnit::Cp932Bytes;
        remark.selectsOnEntry = false;  // the remark selects nothing as it is entered
        remark.leave = clickAway;
        remark.save = save;
        remark.stored = stored(QStringLiteral("備考"));
        automatic.push_back(remark);
        QList<QPair<QWidget*, QString>> apart = {{s->TxtId, QStringLiteral("the number search box")},
                                                 {s->TxtFurigana, QStringLiteral("the kana search box")}};
        for (int i = 1; i <= kLines; ++i)
            for (SyoyoFamily f : {SyoyoFamily::Sikyu, SyoyoFamily::Kojo}) {
                const bool kojo = f == SyoyoFamily::Kojo;
                QLineEdit* box = kojo ? s->TxtKojo[i] : s->TxtSikyu[i];
                if (!(kojo ? l.kojoNamed(i) : l.payNamed(i))) {
                    apart.push_back({box, QStringLiteral("no line of the layout")});
                    continue;
                }
                const int keisan = (kojo ? l.kojo(i) : l.pay(i)).keisan;
                // A computed line sends the focus back to the rate in 自動計算; a total in every mode.
                if (keisan == 0)
                    automatic.push_back(lineBox(f, i));
                else if (keisan < 93)
                    manual.push_back(lineBox(f, i));
                else
                    apart.push_back({box, QStringLiteral("a total: entering it passes the focus on in every mode")});
            }
        EXPECT_EQ(automatic.size(), 4u) << "the rate, the remark and the two typed lines";
        std::vector<entry::Box> all = automatic;
        all.insert(all.end(), manual.begin(), manual.end());
        entry::expectEveryScreenBoxWalked(s, all, apart);
        for (const entry::Box& b : automatic) {
            entry::check(b, messages);
            entry::checkTypedAcrossActivation(b, messages);
        }
        // 手打２, chosen from the list by the keyboard: every named line is typed as it stands.
        QTest::keyClick(s->CmbMode, Qt::Key_End);
        ASSERT_EQ(s->CmbMode->currentText(), QStringLiteral("手打２"));
        for (const entry::Box& b : manual) {
            entry::check(b, messages);
            entry::checkTypedAcrossActivation(b, messages);
        }
        s->KeyFunc[9]->click();
        QTest::qWait(0);
    }
    EXPECT_EQ(versions, versionForms(QStringLiteral("FrmSho0")));
    entry::printWalked("bonus input: box, probes");
}

// In the manual modes a total line is worked out again after every edit, so it takes no typing:
// reached by the keyboard or a move of the program's it passes the focus on to the next line in
// use of its column, in both columns (a deduction total took the focus, and the sum then replaced
// what was typed into it); a click into it leaves the focus where it was.
TEST_F(BonusFrame, TheTotalLinesPassTheFocusOnInTheManualModes) {
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    ASSERT_EQ(s->DispId->text(), QStringLiteral("7"));
    const struct {
        QLineEdit* total;
        QLineEdit* next;
    } cases[] = {
        {s->TxtSikyu[10], s->TxtSikyu[1]},  // 支給合計: no line in use after it, so the first
        {s->TxtKojo[18], s->TxtKojo[1]},    // 社会保険計, past 課税対象額 and 控除合計
        {s->TxtKojo[19], s->TxtKojo[1]},    // 課税対象額
        {s->TxtKojo[20], s->TxtKojo[1]},    // 控除合計
    };
    // The mode chosen from the list by the keyboard: 手打１ (the first, then one down), 手打２ (the last).
    const std::vector<std::vector<Qt::Key>> modes = {{Qt::Key_Home, Qt::Key_PageDown}, {Qt::Key_End}};
    for (const auto& keys : modes) {
        for (const Qt::Key k : keys)
            QTest::keyClick(s->CmbMode, k);
        SCOPED_TRACE(s->CmbMode->currentText().toStdString());
        ASSERT_GT(s->CmbMode->currentIndex(), 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.total->objectName().toStdString());
            c.total->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(QApplication::focusWidget(), c.next) << pelkan::test::entry::focusName().toStdString();
            pelkan::test::entry::clickInto(c.total, false);
            EXPECT_EQ(QApplication::focusWidget(), c.next) << "the click took the focus to "
                                                           << pelkan::test::entry::focusName().toStdString();
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// The window sees F1-F10 first, whichever control has the focus, and the key still reaches it.
TEST_F(BonusFrame, FunctionKeysActFromAnyControlAndStillReachIt) {
    staff(8, "鈴木", 0, 3, 0);
    master(8, 200000, 0, 0);
    FrmSho0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->NameList->count(), 2);
    struct Seen : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            keys += e->type() == QEvent::KeyPress;
            return false;
        }
    };
    const struct {
        QWidget* control;
        Qt::Key key;
        const char* dispId;
    } cases[] = {
        {s, Qt::Key_F1, "7"},                  // the window itself
        {s->LblProblem, Qt::Key_F3, "8"},      // a control no handler watches
        {s->TxtSantei, Qt::Key_F2, "7"},
        {s->ChkRokkagetu, Qt::Key_F4, "8"},
    };
    for (const auto& c : cases) {
        Seen seen;
        c.control->installEventFilter(&seen);
        QTest::keyClick(c.control, c.key);
        c.control->removeEventFilter(&seen);
        EXPECT_EQ(s->DispId->text(), QString::fromLatin1(c.dispId)) << c.control->objectName().toStdString();
        EXPECT_EQ(seen.keys, 1) << c.control->objectName().toStdString();
    }
}

// Before 2015 the screen opens with no ID, no list entry and no input mode chosen, and it has no
// close box and a fixed size: 閉じる closes it.
TEST_F(BonusFrame, TheEarlierFormsOpenWithNothingChosenAndWithoutACloseBox) {
    // The 2013 set, without which the 2014 bonus is not saved.
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2013, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    const struct {
        int year;
        const char* form;
        bool closeBox;
    } cases[] = {{2012, "FrmSho0", false}, {2014, "FrmSho0_H25", false}, {2021, "FrmSho0_H27", true}};
    for (const auto& c : cases) {
        setMonth(c.year, 7);
        FrmSho0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr) << c.form;
        ASSERT_EQ(s->objectName(), QString::fromLatin1(c.form));
        QTest::qWait(0);
        EXPECT_TRUE(s->TxtId->text().isEmpty()) << c.form;
        EXPECT_EQ(s->NameList->currentRow(), -1) << c.form;
        EXPECT_EQ(s->CmbMode->currentIndex(), -1) << c.form;
        auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint), c.closeBox) << c.form;
        // Without a close box the window is a fixed dialog: pulling its border leaves its size.
        if (!c.closeBox) {
            const QSize fixed = sub->size();
            for (const QSize pulled : {fixed + QSize(200, 150), fixed - QSize(100, 100)}) {
                sub->resize(pulled);
                EXPECT_EQ(sub->size(), fixed) << c.form;
            }
        }
        type(s->TxtId, QStringLiteral("7"));
        EXPECT_EQ(s->CmbMode->currentText(), QStringLiteral("自動計算")) << c.form;
        s->KeyFunc[9]->click();
        QTest::qWait(0);
        EXPECT_EQ(find<FrmSho0Base>(), nullptr) << c.form;
    }
}

// Whatever keeps the bonus tax from being computed (a table missing, no row for the previous
// month's pay, a table that cannot be read), the save refuses the row naming the employee and
// why, and the batch stops there: nothing of his bonus is stored for the lists, payslips, ledgers
// and bank file to take.
TEST_F(BonusFrame, NoBonusIsStoredOverATaxThatCouldNotBeComputed) {
    const QString kouran = QStringLiteral("2020賞与甲欄税率表");
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"missing", [&] { kyuyo().dropTable(kouran); }},
        {"no row for the previous month",
         [&] { kyuyo().execute(QStringLiteral("UPDATE [2020賞与甲欄税率表] SET [扶養２課税所得金額] = 0")); }},
        {"unreadable", [&] { kyuyo().deleteField(kouran, QStringLiteral("扶養２課税所得金額")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (kyuyo().hasTable(kouran))
            kyuyo().dropTable(kouran);
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        c.spoil();
        const BonusTaxTables t = LoadBonusTaxTables(kyuyo(), QStringLiteral("2020"));
        const QString why = t.kouran.ok() ? QStringLiteral("税表「%1」に該当する行がありません。").arg(kouran) : t.kouran.error;
        messages.clear();
        FrmSho0Base* s = openShowingYamada();
        ASSERT_NE(s, nullptr);
        QTest::keyClick(s->TxtSantei, Qt::Key_F10);
        QTest::qWait(0);
        EXPECT_EQ(find<FrmSho0Base>(), s);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last(), monthly::NoTaxSaveRefusal(s->TxtName->text(), why));
        EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [賞与]")).toInt(), 0);

        // The batch: the one employee computed, his save refused, and the run stopped.
        s->KeyFunc[6]->click();  // キャンセル
        messages.clear();
        s->KeyFunc[5]->click();
        auto* dlg = find<FrmSyoyoAuto>();
        ASSERT_NE(dlg, nullptr);
        dlg->TxtTuki->setText(QStringLiteral("2"));
        dlg->CmdRun->click();
        ASSERT_TRUE(test::waitFor([&] { return !dlg->Jikkochu; })) << "the batch did not finish";
        EXPECT_NE(dlg->LblHelp->text(), kAutoHelpDone);
        EXPECT_TRUE(messages.contains(monthly::NoTaxSaveRefusal(QStringLiteral("山田　太郎"), why)))
            << messages.join(u'|').toStdString();
        EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [賞与]")).toInt(), 0);
        dlg->CmdCan->click();
        QTest::qWait(0);
        s->KeyFunc[6]->click();
        s->KeyFunc[9]->click();
        QTest::qWait(0);
        ASSERT_EQ(find<FrmSho0Base>(), nullptr);
        setMonth(2021, 7);
    }
}

// F1-F4 while the clerk is in the rate or in a typed line, and a rate typed at once: the key
// brings the focus to the next employee's rate, entered anew, so 3 replaces the rate it shows and
// the bonus is computed from it (3 × 200,000), shown, stored and paid, never joined to it; the
// rate typed before the key is the one stored for the employee left.
TEST_F(BonusFrame, AFunctionKeyMoveThenTypingTakesWhatIsTyped) {
    namespace entry = pelkan::test::entry;
    staff(8, "鈴木", 0, 3, 0);
    master(8, 200000, 0, 0);
    entry::RealMessageBoxes real(messages);
    const int ids[] = {7, 8};
    const qint64 base[] = {300000, 200000};  // 算定基礎 of each
    for (const entry::MoveKey& k : entry::kMoveKeys)
        for (const bool fromLine : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (fromLine ? " from a typed line" : " from the rate"));
            const int from = ids[k.from], to = ids[k.to];
            kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
            menu = ShowMenu();
            FrmSho0Base* s = openFromMenu();
            ASSERT_NE(s, nullptr);
            // From the list's first or last entry, which F2 and F3 move from.
            s->KeyFunc_Click(k.from == 0 ? 0 : 3);
            entry::boxesAnswered(frame);
            ASSERT_EQ(s->DispId->text(), QString::number(from));
            entry::clickInto(s->TxtSantei, false);
            s->TxtSantei->selectAll();
            entry::typeKeys(s->TxtSantei, QStringLiteral("2"));
            QLineEdit* in = s->TxtSantei;
            if (fromLine) {
                QTest::keyClick(s->TxtSantei, Qt::Key_Return);
                in = s->TxtSikyu[4];
                entry::clickInto(in, true);
                entry::typeKeys(in, QStringLiteral("5000"));
            }
            messages.clear();
            entry::KeyMove m;
            m.screen = s->objectName() + (fromLine ? QStringLiteral(" (from a line)") : QString());
            m.name = QString::fromUtf8(k.name);
            m.key = k.key;
            m.box = in;
            m.to = s->TxtSantei;
            m.typed = QStringLiteral("3");
            m.shown = QStringLiteral("3.000");
            m.answered = [this] { pelkan::test::entry::boxesAnswered(frame); };
            m.save = [s] { s->KeyFunc_Click(9); };
            m.stored = [this, to]() -> std::optional<QVariant> {
                const QVariant v = bonus(to, QStringLiteral("算定率"));
                return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
            };
            m.expected = 3;
            m.paid = [s] { return s->TxtSikyu[1]->text(); };
            m.expectedPaid = QString::number(3 * base[k.to] / 1000) + QStringLiteral(",000");
            m.paidStored = [this, to]() -> std::optional<QVariant> { return bonus(to, QStringLiteral("支給1")); };
            m.storedPaid = QString::number(3 * base[k.to]);
            entry::checkKeyMove(m, messages);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_DOUBLE_EQ(bonus(from, QStringLiteral("算定率")).toDouble(), 2.0);
            EXPECT_EQ(bonus(from, QStringLiteral("支給4")).toLongLong(), fromLine ? 5000 : 0);
        }
    entry::printWalked("bonus input: a function key, then typing");
}

// F7 (キャンセル) and F8 (削除) while the clerk is in the rate she edited, and digits typed at
// once: nobody is shown, so the digits go into no box of the bonus (the number box has the focus)
// and nothing of them is stored.
TEST_F(BonusFrame, AKeyThatClearsThenTypingPutsNothingIntoTheBonus) {
    namespace entry = pelkan::test::entry;
    entry::RealMessageBoxes real(messages);
    const struct {
        Qt::Key key;
        const char* name;
        const char* stored;  // the rate stored afterwards
    } keys[] = {{Qt::Key_F7, "F7 ｷｬﾝｾﾙ", "2.5"}, {Qt::Key_F8, "F8 削除", ""}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        menu = ShowMenu();
        FrmSho0Base* s = openShowingYamada();
        ASSERT_NE(s, nullptr);
        s->KeyFunc_Click(0);  // stored, shown again
        entry::boxesAnswered(frame);
        ASSERT_DOUBLE_EQ(bonus(7, QStringLiteral("算定率")).toDouble(), 2.5);
        entry::clickInto(s->TxtSantei, false);
        s->TxtSantei->selectAll();
        entry::typeKeys(s->TxtSantei, QStringLiteral("4"));
        messages.clear();
        entry::KeyClear c;
        c.screen = s->objectName();
        c.name = QString::fromUtf8(k.name);
        c.key = k.key;
        c.box = s->TxtSantei;
        c.record << s->TxtSantei << s->txtBikou;
        for (int i = 1; i <= kLines; ++i) c.record << s->TxtSikyu[i] << s->TxtKojo[i];
        c.typed = QStringLiteral("12000");
        c.answered = [this] { pelkan::test::entry::boxesAnswered(frame); };
        c.stored = [this] { return bonus(7, QStringLiteral("算定率")).toString(); };
        c.expected = QString::fromLatin1(k.stored);
        entry::checkKeyClear(c, messages);
        EXPECT_TRUE(s->DispId->text().isEmpty());
        s->KeyFunc_Click(9);
        entry::boxesAnswered(frame);
    }
    entry::printWalked("bonus input: a key that clears, then typing");
}

// A click into a line that takes no entry (a computed line in 自動計算, a total, a line without
// item) while the clerk is in a typed line with its figure selected: the focus and the selection
// stay, so 12000 typed next is that line's, shown and stored as such, and the rate keeps 2.500.
TEST_F(BonusFrame, AClickIntoALineThatTakesNoEntryLeavesTheFocusWhereItWas) {
    namespace entry = pelkan::test::entry;
    FrmSho0Base* s = openShowingYamada();
    ASSERT_NE(s, nullptr);
    const BonusLayout& l = s->screen().layout();
    for (const bool manual : {false, true}) {
        if (manual) {
            QTest::keyClick(s->CmbMode, Qt::Key_End);  // 手打２, by the keyboard
            ASSERT_EQ(s->CmbMode->currentText(), QStringLiteral("手打２"));
        }
        QList<QPair<QLineEdit*, QString>> noEntry;
        for (int i = 1; i <= kLines; ++i)
            for (const SyoyoFamily f : {SyoyoFamily::Sikyu, SyoyoFamily::Kojo}) {
                const bool kojo = f == SyoyoFamily::Kojo;
                const int keisan = (kojo ? l.kojo(i) : l.pay(i)).keisan;
                if (!(kojo ? l.kojoNamed(i) : l.payNamed(i)) || keisan >= 93 || (!manual && keisan != 0))
                    noEntry.push_back({kojo ? s->TxtKojo[i] : s->TxtSikyu[i],
                                       (kojo ? QStringLiteral("控除%1 ") : QStringLiteral("支給%1 ")).arg(i) + l.captions[kojo ? kLines + i : i]});
            }
        ASSERT_FALSE(noEntry.isEmpty());
        messages.clear();
        QLineEdit* line = s->TxtSikyu[4];
        entry::checkNoEntryClicks(s->objectName() + (manual ? QStringLiteral(" 手打２") : QStringLiteral(" 自動計算")), line,
                                  noEntry, QStringLiteral("12000"));
        QTest::keyClick(line, Qt::Key_Return);
        entry::boxesAnswered(frame);
        EXPECT_EQ(line->text(), QStringLiteral("12,000"));
        EXPECT_EQ(s->TxtSantei->text(), QStringLiteral("2.500"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    }
    s->KeyFunc_Click(9);
    entry::boxesAnswered(frame);
    EXPECT_EQ(bonus(7, QStringLiteral("支給4")).toLongLong(), 12000);
    EXPECT_DOUBLE_EQ(bonus(7, QStringLiteral("算定率")).toDouble(), 2.5);
    entry::printWalked("bonus input: clicks into lines without entry");
}

// The wheel over the input mode list, not entered, changes nothing, and the save stores the
// bonus as it was computed.
TEST_F(BonusFrame, TheWheelTurnsNoListTheClerkHasNotEntered) {
    namespace entry = pelkan::test::entry;
    FrmSho0Base* s = openShowingYamada();
    ASSERT_NE(s, nullptr);
    s->KeyFunc_Click(0);
    entry::boxesAnswered(frame);
    entry::clickInto(s->TxtSantei, false);
    const auto stored = [this] {
        return QStringLiteral("%1|%2|%3").arg(bonus(7, QStringLiteral("算定率")).toString(), bonus(7, QStringLiteral("支給1")).toString(),
                                              bonus(7, QStringLiteral("計算区分")).toString());
    };
    entry::checkWheelWithoutFocus(s, [this, s] { s->KeyFunc_Click(0); entry::boxesAnswered(frame); }, stored);
    EXPECT_EQ(s->CmbMode->currentText(), QStringLiteral("自動計算"));
    s->KeyFunc_Click(9);
    entry::printWalked("bonus input under the wheel:");
}
