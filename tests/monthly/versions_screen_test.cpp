// The monthly input screens of before 2007, 2007-2012 (20 and 24 items), 2013-2014 and the
// standalone 2015 one: opened from the menu (or by name) inside the main frame, and their saves
// beside the 2015 screen's.
#include "app/MDIFormTop.h"
#include "app/MenuModel.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormWindows.h"
#include "common/YearVersions.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/MonthlyForms.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"
#include "platform/ui/FitText.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheck.h"

#include "support/FrameAndMenu.h"
#include "support/Screenshots.h"
#include "common/Currency.h"
#include "tax/LaterLaw.h"
#include "tax/TablePeriod.h"
#include "tax/TaxTables.h"
#include "support/MonthlyProfileNames.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

// June takes the pay master's 6月住民税 where the menu's screen of the year reads it: from 2013.
TEST(MonthlyVersions, JuneResidentTaxIsReadFromTheVersionsOf2013On) {
    const struct {
        int year;
        bool read;
    } cases[] = {{2000, false}, {2006, false}, {2007, false}, {2012, false}, {2013, true},
                 {2014, true},  {2015, true},  {2020, true},  {2031, true}};
    for (const auto& c : cases)
        EXPECT_EQ(JuneJuminzeiRead(c.year), c.read) << c.year;
}

// A layout of P pay and P deduction lines: days worked, paid leave and overtime; base pay, an
// allowance, the overtime line and the pay total; health insurance, employment insurance,
// income tax, resident tax, a tax refund and the three total lines.
class VersionDb : public pelkan::test::MonthlyDb {
protected:
    void layoutOf(int P) {
        kintaiItem(1, QStringLiteral("出勤日数"), 1, 7);
        kintaiItem(2, QStringLiteral("有給日数"), 2, 5);
        kintaiItem(4, QStringLiteral("普通残業"), 3, 1);
        registerItem(1, QStringLiteral("本給"), 3);
        registerItem(2, QStringLiteral("手当"), 1);
        registerItem(21, QStringLiteral("健保"), 6);
        registerItem(23, QStringLiteral("住民税"), 8);
        line(1, QStringLiteral("本給"), 1, 0, 2, 0);
        line(2, QStringLiteral("手当"), 2, 0, 2, 0);
        line(3, QStringLiteral("残業手当"), 0, 4, 2, 0);
        line(P, QStringLiteral("支給合計"), 93, 0, 0, 0);
        line(P + 1, QStringLiteral("健康保険"), 21, 0, 3, 1);
        line(P + 2, QStringLiteral("雇用保険"), 90, 0, 3, 3);
        line(P + 3, QStringLiteral("所得税"), 92, 0, 3, 0);
        line(P + 4, QStringLiteral("住民税"), 23, 0, 3, 0);
        line(P + 5, QStringLiteral("還付"), 0, 0, 4, 4);
        line(2 * P - 2, QStringLiteral("社会保険計"), 93, 0, 5, 1);
        line(2 * P - 1, QStringLiteral("課税対象額"), 93, 0, 2, 0);
        line(2 * P, QStringLiteral("控除合計"), 93, 0, 5, 0);
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [事業所名] = '本社', [労働保険掛率] = 3, [給与支給日] = 25"));
        LoadJigyosyoData();
        LoadWageRates();
        rule(3, 12, 2080, 0, 1, 1);
    }
    // Every attendance item and payslip line out of use.
    void resetLayout() {
        kyuyo().execute(QStringLiteral("UPDATE [給与明細テーブル] SET [印刷明細項目名] = NULL, [表示明細項目名] = NULL"));
        kyuyo().execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠項目名] = NULL, [表示勤怠項目名] = NULL"));
    }
    void employees() {
        staff(7, QStringLiteral("山田"), 0);
        fullMaster(7, 250000);
        staff(8, QStringLiteral("鈴木"), 0);
        fullMaster(8, 300000);
        kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [6月住民税] = 15000 WHERE [職員ID] = 7"));
    }
};

class VersionScreen : public VersionDb {
protected:
    void SetUp() override {
        VersionDb::SetUp();
        employees();
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
        });
        app::registerFrmMenu();
        monthly::registerForms();
        frame = &app::MDIFormTop::instance();
        ASSERT_TRUE(pelkan::test::activeFrame(QSize(1400, 900)));
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        VersionDb::TearDown();
    }
    // The processing month and the layout.
    void monthAndLayout(int year, int month, int P) {
        layoutOf(P);
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?"), {year, month});
        LoadJigyosyoData();
        SharedSettings& ss = sharedSettings();
        ss.GenzaiNendo = qint16(year);
        ss.GenzaiGetu = qint16(month);
        ss.SyoriDate = QDate(year, month, 1);
    }
    // The processing month and the layout; then the menu's 変動項目入力.
    FrmKyu0_Parent* openFromMenu(int year, int month, int P, int siyouBango = 0, int meisaiSu = 20) {
        monthAndLayout(year, month, P);
        auto& m = app::MenuServices::instance();
        app::MenuSettings settings = pelkan::test::menuMonth(year, month, meisaiSu);
        settings.SiyouBango = siyouBango;
        m.settings = [settings] { return settings; };
        m.runInstaller = [](const QString&) {};
        menu = ShowMenu();  // the one menu of the frame, as the password window shows it
        if (!menu)
            return nullptr;
        qobject_cast<app::frmMenu*>(menu)->cmdkyu[0]->click();
        return shownScreen();
    }
    // The employee typed into the ID box: his tax is refused at the calculation, the message
    // ending with `why`, and the closing save (F10) refuses his row naming him; the screen and
    // his edits stay.
    void expectTaxRefused(FrmKyu0_Parent* s, const QString& id, const QString& why) {
        messages.clear();
        type(s->TxtId, id);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().endsWith(why)) << messages.last().toStdString();
        messages.clear();
        QTest::keyClick(s->ChildForm()->TxtKintai[4], Qt::Key_F10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(shownScreen(), s);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(), NoTaxSaveRefusal(s->TxtName->text(), why));
    }
    // 手打２ chosen for 山田 (7) shown in April and the tax typed: F10 stores it as typed and
    // the screen closes.
    void storeTypedTax(FrmKyu0_Parent* s) {
        s->CmbMode->setFocus();
        QTest::keyClick(s->CmbMode, Qt::Key_Down);
        QTest::keyClick(s->CmbMode, Qt::Key_Down);
        ASSERT_EQ(s->CmbMode->currentIndex(), 2);
        type(s->ChildForm()->TxtKojo[3], QStringLiteral("4,560"));
        messages.clear();
        QTest::keyClick(s->ChildForm()->TxtKintai[4], Qt::Key_F10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownScreen(), nullptr) << messages.join(u'|').toStdString();
        EXPECT_EQ(monthly(7, 4, QStringLiteral("所得税")).toInt(), 4560);
    }
    FrmKyu0_Parent* shownScreen() const {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* s = dynamic_cast<FrmKyu0_Parent*>(sub->widget()))
                return s;
        return nullptr;
    }
    bool menuShown() const {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (dynamic_cast<app::frmMenu*>(sub->widget()) && sub->isVisible())
                return true;
        return false;
    }
    void type(QLineEdit* box, const QString& text) { pelkan::test::typeInto(box, text); }
    // Employee 7 shown, 2.0 overtime hours typed, then 一括登録 (its dialog cancelled again).
    FrmKyu0_Parent* batchKeyAfterTyping(int year, int P, int siyouBango = 0, int meisaiSu = 20) {
        FrmKyu0_Parent* s = openFromMenu(year, 12, P, siyouBango, meisaiSu);
        if (!s)
            return nullptr;
        type(s->TxtId, QStringLiteral("7"));
        type(s->ChildForm()->TxtKintai[4], QStringLiteral("2.0"));
        s->KeyFunc_Click(5);
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* d = dynamic_cast<FrmKyuyoAuto*>(sub->widget()))
                d->CmdCan_Click();
        return s;
    }

    app::MDIFormTop* frame = nullptr;
    QWidget* menu = nullptr;
    QStringList messages;
};

}  // namespace

TEST_F(VersionScreen, The2007FormHasTwentyBoxesOnTheFormAndClosesTheMenu) {
    FrmKyu0_Parent* s = openFromMenu(2010, 5, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0_H19"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("給与変動項目入力"));
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(s->PictureParent, nullptr);
    EXPECT_EQ(s->ChildForm()->parentWidget(), s);  // no grid window
    EXPECT_EQ(s->ChildForm()->TxtSikyu.count(), 20);
    EXPECT_EQ(s->ChildForm()->TxtKojo.count(), 20);
    EXPECT_EQ(s->ChildForm()->LblKojo[3]->text(), QStringLiteral("所得税"));
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("平成22年5月分給与"));
    EXPECT_EQ(s->LblSiharai->text(), QStringLiteral("平成22年05月25日"));

    type(s->TxtId, QStringLiteral("7"));
    EXPECT_EQ(s->ChildForm()->TxtSikyu[1]->text(), QStringLiteral("250,000"));
    // 10 hours 30 minutes at 250,000 × 12 ÷ 2080 × 1.25 rounded up = 1,803.
    type(s->ChildForm()->TxtKintai[4], QStringLiteral("10.3"));
    EXPECT_EQ(s->ChildForm()->TxtSikyu[3]->text(), QStringLiteral("18,932"));
    EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("278,932"));
    EXPECT_FALSE(s->ChildForm()->TxtKojo[3]->text().isEmpty());
    const QString tax = s->ChildForm()->TxtKojo[3]->text();

    QTest::keyClick(s->ChildForm()->TxtKintai[4], Qt::Key_F10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menuShown());
    EXPECT_DOUBLE_EQ(monthly(7, 5, QStringLiteral("勤怠4")).toDouble(), 10.3);
    EXPECT_EQ(monthly(7, 5, QStringLiteral("支給合計")).toInt(), 278932);
    EXPECT_EQ(monthly(7, 5, QStringLiteral("所得税")).toString(), QString(tax).remove(u','));
    EXPECT_TRUE(monthly(7, 5, QStringLiteral("給与計算")).isNull());  // the 2007 form keeps no staff codes
    EXPECT_TRUE(monthly(7, 5, QStringLiteral("控除21")).isNull());
}

