#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pelkan::ui {

QScreen* screenOf(const QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QSize screenSizePixels(const QScreen* s) { return s ? s->geometry().size() : QSize(); }

int panelHeightPixels(const QScreen* s) {
    return s ? s->geometry().height() - s->availableGeometry().height() : 0;
}

QPointF centeredPositionTwips(const CenterMetrics& m) {
    const float left = (float(m.screenWidth) - float(m.windowWidth)) / 2.0f;
    const float top = (float(m.screenHeight) - float(m.windowHeight) - 2.0f * float(m.titleBandHeight) -
                       float(m.taskbarPixels) * float(m.twipsPerPixelY)) / 2.0f;
    return QPointF(left, top);
}

}  // namespace pelkan::ui

namespace pelkan {

QRect ReportWindowRect() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return QRect(QPoint(0, 0), ui::screenSizePixels(s));
}

}  // namespace pelkan
