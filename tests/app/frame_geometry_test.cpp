// Every window fits the frame of a 1280×800 screen: the frame maximised there leaves a client
// area of 1280×780, and each screen opened in it, on every page of its tabs, lies wholly inside
// it with every button on view (a button cut off by its window or by the frame cannot be
// pressed). A dialog of its own fits the same room. The list of windows is the entry check's.
#include "frame_every_window.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <functional>
#include <QTabBar>
#include <QTabWidget>

using namespace pelkan;
using frame_test::Frame;
using frame_test::settle;

namespace {

constexpr QSize kFrameClient(1280, 780);

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The part of w the user sees: cut by each of its parents up to top.
QRect visiblePart(const QWidget* w, const QWidget* top) {
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != top->parentWidget(); p = p->parentWidget())
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return r;
}

// The problems of one page: the window outside its room, a button not wholly on view.
QStringList problems(QWidget* form, QWidget* window, const QRect& room) {
    QStringList found;
    const QRect at(window->mapTo(window->window(), QPoint(0, 0)), window->size());
    if (!room.contains(at))
        found << QStringLiteral("window %1,%2 %3×%4 outside %5×%6")
                     .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(room.width()).arg(room.height());
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(form)) continue;
        const QRect whole(b->mapTo(window->window(), QPoint(0, 0)), b->size());
        const QRect seen = visiblePart(b, window->window()) & room;
        if (seen != whole) found << QStringLiteral("button %1 \"%2\" cut").arg(nameOf(b), b->text().simplified());
    }
    return found;
}

// What is wrong with a page: the window outside the view, or a button not wholly on view, once
// the area is scrolled to it as far as its scroll bars go (a frame without scroll bars shows no
// more than its view). A dialog of its own cannot be scrolled: it must fit its room.
QStringList unreachable(QWidget* form, QWidget* window, const QRect& room, QMdiArea* area) {
    if (!qobject_cast<QMdiSubWindow*>(window)) return problems(form, window, room);
    QStringList found;
    QWidget* view = area->viewport();
    // Scrolls as a user scrolls, until the part (of w, in w's coordinates) is in view as far as
    // it fits; whether it is wholly on view then, cut by nothing around it.
    const auto reach = [&](QWidget* w, const QRect& part) {
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            const bool across = bar->orientation() == Qt::Horizontal;
            const QRect r = part.translated(w->mapTo(view, QPoint(0, 0)));
            const int nearEdge = across ? r.left() : r.top(), farEdge = across ? r.right() + 1 : r.bottom() + 1;
            const int extent = across ? view->width() : view->height();
            int move = 0;
            if (farEdge > extent) move = farEdge - extent;
            if (nearEdge - move < 0) move = nearEdge;
            if (move != 0) bar->setValue(bar->value() + move);
            settle();
        }
        const QRect whole = part.translated(w->mapTo(view, QPoint(0, 0)));
        const QRect seen = (w == window ? whole : visiblePart(w, view).intersected(whole)) & view->rect();
        return seen == whole;
    };
    // A window larger than the view is reached corner by corner: its title and close box, its far corner.
    const int corner = 32;
    const QRect parts[] = {QRect(QPoint(0, 0), window->size()).intersected(QRect(0, 0, view->width(), view->height())),
                           QRect(window->width() - corner, 0, corner, corner),
                           QRect(window->width() - corner, window->height() - corner, corner, corner)};
    for (const QRect& part : parts)
        if (!reach(window, part)) {
            const QRect at(window->mapTo(view, QPoint(0, 0)), window->size());
            found << QStringLiteral("window %1,%2 %3×%4 not reached in %5×%6")
                         .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(view->width()).arg(view->height());
            break;
        }
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(form)) continue;
        if (!reach(b, b->rect())) found << QStringLiteral("button %1 \"%2\" not reached").arg(nameOf(b), b->text().simplified());
    }
    return found;
}