TEST_F(VersionScreen, The2006MonthOpensTheFormBefore2007) {
    tax::RecordUnprefixedPeriod(kyuyo(), {0, 2006});  // rows entered for the form's own years
    FrmKyu0_Parent* s = openFromMenu(2006, 12, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0"));
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(s->PictureParent, nullptr);
    EXPECT_EQ(s->ChildForm()->TxtSikyu.count(), 20);
    EXPECT_EQ(s->ChildForm()->TxtKojo.count(), 20);
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("平成18年12月分給与"));

    type(s->TxtId, QStringLiteral("7"));
    type(s->ChildForm()->TxtKintai[4], QStringLiteral("10.3"));
    EXPECT_EQ(s->ChildForm()->TxtSikyu[3]->text(), QStringLiteral("18,932"));
    EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("278,932"));
    QTest::keyClick(s->ChildForm()->TxtKintai[4], Qt::Key_F10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(monthly(7, 12, QStringLiteral("支給3")).toInt(), 18932);
    EXPECT_EQ(monthly(7, 12, QStringLiteral("支給合計")).toInt(), 278932);
    EXPECT_TRUE(monthly(7, 12, QStringLiteral("給与計算")).isNull());
}

// A month of one period over unprefixed rows of the other: before 2007 the delivered rows (made
// for 2007-2012), in 2007-2012 rows entered for before 2007. The screen says so when it opens and
// when it computes, naming the tax-table editor; its save says no tax was computed for the
// employee and stores nothing, so that no 0 that is no tax reaches a payslip; in 手打２ the clerk
// types the tax and the row is stored with it.
TEST_F(VersionScreen, AMonthIsNotTaxedByTheUnprefixedRowsOfAnotherPeriod) {
    const struct {
        int year;
        std::optional<tax::TablePeriod> recorded;
        const char* period;
        const char* form;
    } cases[] = {
        {2005, std::nullopt, "2007年～2012年分", "FrmKyu0"},
        {2010, tax::TablePeriod{0, 2006}, "2006年以前分", "FrmKyu0_H19"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        if (c.recorded)
            tax::RecordUnprefixedPeriod(kyuyo(), *c.recorded);
        const QString notice = tax::UnprefixedPeriodMessage(c.recorded.value_or(tax::kDeliveredPeriod), c.year);
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.period)));
        EXPECT_TRUE(notice.contains(QStringLiteral("「税表の登録」")));
        messages.clear();
        FrmKyu0_Parent* s = openFromMenu(c.year, 4, 20);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->objectName(), QString::fromLatin1(c.form));
        QTest::qWait(20);
        EXPECT_EQ(messages, QStringList{notice});  // on opening
        const QString shot = QStringLiteral("unprefixed-%1").arg(c.year);
        pelkan::test::saveMessageShot(notice, shot + QStringLiteral("-opening"));
        ASSERT_NO_FATAL_FAILURE(expectTaxRefused(s, QStringLiteral("7"), notice));
        pelkan::test::saveShot(frame, shot + QStringLiteral("-screen"));
        pelkan::test::saveMessageShot(messages.first(), shot + QStringLiteral("-save"));
        EXPECT_EQ(monthlyRows(7), 0);
        EXPECT_EQ(s->DispId->text(), QStringLiteral("7"));
        // 手打２ chosen and the tax typed: stored as typed.
        ASSERT_NO_FATAL_FAILURE(storeTypedTax(s));
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        if (kyuyo().hasTable(tax::kPeriodTable))
            kyuyo().dropTable(tax::kPeriodTable);
    }
}

// Whatever keeps the tax from being computed (the year's set not installed, no row for the
// amount, a table that cannot be read), the save refuses the row naming the employee and why, as
// it does for rows of another period, and the batch stops at him: nothing of his month is stored
// for the lists, payslips, ledgers and bank file to take. 手打２ with the tax typed stores it.
TEST_F(VersionScreen, NoMonthIsStoredOverATaxThatCouldNotBeComputed) {
    const QString folder = QStringLiteral(PELKAN_SOURCE_DIR "/data/tax");
    auto dropSets = [this] {
        for (int year : {2017, 2020})
            for (const tax::TableSpec& t : tax::withholdingSet(year))
                if (kyuyo().hasTable(t.name)) kyuyo().dropTable(t.name);
    };
    const struct {
        const char* what;
        int year;
        std::function<void()> spoil;
    } cases[] = {
        // 2019 is taxed by the 2017 set, which nobody installed here.
        {"the year's set missing", 2019, [] {}},
        {"no row for the amount", 2020,
         [&] {
             ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, folder).complete());
             kyuyo().execute(QStringLiteral("UPDATE [2020給与甲欄税率表] SET [課税所得金額] = 1"));
         }},
        {"a table that cannot be read", 2020,
         [&] {
             ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, folder).complete());
             kyuyo().deleteField(QStringLiteral("2020給与所得控除後の額"), QStringLiteral("掛率"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dropSets();
        c.spoil();
        const WithholdingTables t = LoadWithholdingTables(kyuyo(), ProfileH27().taxPrefix(c.year), ProfileH27());
        const QString why = !t.kojogo.ok()   ? t.kojogo.error
                            : !t.kouran.ok() ? t.kouran.error
                                             : QStringLiteral("税表「%1」に該当する行がありません。").arg(t.kouran.name);
        FrmKyu0_Parent* s = openFromMenu(c.year, 4, 24);
        ASSERT_NE(s, nullptr);
        QTest::qWait(20);
        ASSERT_NO_FATAL_FAILURE(expectTaxRefused(s, QStringLiteral("7"), why));
        EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt(), 0);

        // The batch: the first employee's save, on the way to the second, is refused and the
        // run stops.
        s->KeyFunc_Click(6);  // キャンセル
        messages.clear();
        s->KeyFunc_Click(5);  // 一括登録
        FrmKyuyoAuto* d = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = dynamic_cast<FrmKyuyoAuto*>(sub->widget())) d = w;
        ASSERT_NE(d, nullptr);
        type(d->TxtNisu, QStringLiteral("20"));
        type(d->TxtJikan, QStringLiteral("160"));
        QTest::mouseClick(d->CmdRun, Qt::LeftButton);
        for (int i = 0; i < 1000 && d->Jikkochu; ++i) QTest::qWait(5);
        ASSERT_FALSE(d->Jikkochu);
        EXPECT_TRUE(messages.contains(NoTaxSaveRefusal(QStringLiteral("山田　太郎"), why)) ||
                    messages.contains(NoTaxSaveRefusal(QStringLiteral("鈴木　太郎"), why)))
            << messages.join(u'|').toStdString();
        EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt(), 0);
        // It says how far it got, never that it has ended.
        EXPECT_EQ(d->LblHelp->text(), KyuyoAutoStoppedText(s->NameList->count(), 0));
        d->CmdCan_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // 手打２ chosen and the tax typed: stored as typed.
        type(s->TxtId, QStringLiteral("7"));
        ASSERT_NO_FATAL_FAILURE(storeTypedTax(s));
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The 2013 screen's secondary column steps over the unprefixed 甲 rates: entered for before
// 2007, they are not those of 2007-2014, and an employee of the 乙 column gets no tax computed;
// the screen says why, naming the table and the editor, and its save stores nothing.
TEST_F(VersionScreen, The2013SecondaryColumnIsNotTaxedByUnprefixedRatesOfBefore2007) {
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2013, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [税金欄] = 2 WHERE [職員ID] = 8"));
    tax::RecordUnprefixedPeriod(kyuyo(), {0, 2006});
    const QString notice = tax::StepRatesMessage({0, 2006}, 2013);
    FrmKyu0_Parent* s = openFromMenu(2013, 4, 24);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0_H25"));
    QTest::qWait(20);
    ASSERT_NO_FATAL_FAILURE(expectTaxRefused(s, QStringLiteral("8"), notice));
    pelkan::test::saveMessageShot(messages.first(), QStringLiteral("step-rates-2013-save"));
    EXPECT_EQ(monthlyRows(8), 0);
}

