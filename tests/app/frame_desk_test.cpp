// Every window at the desks clerks have, opened in the real frame: under a dark palette every
// text reads on its background; under a large desktop font every caption and box shows its whole
// text; at 1024×768 the focus walked by Tab stays on view and every page is turned by the keys.
#include "frame_every_window.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "staff/FrmTou0Base.h"
#include "support/Screenshots.h"
#include "support/Waits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextDocument>

using namespace pelkan;
using frame_test::settle;

namespace {

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString textOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->displayText();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

// The widgets of root the clerk sees, as far as they show text of their own.
QList<QWidget*> shownTexts(QWidget* root) {
    QList<QWidget*> found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->window() != root->window()) continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractItemView*>(w))
            found << w;
    }
    return found;
}

// ---- colours ----

// A dark desktop scheme, as a desktop's dark theme gives it.
QPalette darkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xF0, 0xF0, 0xF0);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
        p.setColor(g, QPalette::Text, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        p.setColor(g, QPalette::BrightText, Qt::red);
        p.setColor(g, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::ToolTipBase, window);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
        p.setColor(g, QPalette::Light, QColor(0x5A, 0x5A, 0x5A));
        p.setColor(g, QPalette::Midlight, QColor(0x48, 0x48, 0x48));
        p.setColor(g, QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
        p.setColor(g, QPalette::Dark, QColor(0x19, 0x19, 0x19));
        p.setColor(g, QPalette::Shadow, Qt::black);
    }
    return p;
}

// What stands behind w: the first of w and its parents that paints its background (the window,
// or the form in its sub-window, at the end).
QColor backgroundBehind(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow() || qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p->palette().color(p->backgroundRole());
    return w->palette().color(QPalette::Window);
}

struct Pair {
    QColor fore, back;
};

// The text and background colours w is drawn in: a box, a button and a list paint their own
// background, a label and its kin stand on what is behind them.
Pair colorsOf(const QWidget* w) {
    const QPalette& p = w->palette();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable()))
        return {p.color(QPalette::Text), p.color(QPalette::Base)};
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w))
        return {p.color(QPalette::ButtonText), p.color(QPalette::Button)};
    return {p.color(w->foregroundRole()), backgroundBehind(w)};
}

// What does not read on its background under the palette: each text with its colours below 4.5.
// A widget that is disabled, and the pairs a form fixes whole by its own design whatever the
// palette, are not the palette's doing.
QStringList unreadable(QWidget* root, const QStringList& formsOwnPairs) {
    QStringList found;
    const auto check = [&](const QString& what, const Pair& c) {
        const double ratio = ui::ContrastRatio(c.fore, c.back);
        if (ratio < 4.5)
            found << QStringLiteral("%1 %2 on %3 (%4)").arg(what, c.fore.name(), c.back.name()).arg(ratio, 0, 'f', 2);
    };
    for (QWidget* w : shownTexts(root)) {
        if (!w->isEnabled() || formsOwnPairs.contains(w->objectName())) continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // Each cell in its own colours, or the view's.
            const QAbstractItemModel* m = view->model();
            if (!m) continue;
            for (int r = 0; r < std::min(m->rowCount(), 40); ++r)
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QModelIndex i = m->index(r, c);
                    const QVariant fore = i.data(Qt::ForegroundRole), back = i.data(Qt::BackgroundRole);
                    const QPalette& p = view->viewport()->palette();
                    check(QStringLiteral("%1[%2,%3]").arg(nameOf(w)).arg(r).arg(c),
                          {fore.isValid() ? fore.value<QBrush>().color() : p.color(QPalette::Text),
                           back.isValid() ? back.value<QBrush>().color() : p.color(QPalette::Base)});
                }
            continue;
        }
        check(QStringLiteral("%1 \"%2\"").arg(nameOf(w), textOf(w).simplified().left(16)), colorsOf(w));
    }
    return found;
}

class DarkDesk : public frame_test::EveryWindow {
protected:
    void SetUp() override {
        desktop = QApplication::palette();
        QApplication::setPalette(darkPalette());
        EveryWindow::SetUp();
    }
    void TearDown() override {
        EveryWindow::TearDown();
        QApplication::setPalette(desktop);
    }
    QPalette desktop;
};

// The mode label of the staff screen: red on green, green on red, as the form draws it.
const QStringList kFormsOwnPairs = {QStringLiteral("LabelMode")};

