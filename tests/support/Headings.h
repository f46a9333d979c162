#pragma once
// Headings of a grid as the user reads them: each over its own columns, and whole.
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace pelkan::test {

// heading stands over the columns first..last of grid (its centre within them, as the screen
// shows them) and is read whole: not narrower than its text, nor cut off by what holds it.
inline void expectHeadingOver(const QLabel* heading, const QTableView* grid, int first, int last, const std::string& what) {
    ASSERT_NE(heading, nullptr) << what;
    EXPECT_TRUE(heading->isVisible()) << what << " is not on view";
    const int left = grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(first), 0)).x();
    const int right = grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(last) + grid->columnWidth(last), 0)).x();
    const int centre = heading->mapToGlobal(heading->rect().center()).x();
    EXPECT_TRUE(centre >= left && centre <= right) << what << ": centred at " << centre << ", its columns from " << left
                                                   << " to " << right;
    EXPECT_GE(heading->width(), heading->sizeHint().width()) << what << " is cut";
    EXPECT_EQ(heading->visibleRegion().boundingRect(), heading->rect()) << what << " is cut off";
}

}  // namespace pelkan::test