// A month whose law differs from the 2020 tables (from January 2026 the 令和8年分 tables): the
// screen says so when it opens, naming what differs, and computes on.
TEST_F(VersionScreen, A2026MonthSaysItsLawDiffersAndGoesOn) {
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    FrmKyu0_Parent* s = openFromMenu(2026, 1, 24);
    ASSERT_NE(s, nullptr);
    QTest::qWait(20);
    const QString notice = tax::LaterLawNotice(tax::LawTask::Monthly, 2026, 1);
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_EQ(messages, QStringList{notice});
    pelkan::test::saveMessageShot(notice, QStringLiteral("later-law-2026-opening"));
    messages.clear();
    type(s->TxtId, QStringLiteral("7"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_FALSE(s->ChildForm()->TxtKojo[3]->text().isEmpty());  // the tax, by the 2020 tables
}

// The batch of such a month says the same before it runs, ahead of its question, and runs on by
// the 2020 tables; a month whose law the program follows goes straight to the question.
TEST_F(VersionScreen, TheBatchOfAMonthWhoseLawDiffersSaysSoBeforeItRuns) {
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    const struct {
        int year, month;
    } cases[] = {{2026, 1}, {2024, 6}, {2025, 3}};
    for (const auto& c : cases) {
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        FrmKyu0_Parent* s = openFromMenu(c.year, c.month, 24);
        ASSERT_NE(s, nullptr) << c.year;
        QTest::qWait(20);
        messages.clear();
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.year;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);  // 一括登録
        FrmKyuyoAuto* d = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = dynamic_cast<FrmKyuyoAuto*>(sub->widget()))
                d = w;
        ASSERT_NE(d, nullptr) << c.year;
        type(d->TxtNisu, QStringLiteral("20"));
        type(d->TxtJikan, QStringLiteral("160"));
        QTest::mouseClick(d->CmdRun, Qt::LeftButton);
        const QString notice = tax::LaterLawNotice(tax::LawTask::Monthly, c.year, c.month);
        const QStringList said = notice.isEmpty() ? QStringList{kAskRerun} : QStringList{notice, kAskRerun};
        EXPECT_EQ(messages.mid(0, said.size()), said) << c.year << "/" << c.month;
        for (int i = 0; i < 1000 && d->LblHelp->text() != kHelpDone; ++i)
            QTest::qWait(5);
        ASSERT_EQ(d->LblHelp->text(), kHelpDone) << c.year;
        EXPECT_DOUBLE_EQ(monthly(7, c.month, QStringLiteral("勤怠1")).toDouble(), 20.0) << c.year;
        EXPECT_GT(monthly(7, c.month, QStringLiteral("所得税")).toInt(), 0) << c.year;  // taxed by the 2020 tables
        d->CmdCan_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s->KeyFunc_Click(9);  // 閉じる
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// 乙欄 employees of one pay with 0, 1 and 2 dependants declared, in a month of each period of
// the monthly table: the program withholds the same 乙 tax from all three, so opening the month
// says the reduction it does not subtract, with that year's amount, naming only those who
// declared dependants (a 甲欄 colleague with dependants is not named); alone or beside another
// later-law difference. The clerk types the reduced tax in 手打２ and it is stored so.
TEST_F(VersionScreen, TheOtsuranReductionIsSaidInEveryYearWithItsAmount) {
    for (int year : {2016, 2017, 2020})
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    staff(9, QStringLiteral("佐藤"), 0, 0, 2, 1);  // 甲欄, a spouse and a dependant
    fullMaster(9, 150000);
    staff(10, QStringLiteral("田中"), 0, 0, 0, 1);
    fullMaster(10, 150000);
    kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [単価金額1] = 150000 WHERE [職員ID] IN (7, 8)"));
    syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [税金欄] = 2 WHERE [職員ID] IN (7, 8, 10)"));
    syokuin().execute(QStringLiteral("UPDATE [家族区分] SET [配偶者] = 2, [その他扶養者] = 1 WHERE [職員ID] = 8"));
    const struct {
        int year, month, P;
        const char* amount;  // what the notice says a dependant takes off
        int yen;             // 0: the program holds no amount of that year
        bool otherLaw = false;  // the month's law differs otherwise too
    } cases[] = {
        {2006, 12, 20, "扶養親族等1人につき2006年分の税額表に定める額", 0},
        {2012, 5, 20, "扶養親族等1人につき1,580円（2012年分の税額表の額）", 1580},
        {2016, 7, 24, "扶養親族等1人につき1,610円（2016年分の税額表の額）", 1610},
        {2019, 12, 24, "扶養親族等1人につき1,610円（2019年分の税額表の額）", 1610},
        {2020, 1, 24, "扶養親族等1人につき1,610円（2020年分の税額表の額）", 1610},
        {2024, 6, 24, "扶養親族等1人につき1,610円（2024年分の税額表の額）", 1610, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        tax::RecordUnprefixedPeriod(kyuyo(), c.year < 2007 ? tax::TablePeriod{0, 2006} : tax::kDeliveredPeriod);
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        messages.clear();
        FrmKyu0_Parent* s = openFromMenu(c.year, c.month, c.P);
        ASSERT_NE(s, nullptr);
        QTest::qWait(20);
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        const QString told = messages.first();
        SCOPED_TRACE(told.toStdString());
        EXPECT_TRUE(told.contains(QStringLiteral("%1年%2月の給与で、次の乙欄の人は扶養親族等を申告しています。").arg(c.year).arg(c.month)));
        EXPECT_TRUE(told.contains(QStringLiteral("・鈴木　太郎（扶養親族等 2人）")));
        EXPECT_TRUE(told.contains(QStringLiteral("・田中　太郎（扶養親族等 1人）")));
        EXPECT_FALSE(told.contains(QStringLiteral("山田")));
        EXPECT_FALSE(told.contains(QStringLiteral("佐藤")));
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.amount)));
        EXPECT_TRUE(told.contains(QStringLiteral("手打で入力してください")));
        const QString other = tax::LaterLawNotice(tax::LawTask::Monthly, c.year, c.month);
        EXPECT_EQ(!other.isEmpty(), c.otherLaw);
        EXPECT_TRUE(told.contains(other));

        QLineEdit* taxBox = s->ChildForm()->TxtKojo[3];
        QStringList taxes;  // with 0, 1 and 2 dependants
        for (const char* id : {"7", "10", "8"}) {
            type(s->TxtId, QString::fromLatin1(id));
            ASSERT_EQ(s->DispId->text(), QString::fromLatin1(id));
            taxes << taxBox->text();
        }
        EXPECT_GT(parseAmount(taxes[0]).value_or(Currency()), Currency());
        EXPECT_EQ(taxes, QStringList(3, taxes[0]));
        // 鈴木 (8) shown: his tax less two dependants' amount, typed in 手打２, is what is stored.
        const qint64 reduced = parseAmount(taxes[2]).value_or(Currency()).toYen(Rounding::TowardZero) - 2 * c.yen;
        s->CmbMode->setFocus();
        QTest::keyClick(s->CmbMode, Qt::Key_Down);
        QTest::keyClick(s->CmbMode, Qt::Key_Down);
        ASSERT_EQ(s->CmbMode->currentIndex(), 2);
        type(taxBox, formatYen(reduced));
        messages.clear();
        QTest::keyClick(s->ChildForm()->TxtKintai[4], Qt::Key_F10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownScreen(), nullptr) << messages.join(u'|').toStdString();
        EXPECT_EQ(monthly(8, c.month, QStringLiteral("所得税")).toLongLong(), reduced);
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Nobody of the 乙欄 with dependants: the month opens without a word.
    syokuin().execute(QStringLiteral("UPDATE [家族区分] SET [配偶者] = 0, [その他扶養者] = 0 WHERE [職員ID] IN (8, 10)"));
    messages.clear();
    ASSERT_NE(openFromMenu(2021, 5, 24), nullptr);
    QTest::qWait(20);
    EXPECT_EQ(messages, QStringList());
}

TEST_F(VersionScreen, The2013FormKeepsTheMenuAndTakesJunesResidentTax) {
    // The year's set, without which no row is saved.
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2013, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    FrmKyu0_Parent* s = openFromMenu(2013, 6, 24);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0_H25"));
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(s->ChildForm()->TxtSikyu.count(), 24);
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("平成25年6月分給与"));
    type(s->TxtId, QStringLiteral("7"));
    EXPECT_EQ(s->ChildForm()->TxtKojo[4]->text(), QStringLiteral("15,000"));  // 6月住民税
    s->KeyFunc_Click(9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("控除4")).toInt(), 15000);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("給与計算")).toInt(), 0);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("雇用保険")).toInt(), 1);
}

TEST_F(VersionScreen, The2007BatchKeyTakesTheEmployeeOffTheScreen) {
    FrmKyu0_Parent* s = batchKeyAfterTyping(2012, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->DispId->text().isEmpty());
    EXPECT_TRUE(s->TxtName->text().isEmpty());
    EXPECT_TRUE(s->ChildForm()->TxtKintai[4]->text().isEmpty());  // nothing left that no save writes
    EXPECT_DOUBLE_EQ(monthly(7, 12, QStringLiteral("勤怠4")).toDouble(), 2.0);
}

