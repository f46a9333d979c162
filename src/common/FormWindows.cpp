#include "common/FormWindows.h"

#include "common/FormActivation.h"
#include "common/FormRegistry.h"
#include "common/MsgBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

namespace pelkan {
namespace {

std::function<QMdiArea*()>& areaSource() {
    static std::function<QMdiArea*()> f;
    return f;
}

std::function<double()>& titleBandSource() {
    static std::function<double()> f;
    return f;
}

constexpr const char* kFormNameProperty = "pelkanFormName";
const QString kMenuName = QStringLiteral("frmMenu");

// Closes the sub-window when its form is hidden or closed by its own code (a dialog's
// accept, a screen's close()), so no empty sub-window stays behind.
class SubWindowWatch : public QObject {
public:
    SubWindowWatch(QMdiSubWindow* sub, QWidget* form) : QObject(sub), sub_(sub), form_(form) {
        form->installEventFilter(this);
        // A sub-window being deleted hides its form as it deletes it: nothing is left to close then,
        // and the half-destroyed window is no QMdiSubWindow any more.
        connect(sub, &QObject::destroyed, this, [this] { sub_ = nullptr; });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == form_ && e->type() == QEvent::Hide && form_->isHidden() && sub_ && sub_->isVisible() && !closing_) {
            closing_ = true;
            sub_->close();
            closing_ = false;
        }
        // A layout that comes to need more once shown (a grid's scroll bar appears) grows its window.
        if (o == form_ && e->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, [this] { growToLayout(); });
        return false;
    }
    void growToLayout() {
        if (!sub_ || !form_ || !form_->layout()) return;
        const QSize need = form_->minimumSizeHint().expandedTo(form_->size());
        if (need != form_->size()) sub_->resize(sub_->size() + need - form_->size());
    }

private:
    QPointer<QMdiSubWindow> sub_;
    QPointer<QWidget> form_;
    bool closing_ = false;
};

// The size the form asks for: the one it was given (given), else what its layout wants. The
// layout is asked once the form sits in the frame and is polished: its fonts and styles are
// the frame's then, and a layout that needs more than the given size is never clipped.
QSize wantedSize(QWidget* form, const std::optional<QSize>& given) {
    form->ensurePolished();
    if (QLayout* l = form->layout()) l->activate();
    if (given) return given->expandedTo(form->minimumSizeHint());
    return form->sizeHint().expandedTo(form->minimumSizeHint()).expandedTo(form->minimumSize());
}

// A form its layout places takes no more room than the area's view, as far as the layout lets
// it shrink: on a small or scaled screen it fits rather than being scrolled to. A form that
// places its controls itself keeps its size (the area scrolls to the rest).
QSize fittedToView(QWidget* form, const QSize& wanted, const QMdiArea* area, const QSize& extra) {
    if (!form->layout()) return wanted;
    const QSize room = area->viewport()->size() - extra;
    if (room.width() <= 0 || room.height() <= 0) return wanted;
    return wanted.boundedTo(room).expandedTo(form->minimumSizeHint()).expandedTo(form->minimumSize());
}

// What a sub-window adds around its form: the frame on three sides and the title bar.
QSize subWindowExtra(QMdiSubWindow* sub) {
    const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    QStyleOptionTitleBar title;
    title.initFrom(sub);
    title.titleBarFlags = sub->windowFlags();
    const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub);
    return QSize(2 * frame, titleHeight + frame);
}

// A form of fixed size gives its window a fixed size, and one with a maximum bounds its window
// to it: a drag of the window's border never makes it larger than its form can be.
void keepWithinFormsMaximum(QMdiSubWindow* sub, const QWidget* form) {
    const QSize most = form->maximumSize();
    if (most.width() >= QWIDGETSIZE_MAX && most.height() >= QWIDGETSIZE_MAX) return;
    if (form->minimumSize() == most) {
        sub->setFixedSize(sub->size());
        return;
    }
    const QSize extra = subWindowExtra(sub);
    const auto bound = [](int formMost, int around) { return formMost >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : formMost + around; };
    sub->setMaximumSize(bound(most.width(), extra.width()), bound(most.height(), extra.height()));
}

