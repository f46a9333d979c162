#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxOnTop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelkan::ui;

namespace {

// What the box looked like when it was answered.
struct Seen {
    QString title, text;
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool stillOpenAfterEscape = false;
};

// Presses keys in the modal box once it is up.
void answerWith(const QList<int>& keys, Seen* seen) {
    QTimer::singleShot(0, [keys, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->title = box->windowTitle();
        seen->text = box->text();
        for (QAbstractButton* b : box->buttons()) seen->buttons << b->text();
        seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen->icon = box->icon();
        for (int k : keys) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            QTest::keyClick(target, Qt::Key(k));
            if (k == Qt::Key_Escape) seen->stillOpenAfterEscape = QApplication::activeModalWidget() == box;
        }
    });
}

}  // namespace

TEST(MsgBox, HookSeesExactlyWhatIsAsked) {
    QList<MsgBoxRequest> asked;
    setMsgBoxHook([&](const MsgBoxRequest& r) {
        asked << r;
        return r.buttons == MsgButtons::RetryCancel ? vbRetry : vbOK;
    });
    EXPECT_EQ(MsgBox("A:\\ にアクセスできません。\rデバイスの準備ができていません。", MsgButtons::RetryCancel, MsgIcon::Critical, "参照"), vbRetry);
    EXPECT_EQ(MsgBox("解凍に失敗しました。", MsgButtons::OKOnly, MsgIcon::Critical), vbOK);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, "A:\\ にアクセスできません。\rデバイスの準備ができていません。");
    EXPECT_EQ(asked[0].title, "参照");
    EXPECT_EQ(asked[0].icon, MsgIcon::Critical);
    EXPECT_EQ(asked[0].defaultButton, 1);
    EXPECT_EQ(asked[1].title, ApplicationTitle);  // no title of its own
    // An answer the box does not have is a fault of the test, not a silent OK.
    setMsgBoxHook([](const MsgBoxRequest&) { return vbYes; });
    EXPECT_THROW(MsgBox("x", MsgButtons::OKCancel), std::invalid_argument);
    setMsgBoxHook({});
}

TEST(MsgBox, RealBoxEnterPressesTheDefault) {
    struct Case { MsgButtons buttons; int def; int answer; QStringList texts; } cases[] = {
        {MsgButtons::YesNo, 2, vbNo, {"はい(&Y)", "いいえ(&N)"}},
        {MsgButtons::YesNo, 1, vbYes, {"はい(&Y)", "いいえ(&N)"}},
        {MsgButtons::OKCancel, 1, vbOK, {"OK", "キャンセル"}},
        {MsgButtons::AbortRetryIgnore, 3, vbIgnore, {"中止(&A)", "再試行(&R)", "無視(&I)"}},
        {MsgButtons::RetryCancel, 9, vbRetry, {"再試行(&R)", "キャンセル"}},  // a wrong default is the first
    };
    for (const auto& c : cases) {
        Seen seen;
        answerWith({Qt::Key_Return}, &seen);
        EXPECT_EQ(MsgBox("給与データを更新しますか？", c.buttons, MsgIcon::Question, "確認", c.def), c.answer);
        EXPECT_EQ(seen.title, "確認");
        EXPECT_EQ(seen.text, "給与データを更新しますか？");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        // Qt may order buttons by platform roles; the set and the default are what count.
        QStringList got = seen.buttons, want = c.texts;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
    }
}

TEST(MsgBox, EscapeAnswersCancelOrNothing) {
    Seen seen;
    answerWith({Qt::Key_Escape}, &seen);
    EXPECT_EQ(MsgBox("x", MsgButtons::YesNoCancel, MsgIcon::None, "t", 1), vbCancel);

    Seen ok;
    answerWith({Qt::Key_Escape}, &ok);
    EXPECT_EQ(MsgBox("x"), vbOK);
    EXPECT_EQ(ok.icon, QMessageBox::NoIcon);
    EXPECT_EQ(ok.title, ApplicationTitle);

    // Yes/No has no escape: the box stays until a button is pressed.
    Seen yn;
    answerWith({Qt::Key_Escape, Qt::Key_Y}, &yn);
    EXPECT_EQ(MsgBox("x", MsgButtons::YesNo, MsgIcon::None, "t", 2), vbYes);
    EXPECT_TRUE(yn.stillOpenAfterEscape);
}

