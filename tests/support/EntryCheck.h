#pragma once
// The entry check: every box a screen's own tables name is typed into as a user types, left,
// saved the way the screen saves and read back. For each box and typed text the outcome is one
// of two: kept, shown and stored as the user sees it; or refused with a message that names the
// box, the typed text still on the screen and nothing stored. Each walked box adds a line to
// the listing, so a run shows every screen and box it met.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/FormWindows.h"
#include "platform/ui/RecordGridView.h"
#include "platform/ui/TypedLength.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace pelkan::test::entry {

// The main frame on view and active, and the menu in it, from which a walk opens its screens.
inline app::frmMenu* menuInTheFrame() {
    app::MDIFormTop& frame = app::MDIFormTop::instance();
    frame.show();
    QApplication::setActiveWindow(&frame);
    if (!QTest::qWaitForWindowActive(&frame))
        return nullptr;
    return qobject_cast<app::frmMenu*>(ShowMenu());
}

// The window of type W the frame shows; one closed a moment ago may not be gone yet.
template <class W>
W* inTheFrame() {
    for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
        if (auto* w = dynamic_cast<W*>(sub->widget()); w && w->isVisible())
            return w;
    return nullptr;
}

// Types text key by key, as the keyboard and the input method deliver it.
inline void typeKeys(QLineEdit* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// What a box does with a text that is no number.
enum class NotNumber {
    Refused,  // a message, the text kept
    Zero,     // shown and stored as 0, as the screen's rules have it
    Empty,    // an empty box stores no amount: 0 or Null
};

struct Probe {
    QString typed;
    bool refused = false;
    QString shown;   // kept: what the box shows after it is left
    QVariant stored;  // kept: the value read back
    // Stopped at typing, for a box that takes only some characters: typed after its text,
    // nothing of it is taken, nothing said, and the save keeps the stored value.
    bool stopped = false;
};

// One box as its screen's tables give it.
struct Box {
    QString screen;   // the form name (the year version)
    QString caption;  // what the user reads beside the box; a refusal names it
    QLineEdit* box = nullptr;
    enum class Kind { Amount, Text } kind = Kind::Amount;
    // Amounts: a LONG column; the typed limit in characters (0: none); negatives allowed.
    int typedLimit = 0;
    bool negative = true;
    NotNumber notNumber = NotNumber::Refused;
    // Texts: the limit in Shift-JIS bytes, or in characters where the screen counts those.
    int bytes = 0;
    ui::LengthUnit unit = ui::LengthUnit::Cp932Bytes;
    // What a refusal must name; the caption unless the screen's own message is fixed.
    QString names;
    // A box whose values mean something else than an amount or a text (a month, a rate kept in
    // hundredths) gives its own probes; empty: the probes of its kind.
    std::vector<Probe> probes;
    // What is typed after a refusal so the screen can save again.
    QString fix = QStringLiteral("0");
    // The save tells a refusal again; false where a box, once told, keeps its text unstored
    // and the save says nothing more.
    bool saveTellsAgain = true;
    // The screen's own moves: leave the box (the focus elsewhere in the screen), save the way
    // the screen saves, read the stored value (nullopt: no row).
    std::function<void()> leave, save;
    std::function<std::optional<QVariant>()> stored;
    // A screen that saves as it closes is opened again by its save: the box it then shows
    // (empty: the box above stays).
    std::function<QLineEdit*()> current;
};

// A cell of a grid as a box: its editor, the one open or one opened on the cell (after show,
// which brings the grid on view); left by Enter, and saved by Enter again, as a grid that
// stores each cell as it is left has it.
inline void asGridCell(Box& b, QAbstractItemView* grid, const QModelIndex& at, std::function<void()> show = {}) {
    b.current = [grid, at, show]() -> QLineEdit* {
        if (show)
            show();
        if (auto* open = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())))
            return open;
        grid->setCurrentIndex(at);
        grid->edit(at);
        return qobject_cast<QLineEdit*>(grid->indexWidget(at));
    };
    b.leave = [grid] {
        if (QWidget* ed = grid->indexWidget(grid->currentIndex())) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(ed, &enter);
        }
    };
    b.save = b.leave;
}

// A cell of a data-bound grid, saved by storing the pending edit.
inline void asGridCell(Box& b, ui::RecordGridView* grid, const QModelIndex& at, std::function<void()> show = {}) {
    asGridCell(b, static_cast<QAbstractItemView*>(grid), at, std::move(show));
    b.save = [grid] { grid->commitPending(); };
}

