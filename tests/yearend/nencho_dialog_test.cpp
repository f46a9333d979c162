// The year-end calculation as the user starts it: the menu's 年末調整計算 inside the main frame,
// the start dialog's three buttons, the progress window and the results in the year-end rows.
#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "support/RecordedBoxes.h"
#include "tax/LaterLaw.h"
#include "yearend/FormNenchoKeisan.h"
#include "yearend/YearendForms.h"
#include "nencho_fixture.h"
#include "support/ProgressWatch.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::yearend;
using pelkan::app::MDIFormTop;
using namespace Qt::StringLiterals;
namespace rows = pelkan::test::nencho_rows;

namespace {

// The screen tests share two employees: 1 with a full year and two bonuses, and 3 who joined in
// April. Message boxes are recorded in boxes and answered with the value of answer, so no test
// waits for a user.
struct NenchoScreen : ::testing::Test, test::RecordedBoxes {
    QTemporaryDir root;
    QStringList progress;  // what the progress window showed

    void SetUp() override {
        const QString data = root.filePath(u"data"_s) + u"/"_s;
        QDir().mkpath(data);
        // The year and month, December 2020, set the law and the tables the expected amounts below
        // depend on.
        test::openSharedDatabases(data, 202012);
        LoadJigyosyoData();
        sharedSettings().MeisaiSu = 24;
        test::menuServicesOfTheDatabases(yearend::registerForms);
        answer = ui::vbNo;  // to every question
        recordBoxes();
        jet::Database& k = dbs().DbKyuyo;
        jet::Database& s = dbs().DbSyokuin;
        rows::settlementItems(k);
        rows::staff(s, {.id = 1, .sei = u"山田"_s, .haigu = 2, .sonota = 1});
        rows::months(k, 1, 1, 12, 300000, 45000, 6000);
        rows::bonus(k, 1, 7, 500000, 75000, 20000);
        rows::bonus(k, 1, 12, 500000, 75000, 20000);
        rows::staff(s, {.id = 3, .sei = u"鈴木"_s, .nyusyoku = u"2020/4/1"_s, .kyuyoSikyu = 1});
        rows::months(k, 3, 4, 12, 200000, 30000, 3000);
    }
    void TearDown() override {
        // The frame is unloaded before the databases close, because the windows in it work on
        // them.
        stopBoxes();
        MDIFormTop::unload();
        test::closeSharedDatabases();
    }

    // The menu in the frame, then 年末処理's 年末調整計算.
    FormNenchoKeisan* openFromMenu() {
        app::frmMenu* menu = test::menuInTheFrame();
        // Gives null when the menu or the dialog didn't appear, so callers check the result with
        // ASSERT_NE before they use it.
        if (!menu) return nullptr;
        EXPECT_EQ(menu->CmdNen[1]->text(), u"年末調整計算"_s);
        menu->CmdNen[1]->click();
        QApplication::processEvents();
        return qobject_cast<FormNenchoKeisan*>(test::windowInTheFrame(u"FormNenchoKeisan"_s));
    }
    // The batch runs once the dialog is gone.
    void settle() {
        // Several passes, because an event handled in one pass can post another: the click closes
        // the dialog, and the batch starts from the event loop after that.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    QVariant nencho(int id, const QString& column) {
        // A column name can't be bound as a parameter, so it is put into the text while the ID is
        // bound. Tests read a null result as "not calculated yet".
        return dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [年調] WHERE [職員ID] = ?"_s.arg(column), {id});
    }
};

TEST_F(NenchoScreen, ChangedOnlyCalculatesFromTheMenu) {
    FormNenchoKeisan* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"年調計算"_s);
    EXPECT_EQ(f->CommandZenin->text(), u"全員計算"_s);
    EXPECT_EQ(f->CommandHenko->text(), u"変更者の計算"_s);
    EXPECT_EQ(f->CommandCan->text(), u"ｷｬﾝｾﾙ"_s);
    EXPECT_FALSE(app::frmMenu::NenchoExec);
    // A second press brings the same dialog forward.
    EXPECT_EQ(openFromMenu(), f);
    f->CommandHenko->click();
    settle();
    EXPECT_EQ(test::windowInTheFrame(u"FormNenchoKeisan"_s), nullptr);
    EXPECT_FALSE(test::progressWindowOpen());  // the progress window closed
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s);
    // Withheld over the year: 12 × 6,000 + 2 × 20,000 = 112,000. The year's tax is 94,900, which
    // leaves 17,100 to refund.
    EXPECT_EQ(nencho(1, u"差引超過不足額"_s).toLongLong(), 17100);
    // Employee 3 joined on 2020/4/1, and 2020 is year 02 of the era, hence 02年04月01日.
    EXPECT_EQ(nencho(3, u"打出コメント"_s).toString(), u"就職 02年04月01日"_s);
}

