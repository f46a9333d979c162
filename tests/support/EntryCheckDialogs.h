#pragma once
// The entry check over dialogs: each box a dialog offers is typed into as a user types, left, and
// the dialog run the way it runs (its ＯＫ, 実行, 登録); then what the run stored or used is read
// back. Each text typed is either kept, shown and used as the user sees it, or refused with a
// message that names the box, the typed text still on the screen and nothing run. A dialog's box
// that no row of its table names fails the walk, so a new box is walked once it is registered.
#include "app/MenuModel.h"
#include "app/MenuServices.h"
#include "common/SharedSettings.h"
#include "platform/ui/TypedLength.h"
#include "support/EntryCheck.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <utility>

namespace pelkan::test::entry {

// One text typed into a box and what must come of it.
struct Try {
    QString typed;
    bool refused = false;
    QString shown;  // the box's text once left (a refusal: what the box took, empty for all typed)
    QString used;   // kept: what the run stored or used of it
    QString told = {};  // kept: what the box said as it was typed (a part refused), empty: nothing
};

// One box of a dialog with the dialog's own moves.
struct DialogBox {
    QString screen;   // the form name
    QString caption;  // what a refusal names
    QLineEdit* box = nullptr;
    QString good;     // a text the box takes: typed back after a refusal so the next try can run
    std::vector<Try> tries;
    // Leave the box (the focus to another of the dialog), run as the dialog runs, read what the
    // run stored or used of the box (nullopt: nothing).
    std::function<void()> leave, run;
    std::function<std::optional<QString>()> used;
};

// A box's own tries for its length limit: one character (or one full-width character of two
// bytes) over the limit is refused at typing, the box and its limit named, and the rest kept
// and used whole. used maps what the box shows to what the run keeps of it.
inline std::vector<Try> overLimit(int limit, ui::LengthUnit unit, QChar c, const QString& caption,
                                  const std::function<QString(const QString&)>& used = {}) {
    const int width = unit == ui::LengthUnit::Cp932Bytes ? ui::TextLength(QString(c), unit) : 1;
    const QString taken(limit / width, c);
    return {{QString(limit / width + 1, c), false, taken, used ? used(taken) : taken, ui::TooLongMessage(caption, limit, unit)}};
}

// Enters the box by a click, selects its text where the click left it unselected, types text
// over it and leaves the box.
inline void typeAndLeave(const DialogBox& b, const QString& text) {
    if (b.box->isVisible()) {
        if (!clickInto(b.box, false))
            selectByKeys(b.box);
    } else {
        b.box->setFocus();
        settle();
        b.box->selectAll();
    }
    typeKeys(b.box, text);
    leaveNoted(b.screen, b.leave);
    settle();
}

// Runs every try of the box. messages collects what the dialog said (its questions excepted).
inline void checkDialogBox(const DialogBox& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption).toStdString());
    ASSERT_NE(b.box, nullptr);
    QStringList outcomes;
    for (const Try& t : b.tries) {
        SCOPED_TRACE(t.typed.toStdString());
        const std::optional<QString> before = b.used();
        messages.clear();
        typeAndLeave(b, t.typed);
        if (t.refused) {
            const QString kept = t.shown.isEmpty() ? t.typed : t.shown;
            const bool atLeaving = !messages.isEmpty();
            QString path;
            if (atLeaving) {
                // The message closed and the window activated again: the focus stays in the
                // refused box, its text selected for the correction.
                EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
                messages.clear();
                windowActivatedAgain();
                EXPECT_TRUE(messages.isEmpty()) << "the window's activation said: " << messages.join(u'|').toStdString();
                path = focusName();
                EXPECT_TRUE(b.box->hasFocus()) << "the refused box lost the focus to " << path.toStdString();
                EXPECT_EQ(b.box->selectedText(), b.box->text()) << "the refused text is not selected";
                messages.clear();
            }
            EXPECT_EQ(b.box->text(), kept);
            b.run();
            settle();
            ASSERT_FALSE(messages.isEmpty()) << "run over a refused box without a word";
            EXPECT_TRUE(messages.first().contains(b.caption)) << messages.first().toStdString();
            EXPECT_EQ(b.box->text(), kept) << "the typed text was not kept";
            const std::optional<QString> after = b.used();
            EXPECT_TRUE(!after || after == before) << "used: " << after->toStdString();
            messages.clear();
            typeAndLeave(b, b.good);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            outcomes << shortText(t.typed) + (atLeaving ? QStringLiteral(" refused on leaving (focus %1)").arg(path)
                                                        : QStringLiteral(" refused at the run"));
        } else {
            EXPECT_EQ(messages, t.told.isEmpty() ? QStringList() : QStringList{t.told}) << messages.join(u'|').toStdString();
            EXPECT_EQ(b.box->text(), t.shown);
            messages.clear();
            b.run();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the run said: " << messages.join(u'|').toStdString();
            const std::optional<QString> after = b.used();
            ASSERT_TRUE(after.has_value()) << "nothing run";
            EXPECT_EQ(*after, t.used);
            outcomes << shortText(t.typed) + QStringLiteral(" → ") + shortText(t.shown) + QStringLiteral(" → ") +
                            shortText(t.used);
        }
    }
    walked() << b.screen + QStringLiteral("\t") + b.caption + QStringLiteral("\t") + outcomes.join(QStringLiteral("; "));
}

