#include "platform/ui/CellEditDelegate.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace pelkan::ui {

bool CellEditDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            return false;  // the window comes back to this editor; nothing to store or close
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void SelectRefusedText(QWidget* editor) {
    auto* box = qobject_cast<QLineEdit*>(editor);
    if (!box) return;
    box->selectAll();
    // A refusal told on the editor's focus-out is followed by the line edit's own handling of
    // it, which clears the selection: selected again once that event is through.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus() || !box->isActiveWindow()) box->selectAll();
    });
}

}  // namespace pelkan::ui