TEST_F(DarkDesk, EveryTextOfEveryWindowReadsOnItsBackgroundUnderADarkPalette) {
    {
        // The measure meets what was wrong: a white box whose text the palette gives.
        QWidget form;
        auto* box = new QLabel(QStringLiteral("氏名"), &form);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, Qt::white);
        box->setPalette(p);
        form.show();
        EXPECT_EQ(unreadable(&form, {}).size(), 1);
    }
    deskOf(QSize(1400, 900));
    ASSERT_FALSE(HasFatalFailure());
    // The frame's title band and the menu, as they stand.
    EXPECT_TRUE(unreadable(frame->findChild<QWidget*>(QStringLiteral("PictureLabel")), {}).isEmpty())
        << unreadable(frame->findChild<QWidget*>(QStringLiteral("PictureLabel")), {}).join(u"; ").toStdString();
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(unreadable(menu(), {}).isEmpty()) << unreadable(menu(), {}).join(u"; ").toStdString();
    test::saveShot(frame, QStringLiteral("dark_frmMenu"));
    const int looked = eachWindow([&](Opened& o) {
        frame_test::everyPage(o.form, [&](const QString& page) {
            if (!o.alive) return;
            const QStringList bad = unreadable(o.form, kFormsOwnPairs);
            EXPECT_TRUE(bad.isEmpty()) << page.toStdString() << ": " << bad.join(u"; ").toStdString();
            test::saveShot(qobject_cast<QDialog*>(o.form) ? o.form : static_cast<QWidget*>(frame),
                           QStringLiteral("dark_%1_%2").arg(o.name, page.simplified()));
        });
    });
    EXPECT_GT(looked, 40);
}

// ---- fonts ----

// Whether w shows its whole text in its own font: every line across, and the lines down.
QString cutText(QWidget* w) {
    const QString text = textOf(w);
    if (text.isEmpty() || Qt::mightBeRichText(text)) return {};
    const QFontMetrics fm(w->font());
    QRect room;
    int flags = Qt::TextShowMnemonic;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->pixmap().isNull()) return {};
        room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->indent() > 0) room.adjust(l->indent(), 0, 0, 0);
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height() + 1)
                return QStringLiteral("%1 wraps to %2 of %3 px").arg(nameOf(w)).arg(l->heightForWidth(l->width())).arg(l->height());
            return {};
        }
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(c);
        room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(r);
        room = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, r);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(m).adjusted(2, 0, -2, 0);
        // A box draws one line; it is cut only when the line is lower than the font's letters.
        if (fm.ascent() > room.height() + 1)
            return QStringLiteral("%1 \"%2\" %3 px high in %4").arg(nameOf(w), text).arg(fm.ascent()).arg(room.height());
        room.setHeight(fm.height());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (label.right() >= g->width())
            return QStringLiteral("%1 \"%2\" title to %3 of %4 px").arg(nameOf(w), text).arg(label.right()).arg(g->width());
        return {};
    } else {
        return {};
    }
    const QRect need = fm.boundingRect(QRect(0, 0, 100000, 100000), flags, text);
    if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
        return QStringLiteral("%1 \"%2\" needs %3×%4 in %5×%6")
            .arg(nameOf(w), text.simplified())
            .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
    return {};
}

QStringList cutTexts(QWidget* root) {
    QStringList found;
    for (QWidget* w : shownTexts(root))
        if (const QString cut = cutText(w); !cut.isEmpty()) found << cut;
    return found;
}

class LargeFontDesk : public frame_test::EveryWindow {
protected:
    void SetUp() override {
        desktop = QApplication::font();
        QFont large(desktop);
        large.setPointSize(14);
        QApplication::setFont(large);  // the desktop's font, before the program starts
        EveryWindow::SetUp();
    }
    void TearDown() override {
        EveryWindow::TearDown();
        QApplication::setFont(desktop);
    }
    QFont desktop;
};

TEST_F(LargeFontDesk, EveryCaptionAndBoxOfEveryWindowShowsItsWholeTextUnderA14PointDesktopFont) {
    // The program's windows keep the font their layouts are made for, also when the desktop
    // gives its font again while the program runs (as a desktop theme does).
    EXPECT_EQ(QApplication::font(), ui::FormFont());
    QFont large(desktop);
    large.setPointSize(14);
    QApplication::setFont(large);
    EXPECT_EQ(QApplication::font(), ui::FormFont());
    deskOf(QSize(1400, 900));
    ASSERT_FALSE(HasFatalFailure());
    // The title band's lines as the settings load writes them.
    dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '株式会社本社'");
    LoadJigyosyoData();
    ASSERT_FALSE(frame->findChild<QLabel*>(QStringLiteral("Title"))->text().isEmpty());
    for (QWidget* part : {frame->findChild<QWidget*>(QStringLiteral("PictureLabel")), static_cast<QWidget*>(menu())}) {
        ASSERT_NE(part, nullptr);
        const QStringList cut = cutTexts(part);
        EXPECT_TRUE(cut.isEmpty()) << nameOf(part).toStdString() << ": " << cut.join(u"; ").toStdString();
    }
    test::saveShot(frame, QStringLiteral("font14_frmMenu"));
    const int looked = eachWindow([&](Opened& o) {
        frame_test::everyPage(o.form, [&](const QString& page) {
            if (!o.alive) return;
            const QStringList cut = cutTexts(o.form);
            EXPECT_TRUE(cut.isEmpty()) << page.toStdString() << ": " << cut.join(u"; ").toStdString();
            test::saveShot(qobject_cast<QDialog*>(o.form) ? o.form : static_cast<QWidget*>(frame),
                           QStringLiteral("font14_%1_%2").arg(o.name, page.simplified()));
        });
    });
    EXPECT_GT(looked, 40);
}

