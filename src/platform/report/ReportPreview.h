#pragma once
// The preview window of a report run or a page designer: one page at a time with page
// navigation, zoom, printing through the printer dialog and closing; callers may add tools.
#include "platform/report/PageModel.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace report {

class PageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument doc, QWidget* parent = nullptr);

    const ReportDocument& document() const { return doc_; }
    void setDocument(ReportDocument doc);
    int currentPage() const { return current_; }  // from 0
    void showPage(int index);
    double zoom() const { return zoom_; }  // 1.0 is the sheet's real size
    void setZoom(double zoom);
    // Sizes the window to the screen's available area (above the task bar).
    void fitToScreen();
    // Appends a tool to the tool bar; clicking it emits toolClicked(id).
    QAction* addTool(const QString& caption, int id);
    // Prints through the printer dialog; false when the user cancels.
    bool printWithDialog();

Q_SIGNALS:
    void toolClicked(int id);

private:
    void updateState();

    ReportDocument doc_;
    int current_ = 0;
    double zoom_ = 1.0;
    QToolBar* toolbar_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
    QAction *first_ = nullptr, *prev_ = nullptr, *next_ = nullptr, *last_ = nullptr;
};

}  // namespace report
