#pragma once
// The batch calculation dialog 計算の実行: recalculates and saves the shown master or those of
// every listed employee of the checked pay types, by driving the open pay master form.
#include "platform/ui/ControlArray.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pelkan::paymaster {

class FormKeisan : public QDialog {
public:
    explicit FormKeisan(QWidget* parent = nullptr);

    ui::ControlArray<QRadioButton> OptionSel;  // 0 "表示者", 1 "全員"
    QCheckBox *CheckNenpo, *CheckGekkyu, *CheckNikkyu, *CheckJikyu;
    QLabel* LabelMsg;
    QPushButton *CommandExec, *CommandClose;

    void CommandExec_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void releaseTarget();
    bool released_ = false;
};

}  // namespace pelkan::paymaster
