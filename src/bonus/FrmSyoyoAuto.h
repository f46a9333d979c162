#pragma once
// The batch bonus registration (caption 給与自動登録): one rate per wage type for every listed
// employee of the bonus input screen that opened it, one employee per timer tick, until the
// list ends or ｷｬﾝｾﾙ stops it; the end says which of the two it was.
#include "bonus/SyoyoAuto.h"
#include "common/BatchRunNote.h"
#include "monthly/MonthlyStore.h"
#include "platform/ui/RunProgress.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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
    void tick();
    void endRun();
    QPointer<QWidget> owner_;
    SyoyoAutoTarget* target_;
    QTimer* timer_;
    std::unique_ptr<SyoyoAutoRun> run_;
    std::unique_ptr<ui::RunProgress> progress_;
    BatchRunNote note_;
    // The note is brought up to date as each employee's row is stored, not once the next is shown.
    std::unique_ptr<monthly::RowSavedWatch> savedWatch_;
    int savedRows_ = 0;
    bool ticking_ = false;
};

}  // namespace pelkan::bonus
