#pragma once
// The withholding-slip designers: a profile drawn with the page designer, one A4 page of four
// copies per selected year-end row, shown in the report preview. Each year's designer is a thin
// class over this with its own profile and one shared instance.
#include "platform/report/PageDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "slips/rules/SlipFetch.h"

#include <QObject>
#include <QPointer>

namespace jet {
class Database;
}

namespace pelkan::slips {

// The tool of the preview that closes it (the engine's own tools stay as they are).
inline constexpr int kCloseTool = 999;
inline const QString kCloseToolCaption = QStringLiteral(" 閉じる [&E]...");

// Draws one slip page: every copy's grid at its offset, then the copy's own extras.
class SlipPainter {
public:
    explicit SlipPainter(const SlipProfile& profile);
    void drawPage(report::PageDesigner& d, const SlipValues& values) const;

private:
    struct Placed {
        const SlipElement* e;
        QString name;  // with the copy digit for the grid
        QRectF rect;
        SlipFont font;
    };
    static void keepAmountsClear(QList<Placed>& copy);

    const SlipProfile& p_;
    std::array<QList<Placed>, 4> copies_;
};

// One run: the rows of the selection read, each page filled and drawn when it is asked for; the
// year captions from the settings record. Database failures throw. notices, when given, gets a
// line for each employee whose slip left a box empty because its count was wrong; the rows are
// gone through for it once, telling progress (a stop throws report::RunStopped).
report::ReportDocument RunSlips(const SlipProfile& profile, jet::Database& kyuyo, jet::Database& syokuin,
                                const SlipSelection& sel, int genzaiNendo, QStringList* notices = nullptr,
                                Progress* progress = nullptr);

class SlipReport : public QObject {
    Q_OBJECT
public:
    explicit SlipReport(const SlipProfile& profile, QObject* parent = nullptr);
    ~SlipReport() override;

    const SlipProfile& profile() const { return p_; }

    // Stores the choice and shows the preview of a new run without waiting; a preview of an
    // earlier run still open shows the new pages. A failure is reported and shows nothing.
    void MeShow(qint32 Syozoku, qint16 Taisoku);

    qint32 Syozoku = -1;
    qint16 Taisoku = -1;

    report::ReportPreview* previewWindow() const { return preview_; }

private:
    void showDocument(report::ReportDocument doc);

    const SlipProfile& p_;
    QPointer<report::ReportPreview> preview_;
};

// The shared instance of a designer, made on first use; nullptr for a name this build lacks.
SlipReport* SlipDesigner(const QString& formName);

}  // namespace pelkan::slips
