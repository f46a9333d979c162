#include "platform/ui/CellEditDelegate.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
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

RefusedTextReopens::RefusedTextReopens(QAbstractItemView* view) : CellEditDelegate(view), view_(view) {}

void RefusedTextReopens::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (pending_ && pendingIndex_ == index) {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            e->setText(*pending_);
            pending_.reset();
            return;
        }
    }
    CellEditDelegate::setEditorData(editor, index);
}

bool RefusedTextReopens::refuses(QAbstractItemModel* model, const QModelIndex& index, const QString& text) const {
    return !model->setData(index, text, Qt::EditRole);
}

void RefusedTextReopens::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    const QString text = e->text();
    if (text == index.data(Qt::EditRole).toString()) return;
    if (!refuses(model, index, text)) return;
    pending_ = text;
    pendingIndex_ = index;
    // The view opens the cell's editor again, on the refused text, once it has closed this one;
    // it selects the text of an editor it opens.
    QPointer<QAbstractItemView> view = view_;
    const QPersistentModelIndex at = index;
    QTimer::singleShot(0, view, [view, at] {
        if (!view || !at.isValid()) return;
        view->setCurrentIndex(at);
        view->edit(at);
    });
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