TEST_F(NenchoScreen, CancelAndTheTitleBarCalculateNothing) {
    FormNenchoKeisan* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // The dialog can be left without a run in two ways, by its button and by the frame's title
    // bar. Both must leave the year-end row uncalculated.
    f->CommandCan->click();
    settle();
    EXPECT_TRUE(nencho(1, u"年調"_s).isNull());
    f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // Inside the frame the dialog sits in a QMdiSubWindow, and closing that is what the title
    // bar's button does.
    qobject_cast<QMdiSubWindow*>(f->parentWidget())->close();
    settle();
    EXPECT_FALSE(app::frmMenu::NenchoExec);
    EXPECT_TRUE(nencho(1, u"年調"_s).isNull());
}

TEST_F(NenchoScreen, EveryoneAsksFirstAndKeepsTheTypedReduction) {
    FormNenchoKeisan* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // A first run creates the rows and marks them 調整. Without it the UPDATE below would find no
    // row, and the No case would have no mark to keep.
    f->CommandHenko->click();
    settle();
    dbs().DbKyuyo.execute(u"UPDATE [年調] SET [特別減税特記] = 2000 WHERE [職員ID] = 1"_s);
    // No: the dialog stays and nothing is reset.
    f = openFromMenu();
    // 7 is the No and 6 the Yes of a message box, here and in the tests below.
    answer = 7;
    f->CommandZenin->click();
    settle();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last().text, kAskZenin);
    // The second button is the default, so pressing Enter without reading doesn't start the
    // calculation for everyone.
    EXPECT_EQ(boxes.last().defaultButton, 2);
    EXPECT_EQ(test::windowInTheFrame(u"FormNenchoKeisan"_s), f);
    EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s);
    // Yes: everyone again, with the reduction typed on the year-end screen.
    answer = 6;
    f->CommandZenin->click();
    settle();
    EXPECT_EQ(test::windowInTheFrame(u"FormNenchoKeisan"_s), nullptr);
    EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s);
    EXPECT_EQ(nencho(1, u"特別減税特記"_s).toLongLong(), 2000);
    // The typed reduction comes off the year's tax: 94,900 − 2,000 = 92,900.
    EXPECT_EQ(nencho(1, u"特減差引年税額"_s).toLongLong(), 94900 - 2000);
}

TEST_F(NenchoScreen, TheBatchEndsWithTheListOfThoseWhoFailed) {
    // An edited table that ends at 1,000 thousand yen: Yamada's 1,860,000 finds no band.
    dbs().DbKyuyo.execute(u"DELETE FROM [2020年調年税額] WHERE [ID] >= 2"_s);
    dbs().DbKyuyo.execute(u"UPDATE [2020年調年税額] SET [課税対象額] = 1000"_s);
    FormNenchoKeisan* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    f->CommandHenko->click();
    settle();
    EXPECT_FALSE(test::progressWindowOpen());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(u"山田 太郎（1）"_s)) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains(u"鈴木"_s));
    EXPECT_TRUE(nencho(1, u"年調"_s).isNull());
    EXPECT_EQ(nencho(3, u"年調"_s).toString(), u"調整"_s);
}

