#pragma once
// The batch bonus registration (caption 給与自動登録): one rate per wage type for every listed
// employee of the bonus input screen that opened it, one employee per timer tick, until the
// list ends or ｷｬﾝｾﾙ stops it; the end says which of the two it was.
#include "bonus/SyoyoAuto.h"
#include "monthly/BatchStepDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

namespace pelkan::bonus {

class FrmSyoyoAuto : public QWidget {
public:
    // owner: the screen's window, kept disabled while the dialog is open; target: what it drives.
    FrmSyoyoAuto(QWidget* owner, SyoyoAutoTarget* target);
    ~FrmSyoyoAuto() override;

    QLineEdit *TxtTuki, *TxtNiti, *TxtJikan;
    QLabel* LblHelp;
    QPushButton *CmdCan, *CmdRun;
    bool Jikkochu = false;

    void CmdRun_Click();
    void CmdCan_Click();
    // The screen that opened it closes: a run stops where it is and the dialog closes with it.
    void targetClosed();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> owner_;
    SyoyoAutoTarget* target_;
    std::unique_ptr<SyoyoAutoRun> run_;
    std::unique_ptr<monthly::BatchStepDriver> driver_;
};

}  // namespace pelkan::bonus
