#include "platform/ui/RunProgress.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelkan::ui;

namespace {

struct RunProgressTest : ::testing::Test {
    void SetUp() override { RunProgress::setShowAfter(0); }
    void TearDown() override {
        RunProgress::setHook({});
        RunProgress::setShowAfter(RunProgress::kShowAfterMs);
    }
    // Steps past the pump interval, so that the window is brought up to date.
    static bool stepAndPump(RunProgress& p, qint64 done) {
        QThread::msleep(RunProgress::kPumpMs + 5);
        return p.step(done);
    }
    static QString label(RunProgress& p, const char* name) {
        auto* l = p.window() ? p.window()->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return l ? l->text() : QStringLiteral("(none)");
    }
};

TEST_F(RunProgressTest, ShowsWhatAndTheCountWithABusyCursorUntilTheEnd) {
    QStringList counts;
    RunProgress::setHook([&](RunProgress& p) { counts << p.countText(); });
    {
        RunProgress p(QStringLiteral("給与支払報告書"), QStringLiteral("給与支払報告書を作成しています"), 12000);
        ASSERT_NE(p.window(), nullptr);
        EXPECT_TRUE(p.window()->isVisible());
        EXPECT_EQ(p.window()->windowTitle(), QStringLiteral("給与支払報告書"));
        EXPECT_EQ(p.window()->windowModality(), Qt::ApplicationModal);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(RunProgress::current(), &p);
        EXPECT_EQ(label(p, "What"), QStringLiteral("給与支払報告書を作成しています"));
        EXPECT_EQ(label(p, "Count"), QStringLiteral("0 / 12,000"));
        // A fast loop is not slowed by the window: the steps between two pumps change nothing shown,
        // so the window is brought up to date at most once a pump interval however busy the machine.
        // The clock starts before the pump of 4,321, so a loop shorter than the interval cannot pump.
        QThread::msleep(RunProgress::kPumpMs + 5);
        QElapsedTimer loop;
        loop.start();
        EXPECT_TRUE(p.step(4321));
        EXPECT_EQ(label(p, "Count"), QStringLiteral("4,321 / 12,000"));
        const qsizetype pumpsBefore = counts.size();
        for (int i = 4322; i < 4400; ++i) p.step(i);
        const qint64 ms = loop.elapsed();
        EXPECT_LE(counts.size() - pumpsBefore, ms / RunProgress::kPumpMs + 1);
        if (ms < RunProgress::kPumpMs) { EXPECT_EQ(label(p, "Count"), QStringLiteral("4,321 / 12,000")); }
        p.setStage(QStringLiteral("PDF ファイルに書いています"), 0);
        EXPECT_EQ(label(p, "What"), QStringLiteral("PDF ファイルに書いています"));
        EXPECT_EQ(label(p, "Count"), QStringLiteral("0"));
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(RunProgress::current(), nullptr);
    EXPECT_EQ(counts.first(), QStringLiteral("0 / 12,000"));
    EXPECT_TRUE(counts.contains(QStringLiteral("4,321 / 12,000")));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), QStringLiteral("RunProgress"));
}

TEST_F(RunProgressTest, StopAsksTheRunToStopAndClosingTheWindowDoesTheSame) {
    for (const bool byClose : {false, true}) {
        RunProgress p(QStringLiteral("t"), QStringLiteral("w"), 10);
        EXPECT_TRUE(stepAndPump(p, 1));
        if (byClose) {
            p.window()->close();
        } else {
            auto* stop = p.window()->findChild<QPushButton*>(QStringLiteral("Stop"));
            ASSERT_NE(stop, nullptr);
            EXPECT_EQ(stop->text(), QStringLiteral("中止"));
            QTest::mouseClick(stop, Qt::LeftButton);
        }
        EXPECT_TRUE(p.cancelled()) << byClose;
        EXPECT_FALSE(p.step(2)) << byClose;
        EXPECT_TRUE(p.window()->isVisible()) << "the window stays until the run has stopped";
    }
}

TEST_F(RunProgressTest, ARunThatCannotStopOffersNoStopAndIgnoresClosing) {
    RunProgress p(QStringLiteral("t"), QStringLiteral("w"), 10, false);
    EXPECT_EQ(p.window()->findChild<QPushButton*>(), nullptr);
    p.window()->close();
    p.cancel();
    EXPECT_FALSE(p.cancelled());
    EXPECT_TRUE(stepAndPump(p, 5));
}