// Every box of screen a user can type into is one the table walks; a screen with none is listed
// as such.
inline void expectEveryBoxWalked(QWidget* screen, const std::vector<DialogBox>& boxes) {
    ASSERT_NE(screen, nullptr);
    QStringList missed;
    for (QWidget* w : typableBoxes(screen)) {
        bool walkedBox = false;
        for (const DialogBox& b : boxes) walkedBox = walkedBox || b.box == w;
        if (!walkedBox) missed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    EXPECT_TRUE(missed.isEmpty()) << screen->objectName().toStdString() << " has boxes no row walks: "
                                  << missed.join(u',').toStdString();
    if (boxes.empty()) walked() << screen->objectName() + QStringLiteral("\t(no box to type into)");
}

// The menu's settings for a processing month of meisaiSu payslip items, with a bonus paid on
// bonusDay of that month when one is given: the month a walk opens its screen for.
inline app::MenuSettings menuMonth(int year, int month, int meisaiSu, int bonusDay = 0) {
    app::MenuSettings s;
    s.SyoriDate = QDate(year, month, 1);
    s.GenzaiNendo = year;
    s.GenzaiGetu = month;
    s.MeisaiSu = meisaiSu;
    s.SyoyoSikyuDate.fill(ZeroDate());
    if (bonusDay > 0) s.SyoyoSikyuDate[0] = QDate(year, month, bonusDay);
    s.GenzaiNengetu = s.DataNengetu = year * 100 + month;
    return s;
}

// The menu inside the main frame for the month of settings (menuMonth), the installer stood down
// and the forms of the screens to be opened registered by registerForms: where a walk or a batch
// run opens its screens as the user does. Null when the frame could not be made active.
inline app::frmMenu* menuOfMonth(const app::MenuSettings& settings, const std::function<void()>& registerForms) {
    app::MenuServices::instance().runInstaller = [](const QString&) {};
    app::MenuServices::instance().settings = [settings] { return settings; };
    app::registerFrmMenu();
    if (registerForms) registerForms();
    app::MDIFormTop::instance().resize(1400, 900);
    return menuInTheFrame();
}

// A screen opened by its menu button inside the frame, then its batch dialog by the screen's
// key; the dialog is null when either did not open.
template <class Screen, class Dialog>
std::pair<Screen*, Dialog*> batchFromMenu(QAbstractButton* menuButton, int batchKey) {
    menuButton->click();
    Screen* s = inTheFrame<Screen>();
    if (!s) return {nullptr, nullptr};
    s->KeyFunc_Click(batchKey);
    QApplication::processEvents();
    return {s, inTheFrame<Dialog>()};
}

// Presses a batch dialog's 実行 and waits, the events running, until the run is over and the
// button takes a press again, calling meanwhile at each look; at most limitMs. Whether it ended.
template <class Dialog>
bool runBatch(Dialog* d, const std::function<void()>& meanwhile = {}, int limitMs = 20000) {
    d->CmdRun->click();
    QElapsedTimer t;
    t.start();
    while ((d->Jikkochu || !d->CmdRun->isEnabled()) && t.elapsed() < limitMs) {
        if (meanwhile) meanwhile();
        QTest::qWait(1);
    }
    return !d->Jikkochu && d->CmdRun->isEnabled();
}

}  // namespace pelkan::test::entry
