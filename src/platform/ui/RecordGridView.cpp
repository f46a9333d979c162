#include "platform/ui/RecordGridView.h"

#include "platform/ui/CellEditDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace pelkan::ui {

RecordGridView::RecordGridView(RecordsetTableModel* model, bool moveOnCommit, QWidget* parent)
    : QTableView(parent), model_(model), moveOnCommit_(moveOnCommit) {
    model_->setParent(this);
    setModel(model_);
    setItemDelegate(new CellEditDelegate(this));
    horizontalHeader()->hide();  // the labels above the grid name the columns
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Grids that move on commit share the width evenly, as their captions above do; the others can be widened.
    horizontalHeader()->setSectionResizeMode(moveOnCommit_ ? QHeaderView::Stretch : QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    if (model_->readOnly()) setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(model_, &RecordsetTableModel::refused, this, [this](const QString& message) {
        refusedNow_ = true;
        emit refused(message);
    });
}

bool RecordGridView::commitPending() {
    if (state() != QAbstractItemView::EditingState) return true;
    QWidget* ed = indexWidget(currentIndex());
    if (!ed) return true;
    store(ed);
    if (!committed_) {
        // Refused (and told): the editor keeps what was typed for the user to mend.
        ed->setFocus();
        SelectRefusedText(ed);
        return false;
    }
    committed_ = false;
    QTableView::closeEditor(ed, QAbstractItemDelegate::NoHint);
    return true;
}

void RecordGridView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !model_->readOnly() && state() != QAbstractItemView::EditingState) {
        QList<int> rows;
        for (const QModelIndex& i : selectionModel()->selectedRows())
            if (i.row() < model_->recordCount()) rows << i.row();
        if (!rows.isEmpty()) {
            std::sort(rows.begin(), rows.end(), std::greater<>());
            for (int r : rows) model_->removeRows(r, 1);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void RecordGridView::commitData(QWidget* editor) {
    // A commit asked while a refusal is being told (its message box runs the events: the
    // Enter's queued commit, the focus leaving) is of the value being stored: that store decides.
    if (storing_) return;
    // Enter and the focus leaving both commit; a value refused once is not refused again until
    // it is changed, so the user is told once.
    const auto* box = qobject_cast<QLineEdit*>(editor);
    if (refusedNow_ && editor == refusedEditor_ && box && box->text() == refusedText_) {
        committed_ = false;
        return;
    }
    store(editor);
}

void RecordGridView::store(QWidget* editor) {
    refusedNow_ = false;
    storing_ = true;
    QTableView::commitData(editor);
    storing_ = false;
    committed_ = !refusedNow_;
    const auto* box = qobject_cast<QLineEdit*>(editor);
    refusedEditor_ = refusedNow_ ? editor : nullptr;
    refusedText_ = refusedNow_ && box ? box->text() : QString();
}

void RecordGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A value still with the model (its refusal on screen) keeps its editor.
    if (storing_) return;
    // A value the model refused stays in its editor, as typed, until it is mended or Escape
    // drops it.
    if (refusedNow_ && hint != QAbstractItemDelegate::RevertModelCache) {
        editor->setFocus();
        SelectRefusedText(editor);
        return;
    }
    refusedNow_ = false;
    refusedEditor_ = nullptr;
    const QModelIndex at = currentIndex();
    const bool move = moveOnCommit_ && committed_ && at.isValid() && at.column() < model_->columnCount() - 1 &&
                      (hint == QAbstractItemDelegate::NoHint || hint == QAbstractItemDelegate::SubmitModelCache);
    committed_ = false;
    QTableView::closeEditor(editor, hint);
    if (move) setCurrentIndex(model_->index(at.row(), at.column() + 1));
}

}  // namespace pelkan::ui
