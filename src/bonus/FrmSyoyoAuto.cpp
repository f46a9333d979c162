#include "bonus/FrmSyoyoAuto.h"

#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "monthly/KyuyoAuto.h"
#include "monthly/rules/Money.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/TypedLength.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

FrmSyoyoAuto::FrmSyoyoAuto(QWidget* owner, SyoyoAutoTarget* target) : QWidget(nullptr), owner_(owner), target_(target) {
    setObjectName(u"FrmSyoyoAuto"_s);
    setWindowTitle(u"給与自動登録"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    ui::resizeFormTwips(this, 5505, 2805);
    setMinimumSize(ui::twipsToPixels(5505), ui::twipsToPixels(2805));
    auto row = [this](const QString& before, const QString& hint, const QString& unit, const char* name, int top) {
        auto* l = new QLabel(before, this);
        ui::placeTwips(l, 240, top, 2400, 300);
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAlignment(Qt::AlignRight);
        b->setPlaceholderText(hint);
        b->setAttribute(Qt::WA_InputMethodEnabled, false);
        ui::placeTwips(b, 2700, top - 30, 1500, 330);
        auto* u = new QLabel(unit, this);
        ui::placeTwips(u, 4320, top, 600, 300);
        b->installEventFilter(this);
        // Named by its own label: inside the frame the bonus screen's labels stand beside it too.
        ui::SetBoxCaption(b, l);
        ui::OnEntry(b, [b](QWidget*) { ui::SelectOnEntry(b); });
        return b;
    };
    TxtTuki = row(u"月額に乗ずる算定月数"_s, u"月数[**.**]"_s, u"ヶ月"_s, "TxtTuki", 240);
    TxtNiti = row(u"日額に乗ずる算定日数"_s, u"日時[***.**]"_s, u"日"_s, "TxtNiti", 660);
    TxtJikan = row(u"時給に乗ずる算定時間数"_s, u"時分[***.**]"_s, u"時"_s, "TxtJikan", 1080);
    LblHelp = new QLabel(this);
    LblHelp->setObjectName(u"LblHelp"_s);
    LblHelp->setWordWrap(true);  // what the run did may take two lines
    ui::placeTwips(LblHelp, 240, 1470, 5040, 480);
    CmdCan = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    CmdCan->setObjectName(u"CmdCan"_s);
    ui::placeTwips(CmdCan, 1080, 2040, 1500, 450);
    CmdRun = new QPushButton(u"実　　行"_s, this);
    CmdRun->setObjectName(u"CmdRun"_s);
    ui::placeTwips(CmdRun, 2880, 2040, 1500, 450);
    driver_ = std::make_unique<monthly::BatchStepDriver>(this, u"賞与"_s, Jikkochu, LblHelp, CmdRun, [this](bool enabled) {
        if (target_)
            target_->setTargetEnabled(enabled);
    });
    connect(CmdRun, &QPushButton::clicked, this, [this] { CmdRun_Click(); });
    connect(CmdCan, &QPushButton::clicked, this, [this] { CmdCan_Click(); });
    CenterForm(this);
    if (owner_)
        owner_->setEnabled(false);
}

FrmSyoyoAuto::~FrmSyoyoAuto() {
    if (owner_)
        owner_->setEnabled(true);
}

bool FrmSyoyoAuto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QWidget* next = watched == TxtTuki ? static_cast<QWidget*>(TxtNiti)
                            : watched == TxtNiti ? static_cast<QWidget*>(TxtJikan)
                                                 : static_cast<QWidget*>(CmdRun);
            next->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSyoyoAuto::CmdRun_Click() {
    if (Jikkochu)
        return;
    // A box that holds something the rate cannot be is refused by name before anything runs.
    const struct {
        QLineEdit* box;
        const char* caption;
        int wholeDigits;  // as the box's hint shows them
    } rates[] = {{TxtTuki, "月額に乗ずる算定月数", 2}, {TxtNiti, "日額に乗ずる算定日数", 3}, {TxtJikan, "時給に乗ずる算定時間数", 3}};
    for (const auto& r : rates) {
        const QString refused = AutoRateRefusal(QString::fromUtf8(r.caption), r.box->text(), r.wholeDigits);
        if (!refused.isEmpty()) {
            ShowMsg(refused);
            r.box->setFocus();
            return;
        }
    }
    const bool any = monthly::parseAmount(TxtTuki->text()) || monthly::parseAmount(TxtNiti->text()) ||
                     monthly::parseAmount(TxtJikan->text());
    if (!any) {
        ShowMsg(monthly::kMsgSetBoth);
        return;
    }
    if (target_)
        if (const QString notice = target_->RunNotice(); !notice.isEmpty())
            ShowMsg(notice);
    if (AskYesNo(monthly::kAskRerun) != 6)
        return;
    run_ = std::make_unique<SyoyoAutoRun>(target_, TxtTuki->text(), TxtNiti->text(), TxtJikan->text());
    driver_->start(run_->total(), {[this] { return run_->step(); }, [this] { return run_->visited(); },
                                   [this](bool) {
                                       // A complete run and a stopped one are told apart by what it did.
                                       const QString said = run_->finish();
                                       run_.reset();
                                       return said;
                                   }});
}

void FrmSyoyoAuto::CmdCan_Click() {
    if (Jikkochu) {
        driver_->stop();  // the run stops after the employee in hand
        return;
    }
    close();
}

void FrmSyoyoAuto::targetClosed() {
    driver_->abandon();
    run_.reset();
    target_ = nullptr;
    owner_ = nullptr;
    close();
}

void FrmSyoyoAuto::closeEvent(QCloseEvent* e) {
    driver_->endNow();
    QWidget::closeEvent(e);
}

}  // namespace pelkan::bonus
