#include "paymaster/FormKeisan.h"

#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "paymaster/KeisanTarget.h"
#include "platform/ui/RunProgress.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>

namespace pelkan::paymaster {

FormKeisan::FormKeisan(QWidget* parent) : QDialog(parent), OptionSel(this) {
    setObjectName(QStringLiteral("FormKeisan"));
    setWindowTitle(QStringLiteral("計算の実行"));
    ui::resizeFormTwips(this, 4800, 3600);
    setFixedSize(size());
    auto* frame = new QGroupBox(this);
    ui::placeTwips(frame, 120, 120, 4500, 600);
    auto* group = new QButtonGroup(this);
    const QString options[2] = {QStringLiteral("表示者"), QStringLiteral("全員")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(options[i], frame);
        ui::placeTwips(r, 240 + 2000 * i, 180, 1800, 300);
        group->addButton(r);
        OptionSel.add(i, r);
    }
    auto* types = new QGroupBox(QStringLiteral("対象者の選択"), this);
    ui::placeTwips(types, 120, 840, 4500, 1200);
    auto check = [types](const char* text, double l, double t) {
        auto* c = new QCheckBox(QString::fromUtf8(text), types);
        ui::placeTwips(c, l, t, 1800, 300);
        return c;
    };
    CheckNenpo = check("年俸者", 240, 300);
    CheckGekkyu = check("月給者", 2240, 300);
    CheckNikkyu = check("日給者", 240, 720);
    CheckJikyu = check("時給者", 2240, 720);
    LabelMsg = new QLabel(this);
    ui::placeTwips(LabelMsg, 120, 2160, 4500, 300);
    CommandExec = new QPushButton(QStringLiteral("計算実行"), this);
    ui::placeTwips(CommandExec, 1200, 2700, 1500, 450);
    CommandClose = new QPushButton(QStringLiteral("閉じる"), this);
    ui::placeTwips(CommandClose, 3000, 2700, 1500, 450);
    connect(CommandExec, &QPushButton::clicked, this, [this] { CommandExec_Click(); });
    connect(CommandClose, &QPushButton::clicked, this, [this] { close(); });

    if (KeisanTarget* t = FindKeisanTarget())
        t->setTargetEnabled(false);
    CenterForm(this);
}

void FormKeisan::CommandExec_Click() {
    BatchChoice c;
    c.option = OptionSel[0]->isChecked() ? 0 : OptionSel[1]->isChecked() ? 1 : -1;
    c.nenpo = CheckNenpo->isChecked();
    c.gekkyu = CheckGekkyu->isChecked();
    c.nikkyu = CheckNikkyu->isChecked();
    c.jikyu = CheckJikyu->isChecked();
    const bool chosen = (c.nenpo || c.gekkyu || c.nikkyu || c.jikyu) && c.option >= 0;
    if (chosen) {
        LabelMsg->setText(kRunning);
        CommandExec->setEnabled(false);
        CommandClose->setEnabled(false);
    }
    BatchOutcome o;
    {
        KeisanTarget* t = FindKeisanTarget();
        ui::RunProgress progress(windowTitle(), kRunning, chosen && c.option == 1 && t ? t->listCount() : 0);
        o = RunBatch(t, c, &progress);
    }
    if (!o.message.isEmpty())
        ShowMsg(o.message);
    if (o.ran)
        LabelMsg->setText(kFinished);
    else if (o.stopped)
        LabelMsg->setText(o.message);
    CommandExec->setEnabled(true);
    CommandClose->setEnabled(true);
}

void FormKeisan::releaseTarget() {
    if (released_)
        return;
    released_ = true;
    if (KeisanTarget* t = FindKeisanTarget())
        t->setTargetEnabled(true);
}

void FormKeisan::closeEvent(QCloseEvent* e) {
    releaseTarget();
    QDialog::closeEvent(e);
}

void FormKeisan::done(int r) {
    releaseTarget();
    QDialog::done(r);
}

}  // namespace pelkan::paymaster