// The form before 2007 saves at 一括登録 and leaves no employee on the screen that no save
// would write.
TEST_F(VersionScreen, TheBatchKeyBefore2007TakesTheEmployeeOffTheScreen) {
    tax::RecordUnprefixedPeriod(kyuyo(), {0, 2006});
    FrmKyu0_Parent* s = batchKeyAfterTyping(2006, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0"));
    EXPECT_TRUE(s->DispId->text().isEmpty());
    EXPECT_TRUE(s->ChildForm()->TxtKintai[4]->text().isEmpty());
    EXPECT_DOUBLE_EQ(monthly(7, 12, QStringLiteral("勤怠4")).toDouble(), 2.0);
}

// From 2007 to 2012 a layout number from 200 with 24 payslip items opens the 24-item form, which
// closes the menu, prices 超過残業 hours and stores the columns 21 to 24.
TEST_F(VersionScreen, The24ItemFormOpensFor2008WithLayout250) {
    kintaiItem(5, QStringLiteral("超過残業"), 3, 11);
    line(4, QStringLiteral("超過手当"), 0, 5, 2, 0);
    kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [残業超過掛率] = 1500"));
    FrmKyu0_Parent* s = openFromMenu(2008, 4, 24, 250, 24);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0_24_ITEM"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("給与変動項目入力"));
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(s->PictureParent, nullptr);
    EXPECT_EQ(s->ChildForm()->parentWidget(), s);
    EXPECT_EQ(s->ChildForm()->TxtSikyu.count(), 24);
    EXPECT_EQ(s->ChildForm()->TxtKojo.count(), 24);
    EXPECT_EQ(s->ChildForm()->LblSikyu[24]->text(), QStringLiteral("支給合計"));
    EXPECT_EQ(s->ChildForm()->LblKojo[3]->text(), QStringLiteral("所得税"));
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("平成20年4月分給与"));

    type(s->TxtId, QStringLiteral("7"));
    type(s->ChildForm()->TxtKintai[4], QStringLiteral("10.3"));
    EXPECT_EQ(s->ChildForm()->TxtSikyu[3]->text(), QStringLiteral("18,932"));
    // 250,000 × 12 ÷ 2080 × 1.5 rounded up = 2,164; 10 hours 30 minutes to the nearest yen.
    type(s->ChildForm()->TxtKintai[5], QStringLiteral("10.3"));
    EXPECT_EQ(s->ChildForm()->TxtSikyu[4]->text(), QStringLiteral("22,722"));
    const QString tax = s->ChildForm()->TxtKojo[3]->text();
    EXPECT_FALSE(tax.isEmpty());

    QTest::keyClick(s->ChildForm()->TxtKintai[5], Qt::Key_F10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給4")).toInt(), 22722);
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給24")).toInt(), 301654);
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給24")), monthly(7, 4, QStringLiteral("支給合計")));
    EXPECT_EQ(monthly(7, 4, QStringLiteral("控除24")), monthly(7, 4, QStringLiteral("控除合計")));
    EXPECT_EQ(monthly(7, 4, QStringLiteral("所得税")).toString(), QString(tax).remove(u','));
    EXPECT_TRUE(monthly(7, 4, QStringLiteral("給与計算")).isNull());  // no staff codes before 2015
}

TEST_F(VersionScreen, ThirtyItemsIn2008GiveTheMenusMessage) {
    EXPECT_EQ(openFromMenu(2008, 4, 24, 250, 30), nullptr);
    EXPECT_TRUE(messages.contains(app::kMsg24Items));
    EXPECT_TRUE(menuShown());
}

TEST_F(VersionScreen, The24ItemBatchKeyKeepsTheEmployee) {
    FrmKyu0_Parent* s = batchKeyAfterTyping(2012, 24, 200, 24);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0_24_ITEM"));
    EXPECT_EQ(s->DispId->text().toInt(), 7);
    EXPECT_DOUBLE_EQ(monthly(7, 12, QStringLiteral("勤怠4")).toDouble(), 2.0);
}

// No menu opens the standalone 2015 form: opened by its name it takes June's resident tax, the
// 2015 tables whatever the year, and stores the staff codes, 本俸 and the pay-scale position.
TEST_F(VersionScreen, The2015FormOpenedByName) {
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2015, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [俸給表コード] = 3, [俸給表_級] = 2, [俸給表_号] = 15 "
                                   "WHERE [職員ID] = 7"));
    monthAndLayout(2015, 6, 24);
    ASSERT_NE(OpenForm(QStringLiteral("FrmKyu0_H27")), nullptr);
    FrmKyu0_Parent* s = shownScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0_H27"));
    EXPECT_EQ(s->PictureParent, nullptr);
    EXPECT_EQ(s->ChildForm()->TxtSikyu.count(), 24);
    EXPECT_EQ(s->ChildForm()->TxtKojo.count(), 24);
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("平成27年6月分給与"));

    type(s->TxtId, QStringLiteral("7"));
    EXPECT_EQ(s->ChildForm()->TxtKojo[4]->text(), QStringLiteral("15,000"));  // 6月住民税
    // 課税対象額 260,000 − 12,000 − 780 = 247,220; D 89,166, one person 31,667: 126,387 at 5.105%.
    EXPECT_EQ(s->TxtKekka[2]->text(), QStringLiteral("247,220"));
    EXPECT_EQ(s->ChildForm()->TxtKojo[3]->text(), QStringLiteral("6,450"));
    s->KeyFunc_Click(9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(monthly(7, 6, QStringLiteral("控除4")).toInt(), 15000);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("所得税")).toInt(), 6450);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("本俸")).toInt(), 250000);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("俸給表コード")).toInt(), 3);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("俸給表_級")).toInt(), 2);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("俸給表_号")).toInt(), 15);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("給与計算")).toInt(), 0);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("医療保険")).toInt(), 1);
    EXPECT_EQ(monthly(7, 6, QStringLiteral("雇用保険")).toInt(), 1);
}

namespace {

class VersionSaves : public VersionDb {
protected:
    void SetUp() override {
        VersionDb::SetUp();
        employees();
    }
    std::unique_ptr<KyuyoScreen> open(const MonthlyProfile& p, int year, int month, int meisaiSu = 24) {
        resetLayout();
        layoutOf(p.payBoxes(meisaiSu));
        ScreenHooks h;
        h.showMsg = [this](const QString& t) { messages << t; };
        h.askYesNo = [](const QString&) { return true; };
        MonthlyContext ctx = ContextFrom(sharedSettings(), year, month);
        ctx.meisaiSu = meisaiSu;
        auto s = std::make_unique<KyuyoScreen>(kyuyo(), syokuin(), p, ctx, PayDays{year, month, 25, 0},
                                               QString::fromStdString(pelkan::test::profileName(p)), h);
        s->Open();
        return s;
    }
    bool show(KyuyoScreen& s, qint32 id) {
        s.txtId = QString::number(id);
        return s.ShowStaff();
    }
    QStringList messages;
};

}  // namespace

TEST_F(VersionSaves, RoundTripsByProfile) {
    const struct {
        const MonthlyProfile* p;
        int year, month, nenmatu;
        const char16_t* bikou;
        QVariant bikouStored;
        qint64 juminZei;   // 控除4 stored
        qint64 syotokuZei; // tax box 12,340-like less the refund of −3,000 unless December settles
        bool nenchoMarked;
    } cases[] = {
        {&ProfileH19(), 2010, 6, 0, u"   ", u"   "_qs, 8000, -3000, true},
        {&ProfileH25(), 2013, 6, 0, u"   ", QVariant(), 15000, -3000, true},
        {&ProfileH27(), 2021, 6, 0, u"   ", QVariant(), 15000, -3000, true},
        {&ProfileH19(), 2010, 12, 0, u"", QVariant(), 8000, 0, true},
        {&ProfileH19(), 2010, 12, 1, u"済", u"済"_qs, 8000, -3000, false},
        {&ProfileH25(), 2013, 12, 1, u"済", u"済"_qs, 8000, -3000, true},
        {&Profile24Item(), 2010, 6, 0, u"   ", u"   "_qs, 8000, -3000, true},
        {&Profile24Item(), 2010, 12, 0, u"", QVariant(), 8000, 0, true},
        {&Profile24Item(), 2010, 12, 1, u"済", u"済"_qs, 8000, -3000, false},
        {&ProfileKyu0H27(), 2015, 6, 0, u"   ", QVariant(), 15000, -3000, true},
        {&ProfileKyu0H27(), 2015, 12, 0, u"", QVariant(), 8000, 0, true},
        {&ProfileKyu0H27(), 2015, 12, 1, u"済", u"済"_qs, 8000, -3000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pelkan::test::profileName(c.p) + " " + std::to_string(c.month));
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        kyuyo().execute(QStringLiteral("DELETE FROM [年調]"));
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [年末調整区分] = ?"), {c.nenmatu});
        LoadJigyosyoData();
        kyuyo().execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [年調]) VALUES (7, '調整済')"));
        auto s = open(*c.p, c.year, c.month);
        ASSERT_TRUE(show(*s, 7));
        MonthlyState& st = s->model().state();
        st.bikou = QString::fromUtf16(c.bikou);
        st.kojo[5] = yen(-3000);  // the refund line
        st.mode = InputMode::Manual2;
        st.kojo[3] = yen(0);      // no tax of its own: the stored tax is the refund or 0
        s->model().KojoEdited();
        ASSERT_TRUE(s->SaveKyuyo());
        EXPECT_EQ(monthly(7, c.month, QStringLiteral("備考")), c.bikouStored);
        EXPECT_EQ(monthly(7, c.month, QStringLiteral("控除4")).toLongLong(), c.juminZei);
        EXPECT_EQ(monthly(7, c.month, QStringLiteral("所得税")).toLongLong(), c.syotokuZei);
        EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT [年調] FROM [年調] WHERE [職員ID] = 7")).toString(),
                  c.nenchoMarked ? QStringLiteral("未調整") : QStringLiteral("調整済"));
        // The 24-line forms store the pay total and the deduction total of lines 24 and 48.
        const bool lines24 = c.p->payBoxes(24) == 24;
        EXPECT_EQ(monthly(7, c.month, QStringLiteral("支給24")).isNull(), !lines24);
        if (lines24) {
            EXPECT_EQ(monthly(7, c.month, QStringLiteral("支給24")), monthly(7, c.month, QStringLiteral("支給合計")));
            EXPECT_EQ(monthly(7, c.month, QStringLiteral("控除24")), monthly(7, c.month, QStringLiteral("控除合計")));
        }
        // The forms before 2007 and of 24 items before 2013 store no 本俸.
        const bool noHonpo = c.p == &ProfileKyu0() || c.p == &Profile24Item();
        EXPECT_EQ(monthly(7, c.month, QStringLiteral("本俸")).isNull(), noHonpo);
        // Shown again the row is as stored, and nothing is written by looking at it.
        ASSERT_TRUE(show(*s, 8));
        ASSERT_TRUE(show(*s, 7));
        EXPECT_FALSE(s->hasUnsavedChanges());
    }
}