TEST_F(RunProgressTest, TheDetailLineShowsWhoIsInHandOnlyWhileThereIsOne) {
    RunProgress p(QStringLiteral("t"), QStringLiteral("w"), 3);
    auto* detail = p.window()->findChild<QLabel*>(QStringLiteral("Detail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->isVisible());
    QThread::msleep(RunProgress::kPumpMs + 5);
    p.setDetail(QStringLiteral("山田　太郎"));
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->text(), QStringLiteral("山田　太郎"));
}

// A run that may stop only up to a point: past it 中止 and closing ask nothing, and a stop asked
// before it is still seen by the run.
TEST_F(RunProgressTest, StopWithdrawnPastThePointOfNoReturn) {
    for (const bool askedBefore : {false, true}) {
        RunProgress p(QStringLiteral("t"), QStringLiteral("w"), 10);
        auto* stop = p.window()->findChild<QPushButton*>(QStringLiteral("Stop"));
        ASSERT_NE(stop, nullptr);
        if (askedBefore) QTest::mouseClick(stop, Qt::LeftButton);
        p.setCancellable(false);
        EXPECT_FALSE(p.cancellable());
        EXPECT_FALSE(stop->isEnabled());
        p.window()->close();
        p.cancel();
        EXPECT_EQ(p.cancelled(), askedBefore);
        EXPECT_EQ(stepAndPump(p, 5), !askedBefore);
    }
}

// A run paced by a timer goes back to the event loop itself: its steps run no other event (a
// tick of its own timer would start the next step inside this one); a loop that keeps the thread
// has its events let through at its steps.
TEST_F(RunProgressTest, EventsRunAtTheStepsOnlyOfALoopThatKeepsTheThread) {
    for (const bool betweenSteps : {false, true}) {
        RunProgress p(QStringLiteral("t"), QStringLiteral("w"), 10);
        p.setEventsBetweenSteps(betweenSteps);
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        EXPECT_TRUE(stepAndPump(p, 3));
        EXPECT_EQ(label(p, "Count"), QStringLiteral("3 / 10")) << betweenSteps;
        EXPECT_EQ(ran, !betweenSteps) << betweenSteps;
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST_F(RunProgressTest, AShortRunShowsOnlyTheCursor) {
    RunProgress::setShowAfter(60000);
    RunProgress p(QStringLiteral("t"), QStringLiteral("w"), 10);
    EXPECT_TRUE(stepAndPump(p, 5));
    EXPECT_EQ(p.window(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// A run whose next statement may hold the thread for long brings its window up painted at once,
// whatever the delay for short runs says; each new stage is painted before the run goes on. A
// stage taken back after inner work is not shown again: the window keeps the inner work's state.
TEST_F(RunProgressTest, AWindowShownNowIsPaintedAtOnceAndATakenBackStageIsNotShown) {
    struct Painted : QObject {
        QStringList what;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o->objectName() == QStringLiteral("What"))
                if (auto* l = qobject_cast<QLabel*>(o)) what << l->text();
            return false;
        }
    } painted;
    qApp->installEventFilter(&painted);
    RunProgress::setShowAfter(60000);
    int pumps = 0;
    RunProgress::setHook([&](RunProgress&) { ++pumps; });
    {
        RunProgress p(QStringLiteral("t"), QStringLiteral("準備しています"));
        EXPECT_EQ(p.window(), nullptr);
        p.showNow();
        ASSERT_NE(p.window(), nullptr);
        EXPECT_TRUE(p.window()->isVisible());
        ASSERT_FALSE(painted.what.isEmpty());
        EXPECT_EQ(painted.what.last(), QStringLiteral("準備しています"));
        p.setStage(QStringLiteral("作業表を作っています"), 0);
        EXPECT_EQ(painted.what.last(), QStringLiteral("作業表を作っています"));
        p.setStage(QStringLiteral("PDF ファイルに書いています"), 8);
        p.step(8);
        const int before = pumps;
        p.resumeStage(QStringLiteral("作業表を作っています"), 0, 0);
        EXPECT_EQ(pumps, before);
        EXPECT_EQ(label(p, "What"), QStringLiteral("PDF ファイルに書いています"));
        EXPECT_EQ(p.what(), QStringLiteral("作業表を作っています"));
    }
    qApp->removeEventFilter(&painted);
}

}  // namespace