// The title-bar buttons a form asked for through its own flags; otherwise a title and close box.
Qt::WindowFlags subWindowFlags(const QWidget* form) {
    constexpr Qt::WindowFlags hints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    const Qt::WindowFlags own = form->windowFlags();
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (own.testFlag(Qt::CustomizeWindowHint)) flags |= own & hints;
    else flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// The area's view once a window of that size is in it: less the scroll bars it brings up.
QSize viewWith(QMdiArea* area, QSize window) {
    const QSize inside = area->contentsRect().size();
    // An area whose bars are off never gives up room to them.
    const auto shown = [](Qt::ScrollBarPolicy p) { return p != Qt::ScrollBarAlwaysOff; };
    const int barHeight = shown(area->horizontalScrollBarPolicy()) ? area->horizontalScrollBar()->sizeHint().height() : 0;
    const int barWidth = shown(area->verticalScrollBarPolicy()) ? area->verticalScrollBar()->sizeHint().width() : 0;
    bool across = false, down = false;
    for (int pass = 0; pass < 2; ++pass) {  // a bar on one side narrows the other
        across = window.width() > inside.width() - (down ? barWidth : 0);
        down = window.height() > inside.height() - (across ? barHeight : 0);
    }
    return inside - QSize(down ? barWidth : 0, across ? barHeight : 0);
}

// A window placed by the area is kept inside its view as far as it fits: its title bar and
// close box are never left beyond the view's edge.
void keepInView(QMdiSubWindow* sub) {
    QMdiArea* area = sub->mdiArea();
    if (!area) return;
    const QSize view = area->viewport()->size();
    const QPoint at = sub->pos();
    const QPoint in(std::clamp(at.x(), 0, std::max(0, view.width() - sub->width())),
                    std::clamp(at.y(), 0, std::max(0, view.height() - sub->height())));
    if (in != at) sub->move(in);
}

QMdiSubWindow* subWindowOf(const QWidget* form) {
    auto* sub = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    return sub && sub->widget() == form ? sub : nullptr;
}

}  // namespace

void SetFrameAreaSource(std::function<QMdiArea*()> source) { areaSource() = std::move(source); }

QMdiArea* FrameArea() { return areaSource() ? areaSource()() : nullptr; }

void SetTitleBandHeightSource(std::function<double()> twips) { titleBandSource() = std::move(twips); }

double TitleBandHeight() { return titleBandSource() ? titleBandSource()() : TitleBandDesignHeight; }

void CenterForm(QWidget* form) {
    QWidget* holder = ui::formWindow(form);
    if (!holder->isWindow()) {
        // A sub-window: the middle of the area's view; one larger than the view starts at its
        // top left corner, and the area scrolls to the rest.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(holder); sub && sub->mdiArea()) {
            const QSize room = viewWith(sub->mdiArea(), holder->size()) - holder->size();
            holder->move(qMax(0, room.width() / 2), qMax(0, room.height() / 2));
        }
        return;
    }
    if (QMdiArea* area = FrameArea(); area && holder->isAncestorOf(area)) return;  // the frame itself
    if (!form->parentWidget()) form->setProperty(CenterOnShowProperty, true);
    const QScreen* s = ui::screenOf(form);
    const QSize screen = ui::screenSizePixels(s);
    const QSize window = ui::formSizePixels(form);
    ui::CenterMetrics m;
    m.screenWidth = ui::pixelsToTwips(screen.width());
    m.screenHeight = ui::pixelsToTwips(screen.height());
    m.windowWidth = ui::pixelsToTwips(window.width());
    m.windowHeight = ui::pixelsToTwips(window.height());
    m.titleBandHeight = TitleBandHeight();
    m.taskbarPixels = ui::panelHeightPixels(s);
    m.twipsPerPixelY = ui::TwipsPerPixel;
    const QPointF p = ui::centeredPositionTwips(m);
    ui::moveFormTwips(form, p.x(), p.y());
}

QEvent::Type FormActivateEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool IsFormActivation(const QWidget* form, const QEvent* e) {
    return e->type() == FormActivateEvent() || (e->type() == QEvent::WindowActivate && form->isWindow());
}

namespace {

class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* form, std::function<bool()> check, std::function<void()> firstPass)
        : QObject(form), check_(std::move(check)), firstPass_(std::move(firstPass)) {
        form->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((IsFormActivation(static_cast<QWidget*>(o), e) || e->type() == QEvent::Show) && !due_ && !ended_) {
            due_ = true;
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run() {
        // A message the check shows activates the form again when it closes: that is this check.
        ended_ = true;
        const bool goOn = check_();
        if (goOn && firstPass_)
            std::exchange(firstPass_, nullptr)();
        due_ = false;
        ended_ = !goOn;
    }
    std::function<bool()> check_;
    std::function<void()> firstPass_;
    bool due_ = false, ended_ = false;
};

}  // namespace

void CheckOnEachActivation(QWidget* form, std::function<bool()> check, std::function<void()> firstPass) {
    new ActivationWatch(form, std::move(check), std::move(firstPass));
}

namespace {
bool& frameClosing() {
    static bool closing = false;
    return closing;
}

bool& menuShownOnce() {
    static bool shown = false;
    return shown;
}

// Runs once the closing window is gone and its successor (the hub, the menu) is shown.
void checkEmptyFrameLater(QPointer<QMdiArea> area) {
    QTimer::singleShot(0, [area] {
        if (!area || !menuShownOnce() || FrameClosing()) return;
        for (const QMdiSubWindow* sub : area->subWindowList())
            if (sub->isVisible()) return;
        ShowMenu();
    });
}
}  // namespace

