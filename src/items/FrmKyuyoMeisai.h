#pragma once
// The payslip layout editors: the 24/30-item editor and the 20-item editor are one screen over
// MeisaiLayoutModel, differing in their profile (ranges, help text, the move to 24 items).
#include "items/MeisaiLayoutModel.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace pelkan::items {

class FrmKyuyoMeisaiBase : public QWidget {
    Q_OBJECT
public:
    MeisaiLayoutModel& model() { return *model_; }
    int tab() const;
    void showTab(int tab);

    QTabWidget* SSTab1;
    std::array<QLabel*, 4> Label7{};
    std::array<QTableView*, 4> DBGrid1{};
    QGroupBox* Frame1;
    QPlainTextEdit* Text1;
    QLabel* Label8;
    QLabel* LabelKintai;
    QLabel* Label10;
    QLabel* Label11;
    QComboBox* CmbKeisan;
    QComboBox* CmbKintai;
    QComboBox* CmbKazei;
    QComboBox* CmbKyuyo;
    QPushButton* CommandKijun;
    QPushButton* CmdKyuyo;
    QPushButton* CmdSyoyo;
    QPushButton* CmdEnd;
    report::ReportControl Report1;

Q_SIGNALS:
    // A print button: 0 the salary layout, 1 the bonus layout (pending edits already written).
    void printRequested(int layout);

protected:
    FrmKyuyoMeisaiBase(const QString& formName, MeisaiProfile profile, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void unloadStep() {}

private:
    void rowSync(int tab, int previousColumn);
    void showLists(int tab);
    void chooseCode(int list);
    QComboBox* list(int i) const;
    void commitPending();

    MeisaiLayoutModel* model_;
};

class FrmKyuyoMeisai_24_ITEM : public FrmKyuyoMeisaiBase {
    Q_OBJECT
public:
    explicit FrmKyuyoMeisai_24_ITEM(QWidget* parent = nullptr);

protected:
    void unloadStep() override { model().markMoved(); }
};

class FrmKyuyoMeisai : public FrmKyuyoMeisaiBase {
    Q_OBJECT
public:
    explicit FrmKyuyoMeisai(QWidget* parent = nullptr);
};

}  // namespace pelkan::items