// ---- the keyboard ----

// The part of w its window shows (cut by every parent up to the window), in view coordinates.
QRect shownByItsWindow(const QWidget* w, const QWidget* view) {
    QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p->parentWidget() != view; p = p->parentWidget())
        r &= QRect(p->mapTo(view, QPoint(0, 0)), p->size());
    return r;
}

class SmallDesk : public frame_test::EveryWindow {
protected:
    // The window opened made the active one, as it is when the clerk has opened it: the focus is
    // in it.
    bool activated(Opened& o) {
        QWidget* top = o.window->window();
        top->activateWindow();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(o.window)) area()->setActiveSubWindow(sub);
        return QTest::qWaitForWindowActive(top, test::kWaitMs);
    }
};

// The clerk's Tab from the control that holds the focus, up to limit presses or until the walk
// comes round or stops (a box that keeps the focus after its refusal); each control focused is
// looked at by at.
void walkByTab(QWidget* form, int limit, const std::function<void(QWidget*)>& at) {
    QWidget* first = QApplication::focusWidget();
    if (!first || !form->isAncestorOf(first)) {
        // The first control of the form that Tab stops at.
        QWidget* w = form->nextInFocusChain();
        for (int i = 0; i < 2000 && w != form; ++i, w = w->nextInFocusChain())
            if (form->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        settle();
        first = QApplication::focusWidget();
    }
    if (!first || !form->isAncestorOf(first)) return;
    at(first);
    QWidget* last = first;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(last, Qt::Key_Tab);
        settle();
        QWidget* now = QApplication::focusWidget();
        if (!now || now == last || now == first || !form->isAncestorOf(now)) return;
        at(now);
        last = now;
    }
}

TEST_F(SmallDesk, TheFocusWalkedByTabStaysOnViewInEveryWindowAt1024By768) {
    deskOf(QSize(1024, 768 - 56));
    ASSERT_FALSE(HasFatalFailure());
    QWidget* view = area()->viewport();
    QStringList listing;
    const int looked = eachWindow([&](Opened& o) {
        if (!qobject_cast<QMdiSubWindow*>(o.window)) return;  // a dialog of its own fits its room
        ASSERT_TRUE(activated(o));
        int walked = 0;
        QStringList hidden;
        walkByTab(o.form, 400, [&](QWidget* f) {
            if (!o.alive) return;
            ++walked;
            // What its window shows of it is on view, or as much of that as the view holds.
            const QRect shown = shownByItsWindow(f, view);
            const QRect seen = shown & view->rect();
            const QSize want = shown.size().boundedTo(view->size());
            if (seen.width() < want.width() || seen.height() < want.height())
                hidden << QStringLiteral("%1 %2×%3 of %4×%5").arg(nameOf(f)).arg(seen.width()).arg(seen.height())
                              .arg(want.width()).arg(want.height());
        });
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(u"; ").toStdString();
        listing << QStringLiteral("%1\t%2 controls").arg(o.name).arg(walked);
    });
    EXPECT_GT(looked, 40);
    std::printf("Tab walked at 1024×768: form, controls focused\n");
    for (const QString& l : listing) std::printf("  %s\n", l.toUtf8().constData());
}

