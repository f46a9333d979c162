#include "platform/ui/FunctionKeys.h"

#include <QKeyEvent>

namespace pelkan::ui {

int FunctionKeyIndex(const QEvent* e) {
    if (!e || e->type() != QEvent::KeyPress)
        return -1;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key >= Qt::Key_F1 && key <= Qt::Key_F12 ? key - Qt::Key_F1 : -1;
}

bool PressFunctionKey(const QEvent* e, int count, const std::function<void(int)>& press) {
    const int index = FunctionKeyIndex(e);
    if (index < 0 || index >= count)
        return false;
    press(index);
    return true;
}

}  // namespace pelkan::ui
