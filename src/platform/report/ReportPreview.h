#pragma once
// The preview window of a report run or a page designer: one page at a time with page
// navigation, zoom, printing through the printer dialog and closing; callers may add tools.
#include "platform/report/PageModel.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScreen;
class QScrollArea;
class QToolBar;

namespace report {

class PageView;

// The screen of the program's frame (the active window's), where its windows open.
QScreen* frameScreen();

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
    // Places the window at r, measured from the corner of the frame's screen (the desks the
    // callers were made for had one screen); an invalid r fits the window to that screen.
    void placeOnScreen(const QRect& r);
    // Appends a tool to the tool bar; clicking it emits toolClicked(id).
    QAction* addTool(const QString& caption, int id);
    // Prints through the printer dialog; false when the user cancels.
    bool printWithDialog();
    // Prints on a printer set up as the dialog leaves it, telling the clerk what the printer did;
    // false when nothing was printed.
    bool printOn(QPrinter& printer);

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
