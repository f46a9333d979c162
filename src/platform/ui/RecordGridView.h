#pragma once
// The data-bound grid of the program's table editors (tax tables, the master lists): Delete
// removes the rows chosen by their record selectors, a grid that moves on commit goes to the
// next column after a value is stored, a refused value stays in its editor, and a cell being
// edited can be stored on demand. Its cells' editors outlast the window's losing its activation
// (a message box, another program).
#include "platform/ui/RecordsetTableModel.h"

#include <QTableView>

namespace pelkan::ui {

class RecordGridView : public QTableView {
    Q_OBJECT
public:
    // moveOnCommit: after a stored value the next column of the row takes the cursor, and the
    // columns share the grid's width evenly; otherwise the columns can be widened.
    RecordGridView(RecordsetTableModel* model, bool moveOnCommit, QWidget* parent = nullptr);
    RecordsetTableModel* recordsetModel() const { return model_; }
    // Stores a cell being edited, so a page switch or close loses nothing typed. False when the
    // model refused it: the editor stays open with the typed text.
    bool commitPending();

signals:
    // The model refused a value; the owner shows the message.
    void refused(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void store(QWidget* editor);  // hands the editor's value to the model

    RecordsetTableModel* model_;
    bool moveOnCommit_;
    bool refusedNow_ = false;
    bool committed_ = false;
    bool storing_ = false;  // a value is with the model (its refusal may be on screen)
    QWidget* refusedEditor_ = nullptr;  // the editor whose value the model refused last, with that value
    QString refusedText_;
};

}  // namespace pelkan::ui
