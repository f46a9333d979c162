#include "monthly/FrmKyuyoAuto.h"

#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QTimer>
#include <QScopedValueRollback>
#include <QKeyEvent>
#include <algorithm>

namespace pelkan::monthly {

FrmKyuyoAuto::FrmKyuyoAuto(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmKyuyoAuto"));
    setWindowTitle(QStringLiteral("給与自動登録"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::resizeFormTwips(this, 4560, 2700);
    setMinimumSize(ui::twipsToPixels(4560), ui::twipsToPixels(2700));
    auto label = [this](const char* text, double l, double t, double w) {
        auto* x = new QLabel(QString::fromUtf8(text), this);
        ui::placeTwips(x, l, t, w, 300);
        return x;
    };
    label("出勤日数", 360, 300, 1000);
    TxtNisu = new QLineEdit(this);
    TxtNisu->setObjectName(QStringLiteral("TxtNisu"));
    TxtNisu->setAlignment(Qt::AlignRight);
    ui::placeTwips(TxtNisu, 1440, 270, 1200, 330);
    label("日", 2760, 300, 600);
    label("出勤時間", 360, 780, 1000);
    TxtJikan = new QLineEdit(this);
    TxtJikan->setObjectName(QStringLiteral("TxtJikan"));
    TxtJikan->setAlignment(Qt::AlignRight);
    ui::placeTwips(TxtJikan, 1440, 750, 1200, 330);
    label("時間", 2760, 780, 600);
    LblHelp = new QLabel(this);
    LblHelp->setObjectName(QStringLiteral("LblHelp"));
    ui::placeTwips(LblHelp, 240, 1260, 4080, 300);
    CmdRun = new QPushButton(QStringLiteral("実　　行"), this);
    CmdRun->setObjectName(QStringLiteral("CmdRun"));
    ui::placeTwips(CmdRun, 600, 1740, 1500, 450);
    CmdCan = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CmdCan->setObjectName(QStringLiteral("CmdCan"));
    ui::placeTwips(CmdCan, 2400, 1740, 1500, 450);
    Timer1 = new QTimer(this);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, [this] { tick(); });
    connect(CmdRun, &QPushButton::clicked, this, [this] { CmdRun_Click(); });
    connect(CmdCan, &QPushButton::clicked, this, [this] { CmdCan_Click(); });
    TxtNisu->installEventFilter(this);
    TxtJikan->installEventFilter(this);
    CenterForm(this);
    EnableKyu0Forms(false);
    // A run cut off last time is told once the dialog stands on the screen.
    QTimer::singleShot(0, this, [] {
        if (const QString t = TakeCutOffRun(sharedSettings().KyuyoDbFolder, QStringLiteral("給与")); !t.isEmpty())
            ShowMsg(t);
    });
}

FrmKyuyoAuto::~FrmKyuyoAuto() { EnableKyu0Forms(true); }

bool FrmKyuyoAuto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            (watched == TxtNisu ? static_cast<QWidget*>(TxtJikan) : CmdRun)->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmKyuyoAuto::CmdRun_Click() {
    if (Jikkochu)
        return;
    KyuyoAutoTarget* target = FindKyuyoAutoTarget();
    const QString refusal = CheckAutoRun(target, TxtNisu->text(), TxtJikan->text());
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    if (const QString notice = target->RunNotice(); !notice.isEmpty())
        ShowMsg(notice);
    if (AskYesNo(kAskRerun) != 6)
        return;
    Jikkochu = true;
    LblHelp->setText(kHelpRunning);
    CmdRun->setEnabled(false);
    // The screen takes no input while it is driven.
    EnableKyu0Forms(false);
    run_ = std::make_unique<KyuyoAutoRun>(target, TxtNisu->text(), TxtJikan->text());
    stopped_ = false;
    total_ = target->nameListCount();
    // Each employee's row is saved whole before the next is shown: stopping between two leaves
    // nothing half done.
    progress_ = std::make_unique<ui::RunProgress>(windowTitle(), kHelpRunning, total_);
    progress_->setEventsBetweenSteps(true);
    const SharedSettings& set = sharedSettings();
    note_.begin(set.KyuyoDbFolder, QStringLiteral("給与"), QStringLiteral("%1年%2月分").arg(set.GenzaiNendo).arg(set.GenzaiGetu),
                total_);
    savedRows_ = 0;
    savedWatch_ = std::make_unique<RowSavedWatch>([this] { note_.stored(++savedRows_); });
    Timer1->start();
}

void FrmKyuyoAuto::tick() {
    // One employee at a time: a message box the screen shows for an employee runs the event
    // loop, this timer's events among them.
    if (ticking_)
        return;
    const QScopedValueRollback<bool> once(ticking_, true);
    bool more = Jikkochu && run_ && run_->step();
    if (progress_ && run_ && !progress_->step(run_->visited())) {
        stopped_ = true;
        more = false;
    }
    if (!more)
        endRun();
}

void FrmKyuyoAuto::endRun() {
    Timer1->stop();
    // The employee shown last is stored before the run says it has ended.
    const int visited = run_ ? run_->visited() : 0;
    const bool whole = !run_ || run_->finish();
    const int stored = run_ ? run_->stored() : 0;
    run_.reset();
    progress_.reset();
    savedWatch_.reset();
    note_.end();
    Jikkochu = false;
    // A run that a failed save ended says how far it got, as one the user stopped does.
    if (!whole || stored < visited)
        LblHelp->setText(KyuyoAutoStoppedText(total_, stored));
    else
        LblHelp->setText(stopped_ && visited < total_ ? KyuyoAutoStoppedText(total_, visited) : kHelpDone);
    CmdRun->setEnabled(true);
    EnableKyu0Forms(true);
}

void FrmKyuyoAuto::CmdCan_Click() {
    if (Jikkochu) {
        Jikkochu = false;  // the run stops before the next employee
        stopped_ = true;
        return;
    }
    close();
}

void FrmKyuyoAuto::closeEvent(QCloseEvent* e) {
    if (Jikkochu) {
        Jikkochu = false;
        endRun();
    }
    QWidget::closeEvent(e);
}

}  // namespace pelkan::monthly
