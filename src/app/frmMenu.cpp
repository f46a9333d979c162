#include "app/frmMenu.h"

#include "app/DataSwitch.h"
#include "app/MenuServices.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace pelkan::app {

bool frmMenu::NenchoExec = false;
QString frmMenu::LastYearFolder;

namespace {

// Saved while the archive is open, given back on the return.
bool GetujiKousinEnabled = true;
bool NenjiKousinEnabled = false;

constexpr int tw(int twips) { return twips / 15; }

struct Group {
    MenuGroup group;
    const char* heading;
    QStringList captions;
    QColor panel;
};

const QList<Group>& groups() {
    static const QList<Group> g = {
        {MenuGroup::Tou, "登　　録", {"職員登録", "基本データ入力"}, QColor(0, 0, 128)},
        {MenuGroup::Kyu, "給与処理",
         {"変動項目入力", "支給控除一覧", "支給明細書", "部門別集計表", "銀行振込依頼書", "月次繰越処理"},
         QColor(0, 128, 0)},
        {MenuGroup::Syo, "賞与処理",
         {"変動項目入力", "支給控除一覧", "支給明細書", "部門別集計表", "銀行振込依頼書"}, QColor(128, 0, 0)},
        {MenuGroup::Nen, "年末処理",
         {"年末調整入力", "年末調整計算", "源泉総括表", "給与支払報告書", "源泉徴収簿", "賃金台帳印刷",
          "年次繰越処理"},
         QColor(128, 0, 128)},
        {MenuGroup::Hos, "保守処理", {"各種登録", "データ控作成", "データの復元", "パスワード", "データの選択"},
         QColor(0, 128, 128)},
    };
    return g;
}

// Column and row geometry in twips.
constexpr int kLeft = 240, kColStep = 2280, kTop = 240, kHeadH = 420, kFirstRow = 840, kRowStep = 765;
constexpr int kButtonW = 1800, kButtonH = 645, kRows = 7;

QFont buttonFont(double points) {
    return ui::vbFont(QStringLiteral("ＭＳ Ｐゴシック"), points, true);
}

MenuServices& svc() { return MenuServices::instance(); }

}  // namespace

