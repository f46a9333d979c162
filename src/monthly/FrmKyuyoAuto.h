#pragma once
// 給与自動登録: enters the days or hours worked for every listed employee of the open monthly
// input screen, one employee per timer tick, until the list ends or ｷｬﾝｾﾙ stops it.
#include "monthly/BatchStepDriver.h"
#include "monthly/KyuyoAuto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace pelkan::monthly {

class FrmKyuyoAuto : public QWidget {
public:
    explicit FrmKyuyoAuto(QWidget* parent = nullptr);
    ~FrmKyuyoAuto() override;

    QLineEdit *TxtNisu, *TxtJikan;
    QPushButton *CmdRun, *CmdCan;
    QLabel* LblHelp;
    QTimer* Timer1;
    bool Jikkochu = false;

    void CmdRun_Click();
    void CmdCan_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<KyuyoAutoRun> run_;
    std::unique_ptr<BatchStepDriver> driver_;
    int total_ = 0;
};

}  // namespace pelkan::monthly
