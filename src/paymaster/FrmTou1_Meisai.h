#pragma once
// The amount grid embedded in the pay master screen: one box per pay and deduction item and
// the June resident-tax box. It holds no payroll logic: its events go to the screen.
#include "platform/ui/ControlArray.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace pelkan::paymaster {

class PayMasterForm;

class AmountGrid : public QWidget {
public:
    AmountGrid(int half, const QString& formName, QWidget* parent = nullptr);
    int half() const { return half_; }
    int boxCount() const { return 2 * half_; }

    ui::ControlArray<QLineEdit> Kingaku;  // 1..2N
    ui::ControlArray<QLabel> LblTanka;    // 1..2N
    QLineEdit* KingakuJuminZei6;
    PayMasterForm* KyuyoForm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int half_;
};

class FrmTou1_Meisai20 : public AmountGrid {
public:
    explicit FrmTou1_Meisai20(QWidget* parent = nullptr) : AmountGrid(20, QStringLiteral("FrmTou1_Meisai20"), parent) {}
};

class FrmTou1_Meisai26 : public AmountGrid {
public:
    explicit FrmTou1_Meisai26(QWidget* parent = nullptr) : AmountGrid(26, QStringLiteral("FrmTou1_Meisai26"), parent) {}
};

}  // namespace pelkan::paymaster
