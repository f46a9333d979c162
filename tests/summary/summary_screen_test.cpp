// The department summary as the user meets it: the menu's 部門別集計表 buttons inside the main
// frame, the preview that opens, and what is told when the run cannot print.
#include "summary_fixture.h"

#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"
#include "platform/report/ReportPreview.h"
#include "summary/BumonSyukei.h"
#include "summary/SummaryForms.h"
#include "support/ProgressWatch.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace pelkan;

namespace {

class SummaryScreen : public summary_test::SummaryDb {
protected:
    void SetUp() override {
        SummaryDb::SetUp();
        frame = &app::MDIFormTop::instance();
        ASSERT_TRUE(test::menuOfTheDatabases(QSize(1200, 860), summary::registerForms));
    }
    void TearDown() override {
        delete summary::Report1().previewWindow();
        app::MDIFormTop::unload();
        SummaryDb::TearDown();
    }
    app::frmMenu* menu() {
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList())
            if (auto* m = qobject_cast<app::frmMenu*>(s->widget())) return m;
        return nullptr;
    }
    report::ReportPreview* press(bool bonus) {
        app::frmMenu* m = menu();
        if (!m) return nullptr;
        (bonus ? m->cmdsyo : m->cmdkyu)[3]->click();
        QApplication::processEvents();
        return summary::Report1().previewWindow();
    }
    app::MDIFormTop* frame = nullptr;
};

TEST_F(SummaryScreen, SalaryButtonPrintsThePreviewAndTheMenuStays) {
    report::ReportPreview* p = press(false);
    ASSERT_TRUE(p) << boxTexts().join(u" | "_s).toStdString();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), u"ハルモ"_s);
    EXPECT_EQ(p->document().pages.size(), 3);  // 営業, 総務, 総部門合計
    EXPECT_TRUE(summary::Report1().ReportFileName.endsWith(u"給与部門別集計.rpt"_s));
    EXPECT_FALSE(test::progressWindowOpen());
    EXPECT_TRUE(menu() && menu()->isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << boxTexts().join(u" | "_s).toStdString();
    EXPECT_EQ(cell(u"総部門合計"_s, 1, 1, u"総合計"_s), u"580,000"_s);
}

TEST_F(SummaryScreen, BonusButtonInTheBonusMonth) {
    kyuyo().execute(u"UPDATE 事業所データ SET 現在月 = 6"_s);
    loadSettings();
    report::ReportPreview* p = press(true);
    ASSERT_TRUE(p) << boxTexts().join(u" | "_s).toStdString();
    EXPECT_TRUE(summary::Report1().ReportFileName.endsWith(u"賞与部門別集計.rpt"_s));
    EXPECT_EQ(hoken(u"総務"_s, u"社保特別保険料"_s), u"181800"_s);
}

TEST_F(SummaryScreen, BonusButtonOutsideTheBonusMonthIsRefused) {
    EXPECT_FALSE(press(true));
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().first().startsWith(u"賞与の計算月でないため処理できません．"_s));
}

TEST_F(SummaryScreen, AMonthWithoutRowsSaysSoAndPrintsNothing) {
    kyuyo().execute(u"DELETE FROM [給与（月次）] WHERE 計算月 = 5"_s);
    EXPECT_FALSE(press(false));
    EXPECT_EQ(boxTexts(), QStringList{u"集計するデータがありません．"_s});
    EXPECT_FALSE(test::progressWindowOpen());
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計"_s).toInt(), 0);
}

TEST_F(SummaryScreen, EmployeesLeftOutAreNamedBeforeAnythingPrints) {
    monthRow(u"給与（月次）"_s, 9, 5, u"江藤　九"_s, u"総務"_s, {}, {50000}, {}, 50000, 0);
    answer = ui::vbNo;
    EXPECT_FALSE(press(false));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(u"職員ID 9 江藤　九"_s)) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].buttons, ui::MsgButtons::YesNo);
    answer = ui::vbYes;
    EXPECT_TRUE(press(false));
}

TEST_F(SummaryScreen, FailuresAreToldAndNothingIsPrinted) {
    // A report file that is not there.
    sharedSettings().AppFolder = dir.filePath(u"nowhere/"_s);
    EXPECT_FALSE(press(false));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(u"印刷できませんでした。"_s)) << boxes[0].text.toStdString();
    // An engine error: the staff table lacks a column the summary reads.
    boxes.clear();
    loadSettings();
    syokuin().deleteField(u"計算区分"_s, u"介護保険"_s);
    EXPECT_FALSE(press(false));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(u"部門別集計表を作成できませんでした。"_s)) << boxes[0].text.toStdString();
    EXPECT_FALSE(test::progressWindowOpen());
}

// The summary counts the month's rows in its progress window, the report's work following in
// the same window; 中止 there ends the run without
// writing the work tables (they hold the last summary whole) and without printing.
TEST_F(SummaryScreen, ProgressCountsTheRowsAndStopLeavesTheLastSummary) {
    const int rows = kyuyo().scalar(u"SELECT COUNT(*) FROM [給与（月次）] WHERE 計算月 = 5"_s).toInt();
    ASSERT_GE(rows, 3);
    const QString title = u"メッセージ"_s, count = u"%1 / %1"_s.arg(rows);
    {
        test::ProgressWatch watch;
        ASSERT_TRUE(press(false)) << boxTexts().join(u" | "_s).toStdString();
        EXPECT_TRUE(watch.showed(title, count)) << watch.listing().toStdString();
        EXPECT_TRUE(watch.shown.first().contains(u"〔　給与　〕部門別集計"_s)) << watch.listing().toStdString();
        // One window from the click to the report's last row.
        EXPECT_TRUE(std::all_of(watch.shown.begin(), watch.shown.end(),
                                [&](const QString& l) { return l.startsWith(title + u" | "_s); }))
            << watch.listing().toStdString();
        EXPECT_TRUE(watch.listing().contains(title + u" | レポートを作成しています"_s)) << watch.listing().toStdString();
    }
    delete summary::Report1().previewWindow();
    const int stored = kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計"_s).toInt();
    ASSERT_GT(stored, 0);
    monthRow(u"給与（月次）"_s, 9, 5, u"江藤　九"_s, u"総務"_s, {}, {50000}, {}, 50000, 0);
    {
        test::ProgressWatch watch;
        watch.stopAt(1);
        EXPECT_FALSE(press(false));
        ASSERT_TRUE(watch.stopped());
    }
    EXPECT_EQ(boxTexts(), QStringList{u"部門別集計を中止しました（1 / %1 人まで集計）。集計表は作っていません。"_s.arg(rows + 1)});
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計"_s).toInt(), stored);
    EXPECT_EQ(cell(u"総部門合計"_s, 1, 1, u"総合計"_s), u"580,000"_s);
    EXPECT_FALSE(test::progressWindowOpen());
}

}  // namespace
