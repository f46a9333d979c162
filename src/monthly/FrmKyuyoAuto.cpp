/*
 * Takes attendance days and hours in a small dialog and runs the payroll batch with them over the
 * employee list of the registered target screen. The run button checks the input, asks for consent
 * and builds a KyuyoAutoRun, which the step driver then works through employee by employee. The
 * monthly input forms are disabled when the dialog opens and enabled again when it is destroyed.
 * Jikkochu, shared with the driver, decides whether a click on run is ignored and whether cancel
 * stops the run or closes the dialog.
 */
#include "monthly/FrmKyuyoAuto.h"

#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace pelkan::monthly {

FrmKyuyoAuto::FrmKyuyoAuto(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmKyuyoAuto"));
    setWindowTitle(QStringLiteral("給与自動登録"));
    // Closing must destroy the dialog, not just hide it, because the destructor is what enables
    // the input forms again.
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
    LblHelp->setWordWrap(true);  // what the run did may take two lines
    ui::placeTwips(LblHelp, 240, 1230, 4080, 480);
    CmdRun = new QPushButton(QStringLiteral("実　　行"), this);
    CmdRun->setObjectName(QStringLiteral("CmdRun"));
    ui::placeTwips(CmdRun, 600, 1740, 1500, 450);
    CmdCan = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CmdCan->setObjectName(QStringLiteral("CmdCan"));
    ui::placeTwips(CmdCan, 2400, 1740, 1500, 450);
    driver_ = std::make_unique<BatchStepDriver>(this, QStringLiteral("給与"), Jikkochu, LblHelp, CmdRun, EnableKyu0Forms);
    Timer1 = driver_->timer();
    connect(CmdRun, &QPushButton::clicked, this, [this] { CmdRun_Click(); });
    connect(CmdCan, &QPushButton::clicked, this, [this] { CmdCan_Click(); });
    TxtNisu->installEventFilter(this);
    TxtJikan->installEventFilter(this);
    CenterForm(this);
    EnableKyu0Forms(false);
}

FrmKyuyoAuto::~FrmKyuyoAuto() { EnableKyu0Forms(true); }

bool FrmKyuyoAuto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter walks from the days to the hours and from the hours to the run button; it never
        // starts the run itself.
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
    // The check comes before the first use of target below, and a refusal leaves the dialog open
    // with the typed figures.
    const QString refusal = CheckAutoRun(target, TxtNisu->text(), TxtJikan->text());
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    if (const QString notice = target->RunNotice(); !notice.isEmpty())
        ShowMsg(notice);
    // 6 is the Yes answer; with any other nothing has been created or started yet.
    if (AskYesNo(kAskRerun) != 6)
        return;
    // The run must exist before the driver starts, since the callbacks below go through run_.
    run_ = std::make_unique<KyuyoAutoRun>(target, TxtNisu->text(), TxtJikan->text());
    total_ = target->nameListCount();
    driver_->start(total_, {[this] { return run_->step(); }, [this] { return run_->visited(); },
                            [this](bool stopped) {
                                const int visited = run_->visited();
                                const bool whole = run_->finish();
                                // A run that a failed save ended says how far it got, as one the user stopped does.
                                const QString said =
                                    KyuyoAutoEndText(total_, visited, run_->stored(), run_->locked(), whole, stopped);
                                // Told once the run has ended and its progress window is gone.
                                if (const QString below = KyuyoAutoBelowZeroText(run_->belowZero()); !below.isEmpty())
                                    QTimer::singleShot(0, qApp, [below] { ShowMsg(below); });
                                // Released last, because the texts above still read the run's
                                // counts. The delayed message holds its own copy of the text and
                                // is tied to the application, so it needs neither the run nor this
                                // dialog.
                                run_.reset();
                                return said;
                            }});
}

void FrmKyuyoAuto::CmdCan_Click() {
    if (Jikkochu) {
        driver_->stop();  // the run stops before the next employee
        return;
    }
    close();
}

void FrmKyuyoAuto::closeEvent(QCloseEvent* e) {
    // The run ends before the window goes, as its callbacks use members of this dialog.
    driver_->endNow();
    QWidget::closeEvent(e);
}

}  // namespace pelkan::monthly