// The batch's progress window counts the employees and names the one in hand; 中止 there rolls
// the whole batch back: every year-end row and December row as before it, and it is said.
// Every year-end row, December row and bonus row as stored.
QStringList storedYearRows() {
    // Gives the three tables as one flat list of text lines, so two calls can be compared whole.
    // The fixed ORDER BY keeps the lines in the same order, and reading cells by position covers
    // every column without naming it.
    QStringList rows;
    for (const QString& sql : {u"SELECT * FROM [年調] ORDER BY [職員ID]"_s, u"SELECT * FROM [給与（月次）] WHERE [計算月] = 12 ORDER BY [職員ID]"_s,
                               u"SELECT * FROM [賞与] ORDER BY [職員ID], [計算月]"_s}) {
        jet::Recordset rs = dbs().DbKyuyo.openRecordset(sql, jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.value(i).toString();
            rows << cells.join(u'|');
        }
    }
    return rows;
}

// 全員計算 stopped after its first employee: the reset goes with the run, so every row of the
// last run stays as it was, settled with its tax.
TEST_F(NenchoScreen, EveryoneStoppedKeepsTheRowsOfTheLastRun) {
    // A complete run first, so the stop below has settled rows to lose.
    FormNenchoKeisan* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    f->CommandHenko->click();
    settle();
    ASSERT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s);
    const QStringList before = storedYearRows();
    boxes.clear();
    {
        test::ProgressWatch watch;
        // The watch presses 中止 at the first employee. It lives in its own block, so it is gone
        // before the results are checked.
        watch.stopAt(1);
        f = openFromMenu();
        ASSERT_NE(f, nullptr);
        answer = 6;
        f->CommandZenin->click();
        settle();
        // Without this check a batch that ran through to the end, never stopped, could go on to
        // the comparisons below.
        ASSERT_TRUE(watch.stopped());
    }
    // The last box is the one to look at, since 全員計算 has already put its question before it.
    EXPECT_TRUE(boxes.last().text.startsWith(u"年末調整の計算を中止しました"_s)) << boxes.last().text.toStdString();
    EXPECT_EQ(storedYearRows(), before);
    // The rollback must also end the transaction; one left open would hold up whatever uses the
    // database next.
    EXPECT_FALSE(dbs().DbKyuyo.inTransaction());
}

// Two runs on the same data: the first is stopped and must change nothing, the second goes through
// and shows that the stop left the batch usable.
TEST_F(NenchoScreen, ProgressCountsTheEmployeesAndStopChangesNothing) {
    const auto stored = storedYearRows;
    const QStringList before = stored();
    const QString title = u"メッセージダイアログ"_s;
    {
        test::ProgressWatch watch;
        watch.stopAt(1);
        FormNenchoKeisan* f = openFromMenu();
        ASSERT_NE(f, nullptr);
        f->CommandHenko->click();
        settle();
        ASSERT_TRUE(watch.stopped());
        EXPECT_TRUE(watch.showed(title, u"1 / 2"_s)) << watch.listing().toStdString();
        EXPECT_TRUE(watch.shown.first().contains(kNenchoProgressMessage)) << watch.listing().toStdString();
    }
    ASSERT_EQ(boxes.size(), 1);
    // The count is of employees done out of all in the batch. The changed-only run asks nothing
    // beforehand, so this is the single box.
    EXPECT_EQ(boxes[0].text, u"年末調整の計算を中止しました（1 / 2 人まで計算）。データは変更されていません。"_s);
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(dbs().DbKyuyo.inTransaction());
    EXPECT_FALSE(test::progressWindowOpen());
    boxes.clear();
    {
        // No stopAt here: this watch only records what the progress window shows.
        test::ProgressWatch watch;
        FormNenchoKeisan* f = openFromMenu();
        ASSERT_NE(f, nullptr);
        f->CommandHenko->click();
        settle();
        EXPECT_TRUE(watch.showed(title, u"2 / 2"_s)) << watch.listing().toStdString();
        EXPECT_TRUE(watch.details.join(u'/').contains(u"山田 太郎"_s)) << watch.details.join(u'/').toStdString();
    }
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s);
    EXPECT_EQ(nencho(3, u"年調"_s).toString(), u"調整"_s);
}

