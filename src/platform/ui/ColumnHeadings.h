#pragma once
// Headings over a grid whose own header is hidden: each label stands over its column (or over
// a run of columns), following the columns' widths and the grid's sideways scroll, and a
// column sized by the user or the screen is widened to its heading, so that a heading is never
// cut or over another column.
#include <QList>
#include <QWidget>

class QLabel;
class QTableView;

namespace pelkan::ui {

class ColumnHeadings : public QWidget {
public:
    explicit ColumnHeadings(QTableView* grid, QWidget* parent = nullptr);
    // label over the columns first..last (last -1: first alone), on heading line `line`, 0 the top.
    void add(QLabel* label, int first, int last = -1, int line = 0);
    // The columns share the grid's width evenly, whatever its scroll bars leave of it, so that
    // none stands beyond it (the header's own stretching is not redone while it is hidden).
    void shareWidth() { share_ = true; placeLater(); }
    // Puts the labels over their columns now (done by itself whenever the grid changes).
    void place();
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Heading {
        QLabel* label;
        int first, last, line;
    };
    int lineHeight() const;
    void placeLater();

    QTableView* grid_;
    QList<Heading> headings_;
    bool pending_ = false;
    bool share_ = false;
};

}  // namespace pelkan::ui
