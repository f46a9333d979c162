#pragma once
// The editor of a grid's cell, as every grid of the program opens it: it ends only when the user
// leaves it (Enter, Tab, Escape, a click elsewhere in the window), never because the window lost
// its activation. A message box, a popup or another program taking the activation leaves the
// editor open with its text, and the window's activation coming back gives it the focus again;
// Qt's own delegate would store or drop the text then, and a refusal's message would end the
// edit of the very cell it refused.
#include <QStyledItemDelegate>

namespace pelkan::ui {

class CellEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Selects the whole text of a cell's editor that was refused, so what is typed next replaces it.
void SelectRefusedText(QWidget* editor);

}  // namespace pelkan::ui
