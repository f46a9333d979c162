/*
 * Lays out heading labels in a strip and keeps them in step with a table's columns. Header, resize
 * and layout changes go through placeLater(), which folds a burst of them into one place() when
 * control returns to the event loop; sideways scrolling calls place() at once. place() first
 * settles the column widths, then reads the resulting positions and sets each label's geometry.
 */
#include "platform/ui/ColumnHeadings.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace pelkan::ui {

ColumnHeadings::ColumnHeadings(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { placeLater(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { placeLater(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { placeLater(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    // Both are watched because the viewport can change size while the grid does not, as when a
    // scroll bar appears.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

void ColumnHeadings::add(QLabel* label, int first, int last, int line) {
    // The strip becomes the label's parent, and so its owner. Changing the parent hides a widget,
    // so the label stays unseen until place() shows it.
    label->setParent(this);
    label->setAlignment(Qt::AlignCenter);
    headings_.append({label, first, last < 0 ? first : last, line});
    updateGeometry();
    placeLater();
}

int ColumnHeadings::lineHeight() const { return fontMetrics().height() + 4; }

QSize ColumnHeadings::sizeHint() const {
    int lines = 0;
    for (const Heading& h : headings_)
        lines = qMax(lines, h.line + 1);
    return {grid_->sizeHint().width(), lines * lineHeight()};
}

void ColumnHeadings::placeLater() {
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { place(); });
}

void ColumnHeadings::place() {
    // Cleared before any width is set, so that a resize signal raised below can queue another
    // pass. That pass skips the widths that are already right.
    pending_ = false;
    if (share_ && grid_->model()) {
        QList<int> shown;
        for (int c = 0; c < grid_->model()->columnCount(); ++c)
            if (!grid_->isColumnHidden(c)) shown << c;
        const int width = grid_->viewport()->width();
        // A viewport of 100 with three shown columns gives 33, 33 and 100 - 66 = 34.
        for (int i = 0; i < shown.size(); ++i) {
            // The last column takes what the division leaves.
            const int w = i + 1 < shown.size() ? width / int(shown.size()) : width - (width / int(shown.size())) * i;
            if (grid_->columnWidth(shown[i]) != w) grid_->setColumnWidth(shown[i], w);
        }
    }
    // A column narrower than its own heading is widened first, so the heading is read whole
    // (a column the header sizes itself keeps its size).
    const QHeaderView* header = grid_->horizontalHeader();
    for (const Heading& h : headings_)
        if (!share_ && h.first == h.last && grid_->model() && h.first < grid_->model()->columnCount() &&
            (header->sectionResizeMode(h.first) == QHeaderView::Interactive ||
             header->sectionResizeMode(h.first) == QHeaderView::Fixed) &&
            !(header->stretchLastSection() && h.first == grid_->model()->columnCount() - 1)) {
            // A label 74 wide needs 80: a column of 60 is widened to 80, one of 100 stays. This
            // runs before the positions are read below, since widening one column shifts those
            // after it.
            const int needed = h.label->sizeHint().width() + 6;
            if (!grid_->isColumnHidden(h.first) && grid_->columnWidth(h.first) < needed)
                grid_->setColumnWidth(h.first, needed);
        }
    // The columns stand in the grid's viewport: their left edges in this strip's coordinates.
    const int origin = mapFromGlobal(grid_->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const int viewRight = mapFromGlobal(grid_->viewport()->mapToGlobal(QPoint(grid_->viewport()->width(), 0))).x();
    const int count = grid_->model() ? grid_->model()->columnCount() : 0;
    for (const Heading& h : headings_) {
        int left = -1, right = -1;
        for (int c = h.first; c <= h.last && c < count; ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            const int x = grid_->columnViewportPosition(c);
            if (left < 0)
                left = x;
            right = x + grid_->columnWidth(c);
        }
        if (left < 0) {
            h.label->hide();
            continue;
        }
        // Cut at the grid's edges, as the columns under it are.
        const int l = qMax(origin + left, origin), r = qMin(origin + right, viewRight);
        // A column wholly past the right edge gets r below l: with viewRight 300, one from 320 to
        // 400 gives l 320 and r 300, so the width is held at 0 and the label hidden.
        h.label->setGeometry(l, h.line * lineHeight(), qMax(0, r - l), lineHeight());
        h.label->setVisible(r > l);
    }
}

bool ColumnHeadings::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        // Deferred because a filter runs before the watched widget handles the event, when the
        // grid's layout is not yet up to date.
        placeLater();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pelkan::ui
