#include "platform/ui/Twips.h"

#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace pelkan::ui {

int twipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

double pixelsToTwips(int pixels) { return double(pixels) * TwipsPerPixel; }

QRect twipsRect(double left, double top, double width, double height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void placeTwips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(twipsRect(left, top, width, height));
}

QWidget* formWindow(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()); sub && sub->widget() == form) return sub;
    return form;
}

QSize formSizePixels(QWidget* form) {
    QWidget* w = formWindow(form);
    return w->isWindow() ? w->frameGeometry().size() : w->size();
}

void moveFormPixels(QWidget* form, QPoint topLeft) {
    QWidget* w = formWindow(form);
    if (w->isWindow()) {
        // A top-level form is placed on its screen, frame included (QWidget::move does that).
        const QScreen* s = w->screen();
        w->move(s ? s->geometry().topLeft() + topLeft : topLeft);
    } else {
        w->move(topLeft);
    }
}

void moveFormTwips(QWidget* form, double left, double top) {
    moveFormPixels(form, QPoint(twipsToPixels(left), twipsToPixels(top)));
}

void resizeFormTwips(QWidget* form, double width, double height) {
    QWidget* w = formWindow(form);
    QSize size(twipsToPixels(width), twipsToPixels(height));
    if (w->isWindow() && w->frameGeometry().size() != w->size())  // outer size asked: take the frame off
        size -= w->frameGeometry().size() - w->size();
    w->resize(size);
}

}  // namespace pelkan::ui
