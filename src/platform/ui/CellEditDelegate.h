#pragma once
// The editor of a grid's cell, as every grid of the program opens it: it ends only when the user
// leaves it (Enter, Tab, Escape, a click elsewhere in the window), never because the window lost
// its activation. A message box, a popup or another program taking the activation leaves the
// editor open with its text, and the window's activation coming back gives it the focus again;
// Qt's own delegate would store or drop the text then, and a refusal's message would end the
// edit of the very cell it refused.
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <optional>

class QAbstractItemView;

namespace pelkan::ui {

class CellEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A cell whose text, once refused, opens again with that text selected, so the user corrects it
// rather than loses it; for the grids whose view closes the editor as the user leaves it. Nothing
// typed: nothing written.
class RefusedTextReopens : public CellEditDelegate {
public:
    explicit RefusedTextReopens(QAbstractItemView* view);

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Stores the typed text; true when it is refused (whoever refuses it tells the user).
    virtual bool refuses(QAbstractItemModel* model, const QModelIndex& index, const QString& text) const;

private:
    QAbstractItemView* view_;
    mutable std::optional<QString> pending_;
    mutable QPersistentModelIndex pendingIndex_;
};

// Selects the whole text of a cell's editor that was refused, so what is typed next replaces it.
void SelectRefusedText(QWidget* editor);

}  // namespace pelkan::ui