bool FrameClosing() { return frameClosing() || QCoreApplication::closingDown(); }
void SetFrameClosing(bool closing) { frameClosing() = closing; }

QMdiSubWindow* ShowInFrame(QWidget* form) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* area = FrameArea();
    if (!area) {
        form->show();
        return nullptr;
    }
    const std::optional<QSize> given =
        form->testAttribute(Qt::WA_Resized) ? std::optional<QSize>(form->size()) : std::nullopt;
    QMdiSubWindow* sub = area->addSubWindow(form, subWindowFlags(form));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(kFormNameProperty, form->objectName());
    // A fixed-size form keeps its size; the sub-window's minimum may not squeeze it.
    sub->setMinimumSize(QSize(0, 0));
    const QSize extra = subWindowExtra(sub);
    sub->resize(fittedToView(form, wantedSize(form, given), area, extra) + extra);
    keepWithinFormsMaximum(sub, form);
    new SubWindowWatch(sub, form);
    QObject::connect(sub, &QObject::destroyed, [area = QPointer<QMdiArea>(area)] { checkEmptyFrameLater(area); });
    QObject::connect(area, &QMdiArea::subWindowActivated, form, [form, sub](QMdiSubWindow* active) {
        if (active != sub) return;
        QEvent e(FormActivateEvent());
        QCoreApplication::sendEvent(form, &e);
    });
    form->show();
    sub->show();
    if (form->property(CenterOnShowProperty).toBool()) CenterForm(form);
    else keepInView(sub);
    // Showing may have activated it already (and told the form); otherwise activate it now.
    if (area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
    return sub;
}

QWidget* OpenedForm(const QString& formName) {
    QMdiArea* area = FrameArea();
    if (!area) return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->widget() || !sub->isVisible()) continue;
        // A window put into the frame by other means is known by its form's name.
        const QString name = sub->property(kFormNameProperty).toString();
        if (name == formName || (name.isEmpty() && sub->widget()->objectName() == formName)) return sub->widget();
    }
    return nullptr;
}

QString NotBuiltMessage(const QString& formName) {
    return QStringLiteral("%1 の画面は、まだ使えません。").arg(formName);
}

QWidget* OpenForm(const QString& formName) {
    if (QWidget* open = OpenedForm(formName)) {
        if (QMdiSubWindow* sub = subWindowOf(open)) sub->mdiArea()->setActiveSubWindow(sub);
        return open;
    }
    QWidget* form = FormRegistry::create(formName, nullptr);
    if (!form) {
        ShowMsg(NotBuiltMessage(formName));
        return nullptr;
    }
    if (form->objectName().isEmpty()) form->setObjectName(formName);
    if (QMdiSubWindow* sub = ShowInFrame(form)) sub->setProperty(kFormNameProperty, formName);
    return form;
}

QWidget* ShowMenu() {
    if (!FrameArea()) return nullptr;
    QWidget* menu = OpenForm(kMenuName);
    if (menu) menuShownOnce() = true;
    return menu;
}

bool CloseForm(QWidget* form) {
    if (!form) return true;
    if (QMdiSubWindow* sub = subWindowOf(form)) return sub->close();
    return form->close();
}

QWidget* OpenFormFor(const QString& formName, QWidget* caller) {
    const bool alreadyOpen = OpenedForm(formName) != nullptr;
    QWidget* form = OpenForm(formName);
    if (form && !alreadyOpen) DisableWhileOpen(form, caller);
    return form;
}

void DisableWhileOpen(QWidget* dialog, QWidget* caller) {
    if (!dialog || !caller) return;
    // The caller's sub-window goes grey with it, title bar included.
    QWidget* target = subWindowOf(caller) ? static_cast<QWidget*>(subWindowOf(caller)) : caller;
    target->setEnabled(false);
    QPointer<QWidget> guard(target);
    QObject::connect(dialog, &QObject::destroyed, target, [guard] {
        if (guard) guard->setEnabled(true);
    });
}

void ReturnWhenClosed(QWidget* dialog, QWidget* caller) {
    if (!dialog || !caller) return;
    QPointer<QWidget> guard(caller);
    QObject::connect(dialog, &QObject::destroyed, caller, [guard] {
        if (!guard) return;
        if (QMdiSubWindow* sub = subWindowOf(guard); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        else guard->activateWindow();
    });
}

int ExecModal(QDialog* dialog) {
    if (QMdiArea* area = FrameArea()) {
        QWidget* frame = area->window();
        if (dialog->parentWidget() != frame) dialog->setParent(frame, dialog->windowFlags() | Qt::Dialog);
    }
    dialog->setWindowModality(Qt::WindowModal);
    return dialog->exec();
}

void ShowRefusal(const QString& message) {
    static bool showing = false;
    if (showing) return;
    showing = true;
    ShowMsg(message);
    showing = false;
}

}  // namespace pelkan