frmMenu::frmMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("ハルモメニュー"));
    ui::setBackColor(this, QColor(224, 224, 224));
    setAttribute(Qt::WA_DeleteOnClose);
    // No close box: the menu leaves the frame only for a screen that brings it back, or at quit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    const int panelH = kFirstRow + kRows * kRowStep - kTop;
    for (int c = 0; c < groups().size(); ++c) {
        const Group& g = groups()[c];
        const int x = kLeft + c * kColStep;
        auto* panel = new QLabel(this);
        ui::setBackColor(panel, g.panel);
        panel->setGeometry(tw(x - 120), tw(kTop), tw(kButtonW + 240), tw(panelH));
        auto* head = new QLabel(QString::fromUtf8(g.heading), this);
        head->setAlignment(Qt::AlignCenter);
        head->setFont(buttonFont(11.25));
        ui::setColors(head, g.panel, Qt::white);  // lies on its panel
        head->setGeometry(tw(x), tw(kTop + 60), tw(kButtonW), tw(kHeadH));
        headings.append(head);

        QList<QPushButton*>& arr = g.group == MenuGroup::Tou   ? cmdtou
                                   : g.group == MenuGroup::Kyu ? cmdkyu
                                   : g.group == MenuGroup::Syo ? cmdsyo
                                   : g.group == MenuGroup::Nen ? CmdNen
                                                               : cmdhos;
        for (int i = 0; i < g.captions.size(); ++i) {
            auto* b = new QPushButton(g.captions[i], this);
            b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(
                g.group == MenuGroup::Tou ? "cmdtou" : g.group == MenuGroup::Kyu ? "cmdkyu"
                : g.group == MenuGroup::Syo ? "cmdsyo" : g.group == MenuGroup::Nen ? "CmdNen" : "cmdhos")).arg(i));
            b->setFont(buttonFont(g.captions[i] == QStringLiteral("給与支払報告書") ? 9.75 : 11.25));
            b->setGeometry(tw(x), tw(kFirstRow + i * kRowStep), tw(kButtonW), tw(kButtonH));
            const MenuGroup grp = g.group;
            connect(b, &QPushButton::clicked, this, [this, grp, i] { click(grp, i); });
            arr.append(b);
        }
    }
    // The password button stays hidden and disabled: nothing is assigned to it.
    cmdhos[3]->setVisible(false);
    cmdhos[3]->setEnabled(false);

    const int xEnd = kLeft + 4 * kColStep;
    cmdEnd = new QPushButton(QStringLiteral("終了(&X)"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setFont(buttonFont(11.25));
    cmdEnd->setGeometry(tw(xEnd), tw(kTop + panelH + 240), tw(kButtonW), tw(kButtonH));
    connect(cmdEnd, &QPushButton::clicked, this, [this] { click(MenuGroup::End, 0); });

    lblKyuyo = new QLabel(this);
    lblKyuyo->setObjectName(QStringLiteral("lblKyuyo"));
    lblKyuyo->setGeometry(tw(kLeft), tw(kTop + panelH + 360), tw(4 * kColStep), tw(300));

    setFixedSize(tw(kLeft + 5 * kColStep), tw(kTop + panelH + 240 + kButtonH + 240));
    load();
    Form_Activate();
}

void frmMenu::load() {
    CenterForm(this);
    MenuSettings s = svc().settings();
    installYearTables();
    switch (dataButtonAtLoad(s)) {
    case DataButtonAtLoad::Search: ShowLastYearButton(); break;
    case DataButtonAtLoad::Hide: hideLastYearButton(); break;
    case DataButtonAtLoad::ShowReturn:
        cmdhos[4]->setText(kCaptionCurrentData);
        cmdhos[4]->setVisible(true);
        break;
    }
    lblKyuyo->setText(versionLabel(QCoreApplication::applicationVersion()));
}

void frmMenu::installYearTables() {
    // A missing tax table must not keep the user out of the menu: report and go on.
    for (const QString& inst : taxInstallersOnLoad(svc().settings().SyoriDate.year())) {
        if (!svc().runInstaller) break;
        // Another copy started on the same folder may have made a table between this one's look
        // and its making: run again, it finds the tables whole and leaves them; only a second
        // failure is one.
        for (int attempt = 1;; ++attempt) {
            try {
                svc().runInstaller(inst);
            } catch (const TaxTablesMissing&) {
                // The menu does not look at what is still missing; the screens say it where it is read.
            } catch (const std::exception& e) {
                if (attempt < 2) continue;
                svc().showMsg(QStringLiteral("税表の登録に失敗しました。\r\n") + QString::fromUtf8(e.what()));
            }
            break;
        }
    }
}

void frmMenu::Form_Activate() {
    const MenuSettings s = svc().settings();
    // While last year's data are open neither close may run, also after the menu is reopened.
    if (s.GenzaiNengetu != s.DataNengetu) {
        cmdkyu[5]->setEnabled(false);
        CmdNen[6]->setEnabled(false);
        return;
    }
    CmdNen[6]->setEnabled(nenjiKousinEnabled(s));
}

bool frmMenu::event(QEvent* e) {
    const bool activated = IsFormActivation(this, e);
    if (activated) Form_Activate();
    // Active again, the frame gives its focus back to the widget that last had it, which may
    // have gone with a run's dialog or progress window: the menu takes the keys, so that its
    // Alt shortcuts answer. After the frame's own restoring, hence later.
    if (activated || e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { takeKeyboardFocus(); });
    return QWidget::event(e);
}

void frmMenu::takeKeyboardFocus() {
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activeWindow() != window()) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
        return;  // another window of the frame is the user's
    if (QWidget* f = window()->focusWidget(); f && (f == this || isAncestorOf(f))) return;
    QWidget* last = focusWidget();  // the button last pressed
    if (!last || !last->isVisible() || !last->isEnabled()) last = cmdtou.value(0);
    if (last) last->setFocus(Qt::ActiveWindowFocusReason);
}