TEST_F(VersionSaves, OpeningRefusals) {
    const struct {
        const MonthlyProfile* p;
        int meisaiSu;
        bool refused;
    } cases[] = {
        {&ProfileH25(), 30, true}, {&ProfileH25(), 24, false}, {&ProfileH19(), 20, false}, {&ProfileH27(), 30, false},
        {&Profile24Item(), 24, false}, {&ProfileKyu0H27(), 24, false},
    };
    for (const auto& c : cases) {
        auto s = open(*c.p, 2013, 4, c.meisaiSu);
        EXPECT_EQ(s->SetupRefusal(), c.refused ? kMsg30ItemsRefused : QString()) << pelkan::test::profileName(c.p);
    }
    // The opening check reads every pay caption of the screen: a layout whose only pay line is
    // 22 opens the 2013 form, and the 2015 one refuses it.
    for (const MonthlyProfile* p : {&ProfileH25(), &ProfileH27()}) {
        resetLayout();
        kintaiItem(1, QStringLiteral("出勤日数"), 1, 7);
        line(22, QStringLiteral("手当"), 0, 0, 2, 0);
        MonthlyContext ctx = ContextFrom(sharedSettings(), 2013, 4);
        ctx.meisaiSu = 24;
        KyuyoScreen s(kyuyo(), syokuin(), *p, ctx, PayDays{2013, 4, 25, 0}, QStringLiteral("x"), {});
        s.Open();
        EXPECT_EQ(s.SetupRefusal(), p == &ProfileH25() ? QString() : kMsgSetMeisai) << pelkan::test::profileName(p);
    }
}

// Nine digits typed into a pay box are shown with their commas, stored, and shown so again when
// the employee is reopened; leaving the box once more stores the same amount, not a cut one.
TEST_F(VersionScreen, ANineDigitPayTypedSavedAndReopenedIsShownAndStoredWhole) {
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    line(5, QStringLiteral("通勤"), 0, 0, 1, 2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        FrmKyu0_Parent* s = openFromMenu(2021, 4, 24);
        ASSERT_NE(s, nullptr);
        type(s->TxtId, QStringLiteral("7"));
        QLineEdit* box = s->ChildForm()->TxtSikyu[5];
        box->setFocus();
        if (round == 0) {
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("123456789"));
        } else {
            EXPECT_EQ(box->text(), QStringLiteral("123,456,789"));
        }
        s->ChildForm()->TxtKintai[1]->setFocus();
        EXPECT_EQ(box->text(), QStringLiteral("123,456,789"));
        EXPECT_TRUE(ui::TextFitsBox(box)) << "the box shows only part of its amount";
        s->KeyFunc_Click(9);  // 閉じる saves
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("支給5")).toLongLong(), 123456789);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    }
}

// The entry check over every year version of the monthly input, each opened from the menu: the
// input lines of the layout (typed in 自動計算) and the remark box. An amount is kept and shown
// with its commas whole, or refused where it is typed when a pay row cannot hold it; a text that
// is no number becomes 0 as the grid's rules say; the remark takes 100 Shift-JIS bytes on the
// pre-2007 and 24-item forms and 100 characters on the others.
TEST_F(VersionScreen, EveryEntryBoxOfEveryVersionKeepsWhatIsTypedOrRefusesIt) {
    namespace entry = pelkan::test::entry;
    entry::RealMessageBoxes real(messages);  // shown and answered by a key, as the user meets them
    struct Setting {
        int year, month, siyou, meisai;
    };
    // The processing month and settings each version serves.
    const auto settingOf = [](const YearVersion& v) -> Setting {
        const int from = v.fromNengetu == 0 ? 200604 : v.fromNengetu + 3;
        const int siyou = v.condition == VersionCondition::SiyouBango200With24Items ? 250 : 0;
        const int meisai = v.condition == VersionCondition::SiyouBango200With24Items || from >= 201301 ? 24 : 20;
        return {from / 100, from % 100, siyou, meisai};
    };
    for (int year : {2013, 2015})
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    QStringList versions;
    for (const YearVersion& v : yearVersions()) {
        if (v.family != QStringLiteral("FrmKyu0"))
            continue;
        const Setting st = settingOf(v);
        // The walk is about entry: each month gets unprefixed rows entered for its own period.
        tax::RecordUnprefixedPeriod(kyuyo(), st.year < 2007 ? tax::TablePeriod{0, 2006} : tax::kDeliveredPeriod);
        SCOPED_TRACE(v.formName.toStdString());
        const int P = st.meisai;
        line(5, QStringLiteral("通勤"), 0, 0, 1, 2);
        line(P + 6, QStringLiteral("互助会"), 0, 0, 3, 0);
        FrmKyu0_Parent* s = openFromMenu(st.year, st.month, P, st.siyou, st.meisai);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->objectName(), v.formName);
        versions << v.formName;
        type(s->TxtId, QStringLiteral("7"));
        ASSERT_EQ(s->DispId->text(), QStringLiteral("7"));
        MeisaiGrid* g = s->ChildForm();
        const auto stored = [this, st](const QString& column) {
            return [this, st, column]() -> std::optional<QVariant> {
                if (monthlyRows(7) == 0)
                    return std::nullopt;
                return monthly(7, st.month, column);
            };
        };
        const auto leave = [g] { entry::clickInto(g->TxtKintai[1], false); };  // as the user does
        const auto save = [s] { s->KeyFunc_Click(0); };  // 先頭移動: saves, shows the first employee again
        std::vector<entry::Box> boxes;
        const MonthlyLayout& l = s->screen().layout();
        for (int i = 1; i <= g->lineCount(); ++i) {
            const LayoutLine* lines[2] = {&l.payLine(i), &l.kojoLine(i)};
            for (int k = 0; k < 2; ++k) {
                if (!lines[k]->inUse() || lines[k]->keisan != 0 || lines[k]->kintai != 0)
                    continue;  // computed lines do not take the focus in 自動計算
                entry::Box b;
                b.screen = v.formName;
                b.caption = lines[k]->caption;
                b.box = k == 0 ? g->TxtSikyu[i] : g->TxtKojo[i];
                b.typedLimit = 10;
                b.notNumber = entry::NotNumber::Zero;
                b.selectsOnEntry = true;
                b.clickedAgain = true;
                b.leave = leave;
                b.save = save;
                b.stored = stored((k == 0 ? QStringLiteral("支給%1") : QStringLiteral("控除%1")).arg(i));
                boxes.push_back(b);
            }
        }
        entry::Box bikou;
        bikou.screen = v.formName;
        bikou.caption = QStringLiteral("備考");
        bikou.box = s->txtBikou;
        bikou.kind = entry::Box::Kind::Text;
        bikou.bytes = 100;
        const QStringList byBytes = {QStringLiteral("FrmKyu0"), QStringLiteral("FrmKyu0_24_ITEM"), QStringLiteral("FrmKyu0_H27")};
        bikou.unit = byBytes.contains(v.formName) ? ui::LengthUnit::Cp932Bytes : ui::LengthUnit::Characters;
        bikou.leave = leave;
        bikou.save = save;
        bikou.stored = stored(QStringLiteral("備考"));
        boxes.push_back(bikou);
        EXPECT_GE(boxes.size(), 3u);
        QList<QPair<QWidget*, QString>> apart = {{s->TxtId, QStringLiteral("the number search box")},
                                                 {s->TxtFurigana, QStringLiteral("the kana search box")}};
        // The attendance boxes keep a refused value until they are left, when it becomes 0: their
        // own test types them as a clerk does (ClickedBoxesTakeWhatIsTyped...).
        for (int k = 1; k <= kKintaiRows; ++k)
            apart.push_back({g->TxtKintai[k], l.kintai[k].inUse() ? QStringLiteral("attendance: walked by its own test")
                                                                   : QStringLiteral("no attendance item")});
        for (int i = 1; i <= g->lineCount(); ++i) {
            const LayoutLine* lines[2] = {&l.payLine(i), &l.kojoLine(i)};
            for (int k = 0; k < 2; ++k) {
                QLineEdit* e = k == 0 ? g->TxtSikyu[i] : g->TxtKojo[i];
                if (lines[k]->inUse() && lines[k]->keisan == 0 && lines[k]->kintai == 0)
                    continue;
                apart.push_back({e, lines[k]->inUse() ? QStringLiteral("computed: the focus passes on") : QStringLiteral("no line")});
            }
        }
        entry::expectEveryScreenBoxWalked(s, boxes, apart);
        for (const entry::Box& b : boxes)
            entry::check(b, messages);
        s->KeyFunc_Click(9);  // 閉じる, back to the menu
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(versions, versionForms(QStringLiteral("FrmKyu0")));
    entry::printWalked("monthly input: box, probes");
}