// How plainly a control shows that it has the focus: its pixels whose colour, focused against
// unfocused, differs by 3:1 or more (what the accessibility guidelines ask of a focus indicator).
int focusPixels(const QImage& focused, const QImage& unfocused) {
    if (focused.size() != unfocused.size()) return 0;
    int n = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (ui::ContrastRatio(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0) ++n;
    return n;
}

// Every button, check box, option, drop-down and tab strip the Tab reaches shows where the focus
// is, on the menu's coloured panels too: the clerk without a mouse sees what Enter or Space acts
// on. Each control is drawn focused and again once the Tab has moved on.
TEST_F(SmallDesk, TheFocusWalkedByTabIsSeenOnEveryButtonAndChoice) {
    deskOf(QSize(1024, 768 - 56));
    ASSERT_FALSE(HasFatalFailure());
    const auto shows = [](const QWidget* w) {
        if (auto* c = qobject_cast<const QComboBox*>(w)) return !c->isEditable();
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w);
    };
    int looked = 0;
    QStringList faint;
    const auto lookAt = [&](const QString& window, QWidget* form) {
        QPointer<QWidget> last;
        QImage lastFocused;
        const auto compare = [&] {
            if (!last || lastFocused.isNull() || last->hasFocus()) return;
            ++looked;
            const int n = focusPixels(lastFocused, last->grab().toImage());
            // A frame round its caption: two lines of pixels of the control's height at least.
            if (n < 2 * last->height())
                faint << QStringLiteral("%1 %2 (%3 pixels)").arg(window, nameOf(last)).arg(n);
        };
        walkByTab(form, 400, [&](QWidget* f) {
            compare();
            last = shows(f) ? f : nullptr;
            if (last) lastFocused = f->grab().toImage();
        });
        if (last && QApplication::focusWidget() == last) {
            // The walk ended on it: the focus goes back to the window to see it unfocused.
            form->setFocus(Qt::OtherFocusReason);
            settle();
        }
        compare();
    };
    app::frmMenu* m = menu();
    ASSERT_NE(m, nullptr);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m->parentWidget())) area()->setActiveSubWindow(sub);
    m->setFocus(Qt::OtherFocusReason);
    settle();
    lookAt(QStringLiteral("menu"), m);
    eachWindow([&](Opened& o) {
        ASSERT_TRUE(activated(o));
        lookAt(o.name, o.form);
    });
    EXPECT_TRUE(faint.isEmpty()) << faint.join(u"; ").toStdString();
    EXPECT_GT(looked, 100);
}

// The pages of every tab control and tab strip are turned from a control of the window by
// Ctrl+PgDn round to the first and back by Ctrl+PgUp, and by Ctrl+Tab and Ctrl+Shift+Tab where
// the frame leaves those keys to the window; a tab strip takes the focus by Tab.
TEST_F(SmallDesk, EveryPageOfEveryWindowIsTurnedFromTheKeyboard) {
    deskOf(QSize(1024, 768 - 56));
    ASSERT_FALSE(HasFatalFailure());
    int strips = 0;
    eachWindow([&](Opened& o) {
        ASSERT_TRUE(activated(o));
        for (QTabBar* bar : o.form->findChildren<QTabBar*>()) {
            if (!bar->isVisibleTo(o.form) || bar->count() < 2) continue;
            SCOPED_TRACE(nameOf(bar).toStdString());
            ++strips;
            EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus) << "the strip is passed by Tab";
            bar->setCurrentIndex(0);
            bar->setFocus();
            settle();
            const auto turn = [&](Qt::Key key, Qt::KeyboardModifiers mods, int expected) {
                QWidget* f = QApplication::focusWidget();
                ASSERT_NE(f, nullptr);
                QTest::keyClick(f, key, mods);
                settle();
                EXPECT_EQ(bar->currentIndex(), expected) << QKeySequence(key | mods).toString().toStdString();
            };
            const int n = bar->count();
            for (int i = 1; i <= n; ++i) turn(Qt::Key_PageDown, Qt::ControlModifier, i % n);
            for (int i = n - 1; i >= 0; --i) turn(Qt::Key_PageUp, Qt::ControlModifier, i);
            turn(Qt::Key_Tab, Qt::ControlModifier, 1);
            turn(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0);
            // The arrow keys on the focused strip, as on any tab strip (a page shown may take
            // the focus into itself).
            bar->setFocus();
            turn(Qt::Key_Right, Qt::NoModifier, 1);
            bar->setFocus();
            turn(Qt::Key_Left, Qt::NoModifier, 0);
            if (HasFatalFailure()) return;
        }
    });
    EXPECT_GE(strips, 3) << "the staff, item and tax-table screens have pages";
}

// The staff screen's pages by the keys, from a box of the first page: what the clerk does who
// has no mouse.
TEST_F(SmallDesk, TheStaffScreensPagesAreReachedFromABoxOfThePage) {
    deskOf(QSize(1024, 768 - 56));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(menu(), nullptr);
    menu()->cmdtou[0]->click();  // 職員登録
    settle();
    staff::FrmTou0Base* staff = nullptr;
    for (QMdiSubWindow* sub : area()->subWindowList())
        if (auto* s = dynamic_cast<staff::FrmTou0Base*>(sub->widget())) staff = s;
    ASSERT_NE(staff, nullptr) << messages.join(u'|').toStdString();
    QWidget* box = staff->SSTab1Pages[0]->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    settle();
    for (int page = 1; page < 5; ++page) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        settle();
        EXPECT_EQ(staff->SSTab1->currentIndex(), page);
        EXPECT_TRUE(staff->SSTab1Pages[size_t(page)]->isVisible());
    }
}

}  // namespace