// A list of thousands of employees must not push the box's buttons off the screen: the list
// scrolls inside a box that fits, the closing question stays in view, and the buttons answer by
// key and by mouse as a plain box's do.
TEST(MsgBox, LongListScrollsInsideABoxThatFits) {
    QStringList lines{"給与控除明細に減税・還付の行がありません。", "次の職員（10000人）の12月分は精算されないままになります。"};
    for (int i = 1; i <= 10000; ++i) lines << QString("%1 職員%1").arg(i, 5, 10, QChar('0'));
    lines << "計算しますか？";
    const QString text = lines.join("\r\n");

    struct Case { const char* how; int want; } cases[] = {{"enter", vbNo}, {"y", vbYes}, {"click yes", vbYes}, {"escape then n", vbNo}};
    for (const auto& c : cases) {
        bool fits = false, questionShown = false, listWhole = false, buttonsInside = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            ASSERT_FALSE(qobject_cast<QMessageBox*>(box));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            const QRect area = box->screen()->availableGeometry();
            fits = box->frameGeometry().height() <= area.height() && box->frameGeometry().width() <= area.width();
            auto* q = box->findChild<QLabel*>("MessageQuestion");
            questionShown = q && q->isVisible() && q->text() == "計算しますか？";
            auto* list = box->findChild<QPlainTextEdit*>("MessageText");
            listWhole = list && list->toPlainText().count('\n') == 10001 && list->verticalScrollBar()->maximum() > 0;
            QPushButton* yes = nullptr;
            buttonsInside = true;
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                buttonsInside = buttonsInside && b->isVisible() && box->rect().contains(b->geometry().translated(b->parentWidget()->mapTo(box, QPoint())));
                if (b->text() == "はい(&Y)") yes = b;
            }
            const QString how = c.how;
            if (how == "enter") QTest::keyClick(box, Qt::Key_Return);
            else if (how == "y") QTest::keyClick(box, Qt::Key_Y);
            else if (how == "click yes") QTest::mouseClick(yes, Qt::LeftButton);
            else {
                QTest::keyClick(box, Qt::Key_Escape);  // Yes/No has no escape answer
                QTest::keyClick(box, Qt::Key_N);
            }
        });
        EXPECT_EQ(MsgBox(text, MsgButtons::YesNo, MsgIcon::None, "ハルモ", 2), c.want) << c.how;
        EXPECT_TRUE(fits) << c.how;
        EXPECT_TRUE(questionShown) << c.how;
        EXPECT_TRUE(listWhole) << c.how;
        EXPECT_TRUE(buttonsInside) << c.how;
    }
}

// A box that comes up while a run shows the busy cursor waits for the user with the arrow; the
// run's busy cursor is back once it is answered.
TEST(MsgBox, ABoxInABusyRunShowsTheArrowWhileItWaits) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape whileUp = Qt::WaitCursor;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        if (QCursor* c = QGuiApplication::overrideCursor()) whileUp = c->shape();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(MsgBox("続行しますか？", MsgButtons::YesNo, MsgIcon::None, "ハルモ"), vbYes);
    EXPECT_EQ(whileUp, Qt::ArrowCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// What a start says before the program has a window stays above every other, another copy's
// frame that comes up after it among them; the box after it is an ordinary one again.
TEST(MsgBox, TheStartsRefusalStaysOnTop) {
    bool onTop = true;
    for (bool wanted : {true, false}) {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            QTest::keyClick(box, Qt::Key_Return);
        });
        if (wanted)
            EXPECT_EQ(MsgBoxOnTop("すでに起動しています。", "ハルモ"), vbOK);
        else
            EXPECT_EQ(MsgBox("続行します。"), vbOK);
        EXPECT_EQ(onTop, wanted);
    }
}