// Typed as a clerk types, with clicks and the window activated again after each message, on
// every year version: an amount box showing 0 clicked into takes 5000 in its place, the paid
// leave box showing 0.0 takes 1, and an attendance box refused twice (a text that is no number,
// then minutes past the hour) shows the value it held before, which the save stores.
TEST_F(VersionScreen, ClickedBoxesTakeWhatIsTypedAndASecondRefusalKeepsTheValueHeld) {
    namespace entry = pelkan::test::entry;
    for (int year : {2013, 2015, 2020})
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    const struct {
        int year, P, siyouBango, meisaiSu;
        const char* form;
    } cases[] = {
        {2006, 20, 0, 20, "FrmKyu0"},           {2010, 20, 0, 20, "FrmKyu0_H19"},
        {2008, 24, 250, 24, "FrmKyu0_24_ITEM"}, {2013, 24, 0, 24, "FrmKyu0_H25"},
        {2021, 24, 0, 24, "FrmKyu0_Parent_H27"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        resetLayout();
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        // Unprefixed rows entered for the form's own period: this is about entry, not the tax.
        tax::RecordUnprefixedPeriod(kyuyo(), c.year < 2007 ? tax::TablePeriod{0, 2006} : tax::kDeliveredPeriod);
        FrmKyu0_Parent* s = openFromMenu(c.year, 4, c.P, c.siyouBango, c.meisaiSu);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->objectName(), QString::fromLatin1(c.form));
        type(s->TxtId, QStringLiteral("7"));
        MeisaiGrid* g = s->ChildForm();
        messages.clear();
        QLineEdit* kanpu = g->TxtKojo[5];  // 還付, a typed line
        ASSERT_EQ(kanpu->text(), QStringLiteral("0"));
        entry::clickInto(kanpu, true);
        entry::typeKeys(kanpu, QStringLiteral("5000"));
        QTest::keyClick(kanpu, Qt::Key_Return);
        EXPECT_EQ(kanpu->text(), QStringLiteral("5,000"));
        QLineEdit* yukyu = g->TxtKintai[2];
        ASSERT_EQ(yukyu->text(), QStringLiteral("0.0"));
        entry::clickInto(yukyu, true);
        entry::typeKeys(yukyu, QStringLiteral("1"));
        QTest::keyClick(yukyu, Qt::Key_Return);
        EXPECT_EQ(yukyu->text(), QStringLiteral("1.0"));
        QLineEdit* zangyo = g->TxtKintai[4];
        entry::clickInto(zangyo, true);
        entry::typeKeys(zangyo, QStringLiteral("2.0"));
        QTest::keyClick(zangyo, Qt::Key_Return);
        entry::clickInto(zangyo, true);
        entry::typeKeys(zangyo, QStringLiteral("abc"));
        QTest::keyClick(zangyo, Qt::Key_Return);
        EXPECT_EQ(messages, QStringList{kMsgNotNumeric});
        entry::windowActivatedAgain();
        ASSERT_TRUE(zangyo->hasFocus()) << entry::focusName().toStdString();
        EXPECT_EQ(zangyo->selectedText(), QStringLiteral("abc"));
        entry::typeKeys(zangyo, QStringLiteral("3.75"));
        QTest::keyClick(zangyo, Qt::Key_Return);
        entry::windowActivatedAgain();
        EXPECT_EQ(messages, (QStringList{kMsgNotNumeric, kMsgUnder60Minutes}));
        EXPECT_TRUE(zangyo->hasFocus()) << entry::focusName().toStdString();
        EXPECT_EQ(zangyo->text(), QStringLiteral("2.0"));
        EXPECT_EQ(zangyo->selectedText(), QStringLiteral("2.0"));
        QTest::keyClick(zangyo, Qt::Key_Return);
        s->KeyFunc_Click(0);  // 先頭移動 saves
        EXPECT_EQ(monthly(7, 4, QStringLiteral("控除5")).toLongLong(), 5000);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("勤怠2")).toDouble(), 1.0);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("勤怠4")).toDouble(), 2.0);
        EXPECT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
        s->KeyFunc_Click(9);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Amounts that each fit their box but whose total a pay row cannot hold are refused where the
// last of them is typed, naming the box and the total; the row keeps what it held.
TEST_F(VersionScreen, AnAmountWhoseTotalOverflowsIsRefusedWhereItIsTyped) {
    namespace entry = pelkan::test::entry;
    ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    line(5, QStringLiteral("通勤"), 0, 0, 1, 2);
    FrmKyu0_Parent* s = openFromMenu(2021, 4, 24, 0, 24);
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    QLineEdit* tukin = s->ChildForm()->TxtSikyu[5];
    messages.clear();
    entry::clickInto(tukin, true);
    entry::typeKeys(tukin, QStringLiteral("2147483647"));  // fits its column; with 本給 the total does not
    QTest::keyClick(tukin, Qt::Key_Return);
    entry::windowActivatedAgain();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_EQ(messages.first(), TotalRangeMessage(QStringLiteral("通勤"), QStringLiteral("支給合計")));
    EXPECT_TRUE(tukin->hasFocus()) << entry::focusName().toStdString();
    EXPECT_EQ(tukin->text(), QStringLiteral("2147483647"));
    EXPECT_EQ(tukin->selectedText(), tukin->text());
    entry::typeKeys(tukin, QStringLiteral("1000"));
    QTest::keyClick(tukin, Qt::Key_Return);
    EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    s->KeyFunc_Click(9);  // 閉じる saves
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給5")).toLongLong(), 1000);
}

// Only the screen of 2015 on shows the employee's unit-price condition in its header.
TEST_F(VersionScreen, OnlyThe2015ScreenShowsTheUnitPriceCondition) {
    for (int year : {2013, 2020})
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    const struct {
        int year, P, siyouBango, meisaiSu;
        const char* form;
    } cases[] = {
        {2006, 20, 0, 20, "FrmKyu0"},
        {2010, 20, 0, 20, "FrmKyu0_H19"},
        {2008, 24, 250, 24, "FrmKyu0_24_ITEM"},
        {2013, 24, 0, 24, "FrmKyu0_H25"},
        {2021, 24, 0, 24, "FrmKyu0_Parent_H27"},
    };
    for (const auto& c : cases) {
        resetLayout();
        // Rows entered for the form's own period: this is about the header, not the tax.
        tax::RecordUnprefixedPeriod(kyuyo(), c.year < 2007 ? tax::TablePeriod{0, 2006} : tax::kDeliveredPeriod);
        FrmKyu0_Parent* s = openFromMenu(c.year, 4, c.P, c.siyouBango, c.meisaiSu);
        ASSERT_NE(s, nullptr) << c.form;
        ASSERT_EQ(s->objectName(), QString::fromLatin1(c.form));
        type(s->TxtId, QStringLiteral("7"));
        ASSERT_EQ(s->DispId->text(), QStringLiteral("7")) << c.form;
        const bool later = c.year >= 2015;
        EXPECT_EQ(s->LabelKyuyoType != nullptr, later) << c.form;
        QStringList shown;
        for (const QLabel* l : s->findChildren<QLabel*>())
            if (l->isVisible())
                shown << l->text();
        EXPECT_EQ(shown.contains(QStringLiteral("俸給(8H)")), later) << c.form;
        s->KeyFunc_Click(9);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(shownScreen(), nullptr) << c.form;
    }
}

namespace {

// The year versions as the entry tests open them: their month and layout.
struct VersionCase {
    int year, P, siyouBango, meisaiSu;
    const char* form;
};
const VersionCase kVersionCases[] = {
    {2006, 20, 0, 20, "FrmKyu0"},           {2010, 20, 0, 20, "FrmKyu0_H19"},
    {2008, 24, 250, 24, "FrmKyu0_24_ITEM"}, {2013, 24, 0, 24, "FrmKyu0_H25"},
    {2021, 24, 0, 24, "FrmKyu0_Parent_H27"},
};

// The monthly input with the program's own message boxes shown for real and answered by a key,
// the frame activated again after each as a window manager does.
class VersionScreenRealBoxes : public VersionScreen {
protected:
    void SetUp() override {
        VersionScreen::SetUp();
        for (int year : {2013, 2015, 2020})
            ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        boxes = std::make_unique<pelkan::test::entry::RealMessageBoxes>(messages, [](const QString&, const QList<int>& a) {
            return a.contains(ui::vbNo) ? int(ui::vbNo) : int(ui::vbOK);  // No to the paid-leave question
        });
    }
    void TearDown() override {
        boxes.reset();
        VersionScreen::TearDown();
    }
    // The version's screen from the menu with 山田 shown, no row of his stored yet; lines adds
    // lines to the version's layout.
    FrmKyu0_Parent* showing(const VersionCase& c, bool taxedForItsPeriod = true, const std::function<void()>& lines = {}) {
        resetLayout();
        if (lines)
            lines();
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        if (taxedForItsPeriod)
            tax::RecordUnprefixedPeriod(kyuyo(), c.year < 2007 ? tax::TablePeriod{0, 2006} : tax::kDeliveredPeriod);
        FrmKyu0_Parent* s = openFromMenu(c.year, 4, c.P, c.siyouBango, c.meisaiSu);
        if (!s)
            return nullptr;
        pelkan::test::entry::boxesAnswered(frame);
        s->TxtId->setFocus();
        pelkan::test::entry::typeKeys(s->TxtId, QStringLiteral("7"));
        QTest::keyClick(s->TxtId, Qt::Key_Return);
        pelkan::test::entry::boxesAnswered(frame);
        return s->DispId->text() == QStringLiteral("7") ? s : nullptr;
    }
    void closeScreen(FrmKyu0_Parent* s) {
        s->KeyFunc_Click(9);
        pelkan::test::entry::boxesAnswered(frame);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<pelkan::test::entry::RealMessageBoxes> boxes;
};

}  // namespace

// Typed as a clerk types, with real message boxes: the paid-leave question comes up as the paid
// leave box is left, by Tab, Enter, Shift+Tab or a click; once it is answered the box the focus
// reached is entered, its text selected, so the 3 typed next replaces what it showed.
TEST_F(VersionScreenRealBoxes, AMessageWhileTheFocusMovesLeavesTheBoxReachedEnteredSelected) {
    namespace entry = pelkan::test::entry;
    for (const VersionCase& c : kVersionCases)
        for (const entry::Way way : entry::kWays) {
            SCOPED_TRACE(std::string(c.form) + " " + entry::wayName(way).toStdString());
            kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [有給残日数] = 1 WHERE [職員ID] = 7"));
            FrmKyu0_Parent* s = showing(c);
            ASSERT_NE(s, nullptr);
            MeisaiGrid* g = s->ChildForm();
            messages.clear();
            QLineEdit* yukyu = g->TxtKintai[2];
            entry::clickInto(yukyu, true);
            entry::typeKeys(yukyu, QStringLiteral("3"));
            // Shift+Tab goes back to 出勤日数; Tab and Enter pass the row without an item on to
            // 普通残業, where the click goes.
            QLineEdit* reached = way == entry::Way::BackTab ? g->TxtKintai[1] : g->TxtKintai[4];
            entry::leaveBy(way, g->TxtKintai[4]);
            entry::boxesAnswered(frame);
            ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
            EXPECT_TRUE(messages.first().startsWith(QStringLiteral("有給残日数が０になりました．")));
            ASSERT_EQ(QApplication::focusWidget(), reached) << entry::focusName().toStdString();
            EXPECT_EQ(reached->selectedText(), reached->text()) << "the box reached after the message is not entered";
            entry::typeKeys(reached, QStringLiteral("3"));
            QTest::keyClick(reached, Qt::Key_Return);
            entry::boxesAnswered(frame);
            EXPECT_EQ(reached->text(), QStringLiteral("3.0"));
            s->KeyFunc_Click(0);  // 先頭移動 saves
            entry::boxesAnswered(frame);
            EXPECT_EQ(monthly(7, 4, QStringLiteral("勤怠2")).toDouble(), 3.0);
            EXPECT_EQ(monthly(7, 4, way == entry::Way::BackTab ? QStringLiteral("勤怠1") : QStringLiteral("勤怠4")).toDouble(), 3.0);
            // Shown anew by 先頭移動, he is asked once more, and nothing else is said.
            EXPECT_EQ(messages, QStringList(2, messages.first())) << messages.join(u'|').toStdString();
            entry::walked() << QStringLiteral("%1\tpaid-leave question, left by %2\tfocus %3, 3 → %4")
                                   .arg(QString::fromLatin1(c.form), entry::wayName(way), reached->objectName().isEmpty()
                                                                                                ? QStringLiteral("TxtKintai")
                                                                                                : reached->objectName(),
                                        reached->text());
            closeScreen(s);
        }
    entry::printWalked("monthly input: a message while the focus moves");
}

// The form before 2007 in a month its tables do not serve: each box left tells that the tax
// cannot be computed. Left by Tab from 還付, the focus passes the deduction box without an item
// on, as its entry rule says, to the first attendance box, entered with its text selected.
TEST_F(VersionScreenRealBoxes, TheTaxRefusalWhileTheFocusMovesStillPassesABoxWithoutItem) {
    namespace entry = pelkan::test::entry;
    FrmKyu0_Parent* s = showing({2005, 20, 0, 20, "FrmKyu0"}, false);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->objectName(), QStringLiteral("FrmKyu0"));
    MeisaiGrid* g = s->ChildForm();
    ASSERT_TRUE(g->LblKojo[6]->text().isEmpty());
    messages.clear();
    QLineEdit* kanpu = g->TxtKojo[5];
    entry::clickInto(kanpu, true);
    entry::typeKeys(kanpu, QStringLiteral("5000"));
    entry::leaveBy(entry::Way::Tab);
    entry::boxesAnswered(frame);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().contains(QStringLiteral("所得税を計算できません"))) << messages.first().toStdString();
    QLineEdit* reached = g->TxtKintai[1];
    ASSERT_EQ(QApplication::focusWidget(), reached) << entry::focusName().toStdString();
    EXPECT_EQ(reached->selectedText(), reached->text());
    entry::typeKeys(reached, QStringLiteral("2"));
    QTest::keyClick(reached, Qt::Key_Return);
    entry::boxesAnswered(frame);
    EXPECT_EQ(reached->text(), QStringLiteral("2.0"));
    EXPECT_EQ(s->screen().model().state().kintai[1], std::optional<Currency>(yen(2)));
    entry::walked() << QStringLiteral("FrmKyu0\ttax refusal, left by Tab\tfocus TxtKintai(1), 2 → %1").arg(reached->text());
    entry::printWalked("monthly input: the tax refusal while the focus moves");
    s->KeyFunc_Click(6);  // キャンセル: the row is refused anyway
    entry::boxesAnswered(frame);
}