void frmMenu::ShowLastYearButton() {
    const MenuSettings s = svc().settings();
    const int year = s.GenzaiNendo - 1;
    LastYearFolder = svc().payrollFolder ? FindYearFolder(svc().payrollFolder(), year) : QString();
    if (!LastYearFolder.isEmpty()) {
        cmdhos[4]->setText(lastYearCaption(year, false));
        cmdhos[4]->setVisible(true);
    } else {
        cmdhos[4]->setVisible(false);
    }
}

void frmMenu::hideLastYearButton() { cmdhos[4]->setVisible(false); }

void frmMenu::click(MenuGroup group, int index) { perform(resolveButton(group, index, svc().settings())); }

void frmMenu::perform(const MenuAction& a) {
    if (!a.setFirst.name.isEmpty()) svc().setShared(a.setFirst.name, a.setFirst.value);
    switch (a.kind) {
    case ActionKind::OpenForm: openForm(a.formName, a.closesMenu); break;
    case ActionKind::Message:
        // The 24-item notice has no title of its own; the bonus refusal is the product's box.
        if (a.message == kMsg24Items) svc().notice(a.message);
        else svc().showMsg(a.message);
        break;
    case ActionKind::MonthlyClose:
        if (svc().askYesNo(a.question) == 6 && svc().monthlyClose) svc().monthlyClose(*this);
        break;
    case ActionKind::YearlyClose:
        if (svc().askYesNo(a.question) == 6 && svc().yearlyClose) svc().yearlyClose(*this);
        break;
    case ActionKind::BumonSyukei:
        if (svc().bumonSyukei) svc().bumonSyukei(a.bumonArg);
        break;
    case ActionKind::NenchoFlow:
        if (svc().nenchoFlow) svc().nenchoFlow();
        break;
    case ActionKind::DataSwitch: dataSwitchClick(); break;
    case ActionKind::Quit:
        if (svc().askYesNo(a.question) == 6) svc().closeWorkspaceAndQuit();
        break;
    case ActionKind::None: break;
    }
}

void frmMenu::openForm(const QString& name, bool closesMenu) {
    // A screen this build lacks has said so; the menu stays for the next choice.
    if (!OpenForm(name)) return;
    if (closesMenu) closeMenu();
}

void frmMenu::closeMenu() { CloseForm(this); }

void frmMenu::DisableCloseButtons() {
    GetujiKousinEnabled = cmdkyu[5]->isEnabled();
    NenjiKousinEnabled = CmdNen[6]->isEnabled();
    cmdkyu[5]->setEnabled(false);
    CmdNen[6]->setEnabled(false);
}

void frmMenu::RestoreCloseButtons() {
    cmdkyu[5]->setEnabled(GetujiKousinEnabled);
    CmdNen[6]->setEnabled(NenjiKousinEnabled);
}

void frmMenu::dataSwitchClick() {
    const MenuSettings s = svc().settings();
    if (s.GenzaiNengetu != s.DataNengetu) {
        if (svc().askQuestion(kAskReturnToCurrent) != 6) return;
        if (!svc().switchData || !svc().switchData(s.GenzaiNengetu)) return;
        installYearTables();
        RestoreCloseButtons();
        if (!cmdhos[4]->isHidden()) cmdhos[4]->setText(lastYearCaption(s.GenzaiNengetu / 100 - 1, true));
        return;
    }
    if (LastYearFolder.isEmpty()) {
        svc().warn(msgNoArchive(s.GenzaiNengetu));
        return;
    }
    const int target = previousYearTarget(s.GenzaiNengetu);
    if (svc().askQuestion(askSwitchToArchive(target)) != 6) return;
    if (!svc().switchData || !svc().switchData(target)) return;
    // The year opened has its own processing year, whose tables may be missing there.
    installYearTables();
    DisableCloseButtons();
    if (!cmdhos[4]->isHidden()) cmdhos[4]->setText(kCaptionCurrentData);
}

void registerFrmMenu() {
    FormRegistry::add(QStringLiteral("frmMenu"), [](QWidget* parent) -> QWidget* { return new frmMenu(parent); });
}

}  // namespace pelkan::app