// The probes of a box, from its kind and limits.
inline std::vector<Probe> probesOf(const Box& b) {
    if (!b.probes.empty())
        return b.probes;
    std::vector<Probe> p;
    if (b.kind == Box::Kind::Text) {
        // One full-width character over the byte limit is stopped at typing, so is one byte
        // more in ASCII; what was taken is stored whole.
        const int whole = b.unit == ui::LengthUnit::Cp932Bytes ? b.bytes / 2 : b.bytes;
        p.push_back({QString(whole + 1, QChar(u'漢')), false, QString(whole, QChar(u'漢')), QString(whole, QChar(u'漢'))});
        p.push_back({QString(b.bytes + 1, QChar(u'x')), false, QString(b.bytes, QChar(u'x')), QString(b.bytes, QChar(u'x'))});
        return p;
    }
    p.push_back({QStringLiteral("123456789"), false, QStringLiteral("123,456,789"), 123456789});
    p.push_back({QStringLiteral("１２３４"), false, QStringLiteral("1,234"), 1234});
    // Eleven digits: a box whose limit stops the eleventh keeps the ten it took; any other
    // refuses them, as it refuses ten digits beyond what the column holds.
    if (b.typedLimit > 0 && b.typedLimit < 11)
        p.push_back({QStringLiteral("12345678901"), false, QStringLiteral("1,234,567,890"), 1234567890});
    else
        p.push_back({QStringLiteral("12345678901"), true, {}, {}});
    p.push_back({QStringLiteral("9999999999"), true, {}, {}});
    if (b.negative)
        p.push_back({QStringLiteral("-500"), false, QStringLiteral("-500"), -500});
    else
        p.push_back({QStringLiteral("-500"), true, {}, {}});
    switch (b.notNumber) {
    case NotNumber::Refused: p.push_back({QStringLiteral("abc"), true, {}, {}}); break;
    case NotNumber::Zero: p.push_back({QStringLiteral("abc"), false, QStringLiteral("0"), 0}); break;
    case NotNumber::Empty: break;
    }
    return p;
}

// The listing of what was walked.
inline QStringList& walked() {
    static QStringList lines;
    return lines;
}

// A typed or shown text as the listing names it: a long one by its first character and length.
inline QString shortText(const QString& t) {
    return t.size() > 12 ? t.left(1) + QStringLiteral("×%1").arg(t.size()) : t;
}

// Runs every probe of the box. messages collects what the screen said.
inline void check(const Box& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption).toStdString());
    const auto box = [&b] { return b.current ? b.current() : b.box; };
    ASSERT_NE(box(), nullptr);
    QStringList outcomes;
    for (const Probe& p : probesOf(b)) {
        SCOPED_TRACE(p.typed.toStdString());
        ASSERT_NE(box(), nullptr) << "the screen did not open again";
        const std::optional<QVariant> before = b.stored();
        messages.clear();
        box()->setFocus();
        settle();
        if (p.stopped) {
            const QString was = box()->text();
            box()->end(false);
            typeKeys(box(), p.typed);
            EXPECT_EQ(box()->text(), was) << "taken at typing";
            b.leave();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            b.save();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
            const std::optional<QVariant> after = b.stored();
            EXPECT_EQ(after.has_value(), before.has_value());
            if (after && before) {
                EXPECT_EQ(after->toString(), before->toString());
            }
            outcomes << shortText(p.typed) + QStringLiteral(" stopped");
            continue;
        }
        box()->selectAll();
        box()->del();
        typeKeys(box(), p.typed);
        const int limit = b.typedLimit;
        const QString typed = limit > 0 ? p.typed.left(limit) : p.typed;
        b.leave();
        settle();
        if (p.refused) {
            // Refused: told why, naming the box; the text stays; the save keeps the stored value.
            ASSERT_FALSE(messages.isEmpty()) << "taken without a word";
            EXPECT_TRUE(messages.first().contains(b.names.isEmpty() ? b.caption : b.names))
                << messages.first().toStdString();
            EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
            EXPECT_EQ(box()->text(), typed) << messages.join(u'|').toStdString();
            EXPECT_TRUE(box()->hasFocus());
            messages.clear();
            b.save();
            settle();
            if (b.saveTellsAgain) {
                EXPECT_FALSE(messages.isEmpty()) << "saved over a refused box";
            }
            const std::optional<QVariant> after = b.stored();
            EXPECT_EQ(after.has_value(), before.has_value());
            if (after && before) {
                EXPECT_EQ(after->toString(), before->toString());
            }
            // The box is mended so the next probe starts from a screen that can save.
            box()->setFocus();
            box()->selectAll();
            box()->del();
            typeKeys(box(), b.fix);
            b.leave();
            settle();
            outcomes << shortText(p.typed) + QStringLiteral(" refused");
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_EQ(box()->text(), p.shown);
            b.save();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
            const std::optional<QVariant> after = b.stored();
            ASSERT_TRUE(after.has_value()) << "no row stored";
            EXPECT_EQ(after->toString(), p.stored.toString());
            outcomes << shortText(p.typed) + QStringLiteral(" → ") + shortText(p.shown);
        }
    }
    walked() << b.screen + QStringLiteral("\t") + b.caption + QStringLiteral("\t") + outcomes.join(QStringLiteral("; "));
}

// Prints the listing of the walk (the screen, the box and each probe's outcome).
inline void printWalked(const char* title) {
    std::printf("%s\n", title);
    for (const QString& l : walked()) std::printf("  %s\n", l.toUtf8().constData());
    walked().clear();
}

}  // namespace pelkan::test::entry