// An attendance figure with more decimals than its box shows, left by any key or a click, is
// shown, stored and paid as the box's formatted value: 1.04 hours of overtime are 1.0 hours,
// paid 1,803 (250,000 × 12 ÷ 2080 × 1.25 rounded up), never 1 h 10 min.
TEST_F(VersionScreenRealBoxes, AnAttendanceFigureIsShownStoredAndPaidAsItsBoxShowsIt) {
    namespace entry = pelkan::test::entry;
    for (const VersionCase& c : kVersionCases)
        for (const entry::Way way : entry::kWays) {
            SCOPED_TRACE(std::string(c.form) + " " + entry::wayName(way).toStdString());
            FrmKyu0_Parent* s = showing(c);
            ASSERT_NE(s, nullptr);
            MeisaiGrid* g = s->ChildForm();
            messages.clear();
            QLineEdit* zangyo = g->TxtKintai[4];
            entry::clickInto(zangyo, true);
            entry::typeKeys(zangyo, QStringLiteral("1.04"));
            entry::leaveBy(way, g->TxtKintai[1]);
            entry::boxesAnswered(frame);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_EQ(zangyo->text(), QStringLiteral("1.0"));
            EXPECT_EQ(g->TxtSikyu[3]->text(), QStringLiteral("1,803"));
            s->KeyFunc_Click(0);
            entry::boxesAnswered(frame);
            EXPECT_EQ(monthly(7, 4, QStringLiteral("勤怠4")).toString(), QStringLiteral("1"));
            EXPECT_EQ(monthly(7, 4, QStringLiteral("支給3")).toInt(), 1803);
            entry::walked() << QStringLiteral("%1\t普通残業, left by %2\t1.04 → %3, stored %4, paid %5")
                                   .arg(QString::fromLatin1(c.form), entry::wayName(way), zangyo->text(),
                                        monthly(7, 4, QStringLiteral("勤怠4")).toString(),
                                        monthly(7, 4, QStringLiteral("支給3")).toString());
            closeScreen(s);
        }
    entry::printWalked("monthly input: attendance decimals");
}

// The close box of every version does what 閉じる (F10) does: the figure still being typed is
// taken, the row stored without a question and the menu brought back.
TEST_F(VersionScreen, TheCloseBoxOfEveryVersionDoesWhatTheCloseKeyDoes) {
    for (int year : {2013, 2020})
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
    for (const VersionCase& v : kVersionCases) {
        SCOPED_TRACE(v.form);
        // Rows entered for the form's own period: this is about the closing, not the tax.
        tax::RecordUnprefixedPeriod(kyuyo(), v.year < 2007 ? tax::TablePeriod{0, 2006} : tax::kDeliveredPeriod);
        QStringList outcome[2];
        for (int byBox = 0; byBox < 2; ++byBox) {
            SCOPED_TRACE(byBox ? "by the close box" : "by the close key");
            FrmKyu0_Parent* s = openFromMenu(v.year, 4, v.P, v.siyouBango, v.meisaiSu);
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->objectName(), QString::fromLatin1(v.form));
            auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
            ASSERT_NE(sub, nullptr);
            ASSERT_TRUE(sub->windowFlags() & Qt::WindowSystemMenuHint) << "no close box";
            type(s->TxtId, QStringLiteral("7"));
            QLineEdit* box = s->ChildForm()->TxtKintai[4];
            box->setFocus();
            box->selectAll();
            test::entry::typeKeys(box, QString::number(2 + byBox) + QStringLiteral(".5"));  // not left
            messages.clear();
            if (byBox)
                sub->close();  // what the title bar's close box does
            else
                QTest::keyClick(box, Qt::Key_F10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            test::entry::settle();
            outcome[byBox] << QString::number(shownScreen() != nullptr) << QString::number(menuShown())
                           << messages.join(u'|');
            EXPECT_EQ(shownScreen(), nullptr);
            EXPECT_TRUE(menuShown());
            EXPECT_DOUBLE_EQ(monthly(7, 4, QStringLiteral("勤怠4")).toDouble(), 2.5 + byBox);
        }
        EXPECT_EQ(outcome[0], outcome[1]);
    }
}

// A row the closing save refuses (its tax could not be computed) keeps the window and the edit,
// by the close box as by 閉じる.
TEST_F(VersionScreen, TheCloseBoxKeepsTheWindowOfARowTheSaveRefuses) {
    for (const tax::TableSpec& t : tax::withholdingSet(2017))
        if (kyuyo().hasTable(t.name)) kyuyo().dropTable(t.name);
    const WithholdingTables t = LoadWithholdingTables(kyuyo(), ProfileH27().taxPrefix(2019), ProfileH27());
    const QString why = !t.kojogo.ok() ? t.kojogo.error : t.kouran.error;
    FrmKyu0_Parent* s = openFromMenu(2019, 4, 24);
    ASSERT_NE(s, nullptr);
    QTest::qWait(20);
    ASSERT_NO_FATAL_FAILURE(expectTaxRefused(s, QStringLiteral("7"), why));
    type(s->ChildForm()->TxtKintai[4], QStringLiteral("2.0"));
    messages.clear();
    qobject_cast<QMdiSubWindow*>(s->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(shownScreen(), s);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), NoTaxSaveRefusal(s->TxtName->text(), why));
    EXPECT_EQ(s->ChildForm()->TxtKintai[4]->text(), QStringLiteral("2.0"));
    EXPECT_EQ(monthlyRows(7), 0);
}

