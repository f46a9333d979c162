#pragma once
// The entry check over dialogs: each box a dialog offers is typed into as a user types, left, and
// the dialog run the way it runs (its ＯＫ, 実行, 登録); then what the run stored or used is read
// back. Each text typed is either kept, shown and used as the user sees it, or refused with a
// message that names the box, the typed text still on the screen and nothing run. A dialog's box
// that no row of its table names fails the walk, so a new box is walked once it is registered.
#include "app/MenuModel.h"
#include "common/SharedSettings.h"
#include "platform/ui/TypedLength.h"
#include "support/EntryCheck.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace pelkan::test::entry {

// One text typed into a box and what must come of it.
struct Try {
    QString typed;
    bool refused = false;
    QString shown;  // the box's text once left (a refusal: what the box took, empty for all typed)
    QString used;   // kept: what the run stored or used of it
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
// bytes) over the limit is stopped at typing and the rest kept and used whole. used maps what
// the box shows to what the run keeps of it.
inline std::vector<Try> overLimit(int limit, ui::LengthUnit unit, QChar c,
                                  const std::function<QString(const QString&)>& used = {}) {
    const int width = unit == ui::LengthUnit::Cp932Bytes ? ui::TextLength(QString(c), unit) : 1;
    const QString taken(limit / width, c);
    return {{QString(limit / width + 1, c), false, taken, used ? used(taken) : taken}};
}

// Types t.typed into the box from empty and leaves it.
inline void typeAndLeave(const DialogBox& b, const QString& text) {
    b.box->setFocus();
    settle();
    b.box->selectAll();
    b.box->del();
    typeKeys(b.box, text);
    b.leave();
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
            if (atLeaving) {
                EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
                EXPECT_TRUE(b.box->hasFocus()) << "the refused box lost the focus";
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
            outcomes << shortText(t.typed) + (atLeaving ? QStringLiteral(" refused on leaving") : QStringLiteral(" refused at the run"));
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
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

// The boxes of screen a user can type into: line edits, editable lists, spin boxes and text areas
// that are neither read-only nor parts of another (the line edit inside a combo or spin box). A
// box disabled as the screen is made is a status line (a help text), not one to type into.
inline QList<QWidget*> typableBoxes(QWidget* screen) {
    QList<QWidget*> found;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        if (!w->isEnabledTo(screen)) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly()) found << w;
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) found << w;
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w); s && !s->isReadOnly()) found << w;
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && !p->isReadOnly()) found << w;
        else if (auto* x = qobject_cast<QTextEdit*>(w); x && !x->isReadOnly()) found << w;
    }
    return found;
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

}  // namespace pelkan::test::entry
