#include "platform/ui/WindowLong.h"

#include <QByteArray>
#include <QVariant>
#include <QWidget>

namespace pelkan {

namespace {
QByteArray windowLongProperty(qint32 index) { return "pelkanWindowLong" + QByteArray::number(index); }
}  // namespace

qint32 CallSetWindowLong(QWidget* window, qint32 index, qint32 newValue) {
    (void)GetPlatformId();
    const qint32 previous = GetWindowLongValue(window, index);
    window->setProperty(windowLongProperty(index).constData(), newValue);
    return previous;
}

qint32 GetWindowLongValue(const QWidget* window, qint32 index) {
    return window->property(windowLongProperty(index).constData()).toInt();
}

qint32 GetPlatformId() {
    static const qint32 id = 2;
    return id;
}

}  // namespace pelkan