TEST_F(NenchoScreen, ALayoutWithoutARefundLineAsksFirstAndEndsWithWhoIsUnsettled) {
    // Takes item 42 out of the payslip layout, the line the refund would go to. The calculation
    // can still settle the year but has nowhere to put the amount.
    dbs().DbKyuyo.execute(u"UPDATE [給与明細テーブル] SET [給与種別] = 0 WHERE [明細項目] = 42"_s);
    const QString notice = UnsettledNotice(false);
    // No comes first, so the Yes pass starts from rows that are still uncalculated.
    for (int said : {7, 6}) {
        boxes.clear();
        answer = said;
        FormNenchoKeisan* f = openFromMenu();
        ASSERT_NE(f, nullptr);
        f->CommandHenko->click();
        settle();
        ASSERT_FALSE(boxes.isEmpty()) << said;
        EXPECT_TRUE(boxes[0].text.startsWith(notice)) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(u"山田 太郎（1）\r\n鈴木 太郎（3）"_s)) << boxes[0].text.toStdString();
        // More than one possible answer means that the box really asks and doesn't merely tell.
        EXPECT_GT(ui::buttonAnswers(boxes[0].buttons).size(), 1);
        EXPECT_FALSE(test::progressWindowOpen());
        if (said == 7) {
            EXPECT_EQ(boxes.size(), 1);
            EXPECT_TRUE(nencho(1, u"年調"_s).isNull());
            continue;
        }
        // After Yes there are two boxes, the question and the closing list, which names the 17,100
        // yen that couldn't be placed.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[1].text.startsWith(notice)) << boxes[1].text.toStdString();
        EXPECT_TRUE(boxes[1].text.contains(u"山田 太郎（1）: 超過額 17,100 円"_s)) << boxes[1].text.toStdString();
        EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s);
        // The December deduction stays 0: the refund isn't put quietly into a line the layout
        // doesn't show.
        EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [控除18] FROM [給与（月次）] WHERE [職員ID] = 1 AND [計算月] = 12"_s)
                      .toLongLong(),
                  0);
    }
}

// A year whose year-end law differs from the 2020 rules: said before the dialog opens, and again
// in the batch's result, which calculates on; a year whose law the program follows says nothing.
TEST_F(NenchoScreen, AYearWhoseLawDiffersIsSaidBeforeTheDialogAndInTheResult) {
    for (int year : {2025, 2024, 2020}) {
        // The rows of the previous year are removed, so 調整 at the end of each pass comes from that
        // pass's own run.
        dbs().DbKyuyo.execute(u"DELETE FROM [年調]"_s);
        sharedSettings().GenzaiNendo = qint16(year);
        boxes.clear();
        FormNenchoKeisan* f = openFromMenu();
        ASSERT_NE(f, nullptr) << year;
        const QString before = tax::LaterLawNotice(tax::LawTask::Yearend, year, 12);
        const QString after = tax::LaterLawNotice(tax::LawTask::Yearend, year, 12, tax::LawStage::After);
        // Pins 2020 to no notice at all. The expected texts come from the same function the
        // program uses, so without this a notice given for 2020 too would pass.
        if (year == 2020) {
            EXPECT_TRUE(before.isEmpty());
            EXPECT_TRUE(after.isEmpty());
        }
        QStringList said;
        for (const ui::MsgBoxRequest& b : boxes)
            said << b.text;
        // The whole list is compared, so a missing notice, a second one or any other box fails:
        // exactly one is expected where the notice has text, and none where it is empty.
        EXPECT_EQ(said, before.isEmpty() ? QStringList{} : QStringList{before}) << year;
        boxes.clear();
        QTest::mouseClick(f->CommandHenko, Qt::LeftButton);
        settle();
        EXPECT_EQ(test::windowInTheFrame(u"FormNenchoKeisan"_s), nullptr) << year;
        said.clear();
        for (const ui::MsgBoxRequest& b : boxes)
            said << b.text;
        // The notice after the run is a text of its own, made for LawStage::After, and must be the
        // only box the batch shows.
        EXPECT_EQ(said, after.isEmpty() ? QStringList{} : QStringList{after}) << year;
        EXPECT_EQ(nencho(1, u"年調"_s).toString(), u"調整"_s) << year;  // and calculated on
        EXPECT_EQ(nencho(3, u"年調"_s).toString(), u"調整"_s) << year;
    }
}

}  // namespace
