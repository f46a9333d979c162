#include "masters/FrmKakusyu.h"

#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "masters/MastersForms.h"
#include "tax/ZeihyoProfile.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <exception>

using namespace Qt::StringLiterals;

namespace pelkan::masters {

FrmKakusyu::FrmKakusyu(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmKakusyu"_s);
    setWindowTitle(u"各種登録"_s);
    // No close box: the hub is left only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* g = new QGridLayout(this);
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumSize(160, 40);
        return b;
    };
    const QStringList left = {u"事業所の登録"_s, u"部門の登録"_s, u"配属の登録"_s, u"銀行の登録"_s};
    for (int i = 0; i < 4; ++i) {
        CmdTou1[i] = button(u"CmdTou1_%1"_s.arg(i), left[i]);
        g->addWidget(CmdTou1[i], i == 0 ? 0 : i + 1, 0);
        connect(CmdTou1[i], &QPushButton::clicked, this, [this, i] { open(1, i); });
    }
    g->setRowMinimumHeight(1, 20);
    CmdTou2[0] = button(u"CmdTou2_0"_s, u"給与／勤怠の登録"_s);
    CmdTou2[1] = button(u"CmdTou2_1"_s, u"支給／控除明細の登録"_s);
    CmdTou3[0] = button(u"CmdTou3_0"_s, u"税表の登録"_s);
    g->addWidget(CmdTou2[0], 0, 1);
    g->addWidget(CmdTou2[1], 2, 1);
    g->addWidget(CmdTou3[0], 0, 2);
    for (int i = 0; i < 2; ++i) connect(CmdTou2[i], &QPushButton::clicked, this, [this, i] { open(2, i); });
    connect(CmdTou3[0], &QPushButton::clicked, this, [this] { open(3, 0); });
    CmdEnd = button(u"CmdEnd"_s, u"メニュー"_s);
    CmdEnd->setMinimumSize(100, 30);
    g->addWidget(CmdEnd, 6, 2, Qt::AlignRight);
    connect(CmdEnd, &QPushButton::clicked, this, [this] {
        leaving_ = true;
        closeForm(this);
        ShowMenu();
    });
    setTabOrder(CmdTou1[0], CmdEnd);
    setTabOrder(CmdEnd, CmdTou2[1]);
    setTabOrder(CmdTou2[1], CmdTou2[0]);
    setTabOrder(CmdTou2[0], CmdTou3[0]);
    setTabOrder(CmdTou3[0], CmdTou1[2]);
    setTabOrder(CmdTou1[2], CmdTou1[1]);
    setTabOrder(CmdTou1[1], CmdTou1[3]);
}

QString FrmKakusyu::targetForm(int group, int index, qint16 siyouBango, const QDate& syoriDate) {
    if (group == 1) {
        static const QStringList forms = {u"FrmJigyosyo"_s, u"FrmSyozoku"_s, u"FrmHaizoku"_s, u"FrmGinko"_s};
        return forms.value(index);
    }
    if (group == 2) {
        if (index == 0) return u"FrmKyuyoKintai"_s;
        return siyouBango < 200 ? u"FrmKyuyoMeisai"_s : u"FrmKyuyoMeisai_24_ITEM"_s;
    }
    return tax::zeihyoFormForYear(syoriDate.year());
}

void FrmKakusyu::open(int group, int index) {
    const SharedSettings& s = sharedSettings();
    // The target comes first, so it is on screen before the hub goes; a screen this build
    // lacks has said so, and the hub stays.
    leaving_ = true;
    if (!showFormBeside(this, targetForm(group, index, s.SiyouBango, s.SyoriDate))) {
        leaving_ = false;
        return;
    }
    closeForm(this);
}

void FrmKakusyu::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    CenterForm(this);
    // Inside the frame: another sub-window becoming active hands the activation back.
    QMdiArea* area = FrameArea();
    if (!area || watching_) return;
    watching_ = true;
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        auto* own = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!own || !active || active == own || leaving_) return;
        QTimer::singleShot(0, this, [this] {
            auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
            if (leaving_ || !isVisible() || !sub || !sub->mdiArea()) return;
            sub->mdiArea()->setActiveSubWindow(sub);
        });
    });
}

void FrmKakusyu::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // While open the hub stays the active window of the program.
    if (e->type() == QEvent::ActivationChange && !leaving_ && isVisible() && !isActiveWindow()) {
        QTimer::singleShot(0, this, [this] {
            if (leaving_ || !isVisible()) return;
            QWidget* other = QApplication::activeWindow();
            if (!other) return;  // another program is active, not one of ours
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
            } else {
                activateWindow();
            }
        });
    }
}

}  // namespace pelkan::masters