class Fit : public frame_test::EveryWindow {
protected:
    using Check = std::function<QStringList(QWidget* form, QWidget* window, const QRect& room)>;
    // Opens every window of the program in the frame of client size, runs check on every page of
    // each and closes it again; prints what it looked at. A screen that finds nothing to work
    // on says so; the fit is looked at all the same.
    void everyWindow(const QSize client, const Check& check, const QString& shots) {
        deskOf(client);
        if (HasFatalFailure()) return;
        QStringList listing;
        // The menu first, as it stands in the frame.
        if (app::frmMenu* m = menu()) {
            const QStringList p = check(m, subOf(m), frameView());
            EXPECT_TRUE(p.isEmpty()) << "frmMenu: " << p.join(QStringLiteral("; ")).toStdString();
            test::saveShot(frame, shots + QStringLiteral("_frmMenu"));
        }
        const int looked = eachWindow(
            [&](Opened& o) {
                QStringList pages;
                frame_test::everyPage(o.form, [&](const QString& page) {
                    if (!o.alive) return;
                    const QStringList p = check(o.form, o.window, o.room);
                    EXPECT_TRUE(p.isEmpty()) << page.toStdString() << ": " << p.join(QStringLiteral("; ")).toStdString();
                    pages << page + (p.isEmpty() ? QString() : QStringLiteral(" (") + p.join(QStringLiteral("; ")) + u')');
                    test::saveShot(qobject_cast<QDialog*>(o.form) ? o.form : static_cast<QWidget*>(frame),
                                   QStringLiteral("%1_%2_%3").arg(shots, o.name).arg(pages.size()));
                });
                const QSize size = o.window->size();
                listing << o.name + u'\t' + QString::number(size.width()) + u'×' + QString::number(size.height()) + u'\t' +
                               pages.join(QStringLiteral(", "));
            },
            [&](const QString& name, const QStringList& said) {
                listing << name + QStringLiteral("\tclosed on opening: ") + said.join(u'|');
            });
        EXPECT_GT(looked, 40);
        std::printf("frame fit at %d×%d: form, window size, pages looked at\n", client.width(), client.height());
        for (const QString& l : listing) std::printf("  %s\n", l.toUtf8().constData());
    }
};

}  // namespace

TEST_F(Fit, EveryWindowAndItsButtonsFitTheFrameOfA1280By800ScreenOnEveryPage) {
    everyWindow(kFrameClient, [](QWidget* form, QWidget* window, const QRect& room) { return problems(form, window, room); },
                QStringLiteral("fit"));
}

// The desks clerks have: 1024×768, and 1366×768 at a scale of 1.25 (1093×614 of the program's
// pixels), each maximised frame under a title bar and a panel. A window larger than the area is
// scrolled to; each window and every button of it on every page is reached by the mouse.
TEST_F(Fit, EveryWindowAndItsButtonsAreReachedOnSmallAndScaledScreens) {
    const struct {
        const char* desk;
        QSize client;
    } desks[] = {{"1024x768", QSize(1024, 768 - 56)}, {"1366x768_at_1.25", QSize(1366 * 4 / 5, 768 * 4 / 5 - 56)}};
    for (const auto& d : desks) {
        SCOPED_TRACE(d.desk);
        everyWindow(d.client,
                    [this](QWidget* form, QWidget* window, const QRect& room) { return unreachable(form, window, room, area()); },
                    QStringLiteral("reach_%1").arg(QString::fromLatin1(d.desk)));
        if (HasFatalFailure()) return;
    }
}

namespace {

// A window its layout places is opened no larger than the view of a 1024×768 desk where the
// layout lets it shrink: it needs no scrolling. One that places its controls itself is reached
// by scrolling (the test above).
TEST_F(Fit, AWindowItsLayoutPlacesFitsTheViewWhereItCanShrink) {
    everyWindow(QSize(1024, 768 - 56),
                [](QWidget* form, QWidget* window, const QRect& room) {
                    auto* sub = qobject_cast<QMdiSubWindow*>(window);
                    if (!sub || !form->layout()) return QStringList();
                    const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize()) + (sub->size() - form->size());
                    if (least.width() > room.width() || least.height() > room.height()) return QStringList();
                    return problems(form, window, room);
                },
                QStringLiteral("fit_layout"));
}

}  // namespace