// F1-F4 while the clerk is in 普通残業, and a figure typed at once: the next employee's figure
// shown in the box is entered anew, so 5 replaces it, is shown 5.0, stored 5 and paid as five
// hours, never joined to it (0.05 stored 0.1); also when the employee shown asks the paid-leave
// question on opening, and the window comes back only a moment after it is answered. After F7
// (キャンセル) the emptied box takes the 5 alone, nothing is paid, and the row keeps what its
// last save wrote.
TEST_F(VersionScreenRealBoxes, AFunctionKeyMoveThenTypingTakesWhatIsTyped) {
    namespace entry = pelkan::test::entry;
    // Both employees' overtime priced alike: five hours are 250,000 × 12 ÷ 2080 × 1.25 × 5 = 9,015.
    kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [残業集計額] = 250000"));
    // Yes to キャンセル's question, No to the paid-leave one.
    boxes->answerWith([](const QString& text, const QList<int>& a) {
        return text.contains(QStringLiteral("キャンセル")) ? int(ui::vbYes) : a.contains(ui::vbNo) ? int(ui::vbNo) : int(ui::vbOK);
    });
    const struct {
        Qt::Key key;
        const char* name;
        int from, to;
        bool shows;  // another employee is shown; else the screen is cleared
    } keys[] = {{Qt::Key_F1, "F1 先頭移動", 8, 7, true}, {Qt::Key_F2, "F2 前移動", 8, 7, true},
                {Qt::Key_F3, "F3 次移動", 7, 8, true},   {Qt::Key_F4, "F4 最終移動", 7, 8, true},
                {Qt::Key_F7, "F7 ｷｬﾝｾﾙ", 7, 7, false}};
    for (const VersionCase& c : kVersionCases)
        for (const auto& k : keys)
            for (const bool asked : {false, true}) {
                SCOPED_TRACE(std::string(c.form) + " " + k.name + (asked ? " with the paid-leave question" : ""));
                // Overdrawn already: his paid-leave question comes as he is shown.
                kyuyo().execute(QStringLiteral("UPDATE [給与マスター] SET [有給残日数] = ?"), {asked ? -1 : 10});
                boxes->activateLate(asked ? 150 : 0);
                FrmKyu0_Parent* s = showing(c);
                ASSERT_NE(s, nullptr);
                // From the list's first or last entry, which F2 and F3 move from.
                s->KeyFunc_Click(k.from == 7 ? 0 : 3);
                entry::boxesAnswered(frame);
                ASSERT_EQ(s->DispId->text(), QString::number(k.from));
                MeisaiGrid* g = s->ChildForm();
                QLineEdit* zangyo = g->TxtKintai[4];
                entry::clickInto(zangyo, true);
                entry::typeKeys(zangyo, QStringLiteral("2"));
                messages.clear();
                entry::KeyMove m;
                m.screen = QString::fromLatin1(c.form) + (asked ? QStringLiteral(" (question on opening)") : QString());
                m.name = QString::fromUtf8(k.name);
                m.key = k.key;
                m.box = zangyo;
                m.typed = QStringLiteral("5");
                m.shown = QStringLiteral("5.0");
                m.answered = [this] { pelkan::test::entry::boxesAnswered(frame); };
                m.save = [this, s] { closeScreen(s); };
                const int month = 4, to = k.to;
                m.stored = [this, to, month]() -> std::optional<QVariant> {
                    if (monthlyRows(to) == 0)
                        return std::nullopt;
                    return monthly(to, month, QStringLiteral("勤怠4"));
                };
                m.paid = [g] { return g->TxtSikyu[3]->text(); };
                m.expected = 0;  // キャンセル: the row as the last save (F1 above) wrote it
                if (k.shows) {
                    m.expected = 5;
                    m.expectedPaid = QStringLiteral("9,015");
                    m.paidStored = [this, to, month]() -> std::optional<QVariant> { return monthly(to, month, QStringLiteral("支給3")); };
                    m.storedPaid = QStringLiteral("9015");
                }
                entry::checkKeyMove(m, messages);
                EXPECT_EQ(messages.count(QStringLiteral("有給残日数が０になりました．有給残日数と欠勤日数を置き換えますか？")),
                          asked && k.shows ? 1 : 0) << messages.join(u'|').toStdString();
                // The figure typed before the key is the one stored for the employee left.
                if (k.shows) {
                    EXPECT_EQ(monthly(k.from, 4, QStringLiteral("勤怠4")).toDouble(), 2.0);
                }
            }
    boxes->activateLate(0);
    entry::printWalked("monthly input: a function key, then typing");
}

// A click into a box that takes no entry (a computed pay row, a line without item, the rows of
// the totals) leaves the focus in 還付 with its figure selected: 12000 typed next is 還付's, shown
// 12,000 and stored, and 出勤日数 keeps its 0.0, never 12000.0 days worked.
TEST_F(VersionScreenRealBoxes, AClickIntoABoxThatTakesNoEntryLeavesTheFocusWhereItWas) {
    namespace entry = pelkan::test::entry;
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.form);
        FrmKyu0_Parent* s = showing(c);
        ASSERT_NE(s, nullptr);
        MeisaiGrid* g = s->ChildForm();
        const MonthlyLayout& l = s->screen().layout();
        QList<QPair<QLineEdit*, QString>> noEntry;
        for (int i = 1; i <= g->lineCount(); ++i) {
            const LayoutLine* lines[2] = {&l.payLine(i), &l.kojoLine(i)};
            for (int k = 0; k < 2; ++k)
                if (!lines[k]->inUse() || lines[k]->keisan != 0)  // in 自動計算 only 入力 lines take entry
                    noEntry.push_back({k == 0 ? g->TxtSikyu[i] : g->TxtKojo[i],
                                       (k == 0 ? QStringLiteral("支給%1 ") : QStringLiteral("控除%1 ")).arg(i) + lines[k]->caption});
        }
        for (int k = 1; k <= kKintaiRows; ++k)
            if (!l.kintai[k].inUse())
                noEntry.push_back({g->TxtKintai[k], QStringLiteral("勤怠%1").arg(k)});
        messages.clear();
        QLineEdit* kanpu = g->TxtKojo[5];
        entry::checkNoEntryClicks(QString::fromLatin1(c.form), kanpu, noEntry, QStringLiteral("12000"));
        QTest::keyClick(kanpu, Qt::Key_Return);
        entry::boxesAnswered(frame);
        EXPECT_EQ(kanpu->text(), QStringLiteral("12,000"));
        EXPECT_EQ(g->TxtKintai[1]->text(), QStringLiteral("0.0"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        closeScreen(s);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("控除5")).toLongLong(), 12000);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("勤怠1")).toDouble(), 0.0);
    }
    entry::printWalked("monthly input: clicks into boxes without entry");
}

// Before 2007, in a month its tables do not serve: one move says that the tax cannot be computed
// once at most (Enter from 通勤 passing the box without item, 閉じる with its refusal), no key
// typed after it is lost, a click out of a box nothing was typed into says nothing, and the
// 所得税 box shows no 0 that was never computed.
TEST_F(VersionScreenRealBoxes, ThePre2007TaxNoticeComesOncePerMoveAndNoKeyIsLostAfterIt) {
    namespace entry = pelkan::test::entry;
    FrmKyu0_Parent* s = showing({2005, 20, 0, 20, "FrmKyu0"}, false, [this] { line(5, QStringLiteral("通勤"), 0, 0, 1, 2); });
    ASSERT_NE(s, nullptr);
    MeisaiGrid* g = s->ChildForm();
    const auto notices = [this] {
        return int(std::count_if(messages.cbegin(), messages.cend(),
                                 [](const QString& m) { return m.contains(QStringLiteral("所得税を計算できません")); }));
    };
    EXPECT_TRUE(g->TxtKojo[3]->text().isEmpty()) << "所得税 shows " << g->TxtKojo[3]->text().toStdString();
    QLineEdit* tukin = g->TxtSikyu[5];
    messages.clear();
    entry::clickInto(tukin, true);
    entry::typeKeys(tukin, QStringLiteral("5000"));
    QTest::keyClick(tukin, Qt::Key_Return);
    entry::boxesAnswered(frame);
    EXPECT_EQ(notices(), 1) << "Enter from 通勤: " << messages.join(u'|').toStdString();
    QLineEdit* reached = g->TxtKintai[1];
    ASSERT_EQ(QApplication::focusWidget(), reached) << entry::focusName().toStdString();
    entry::typeKeys(reached, QStringLiteral("2"));
    EXPECT_EQ(reached->text(), QStringLiteral("2"));
    messages.clear();
    QTest::keyClick(reached, Qt::Key_Return);
    entry::boxesAnswered(frame);
    EXPECT_EQ(notices(), 1) << "Enter from 出勤日数: " << messages.join(u'|').toStdString();
    ASSERT_EQ(QApplication::focusWidget(), g->TxtKintai[2]) << entry::focusName().toStdString();
    // Out of a box nothing was typed into, by a click: nothing to say, and the digits are 還付's.
    messages.clear();
    QLineEdit* kanpu = g->TxtKojo[5];
    entry::clickInto(kanpu, true);
    entry::boxesAnswered(frame);
    EXPECT_EQ(notices(), 0) << "a click: " << messages.join(u'|').toStdString();
    entry::typeKeys(kanpu, QStringLiteral("300"));
    EXPECT_EQ(kanpu->text(), QStringLiteral("300"));
    // 閉じる: the figure taken with one notice at most, the row refused naming him, and the
    // key typed after it is in the box the clerk was in.
    messages.clear();
    QTest::keyClick(kanpu, Qt::Key_F10);
    entry::boxesAnswered(frame);
    ASSERT_EQ(shownScreen(), s);
    EXPECT_LE(notices(), 1) << "閉じる: " << messages.join(u'|').toStdString();
    EXPECT_EQ(messages.size() - notices(), 1) << messages.join(u'|').toStdString();
    ASSERT_TRUE(kanpu->hasFocus()) << entry::focusName().toStdString();
    entry::typeKeys(kanpu, QStringLiteral("4"));
    EXPECT_EQ(kanpu->text(), QStringLiteral("4"));
    EXPECT_TRUE(g->TxtKojo[3]->text().isEmpty()) << "所得税 shows " << g->TxtKojo[3]->text().toStdString();
    entry::walked() << QStringLiteral("FrmKyu0\ttax notice: Enter from 通勤, a click, F10\tnotices %1").arg(notices());
    entry::printWalked("monthly input before 2007: the tax notice");
    s->KeyFunc_Click(6);  // キャンセル: the row is refused anyway
    entry::boxesAnswered(frame);
}
