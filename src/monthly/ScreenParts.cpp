#include "monthly/ScreenParts.h"

#include "common/FormRegistry.h"
#include "platform/ui/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace pelkan::monthly {

QLabel* SunkenLabel(QWidget* parent, double l, double t, double w, double h) {
    auto* x = new QLabel(parent);
    x->setFrameShape(QFrame::Panel);
    x->setFrameShadow(QFrame::Sunken);
    x->setAutoFillBackground(true);
    QPalette p = x->palette();
    p.setColor(QPalette::Window, Qt::white);
    x->setPalette(p);
    ui::placeTwips(x, l, t, w, h);
    return x;
}

QLabel* CaptionLabel(QWidget* parent, const QString& text, double l, double t, double w, double h) {
    auto* x = new QLabel(text, parent);
    x->setAlignment(Qt::AlignCenter);
    ui::placeTwips(x, l, t, w, h);
    return x;
}

void FillNameListWidget(QListWidget* list, const QList<NameEntry>& names) {
    const QSignalBlocker block(list);
    list->clear();
    for (const NameEntry& e : names) {
        auto* item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.id);
    }
}

void ShowMenuBeside(QWidget* screen) {
    auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (area) {
        for (QMdiSubWindow* w : area->subWindowList()) {
            if (w != sub && w->widget() && w->widget()->objectName() == QStringLiteral("frmMenu")) {
                w->show();
                area->setActiveSubWindow(w);
                return;
            }
        }
    }
    if (QWidget* menu = FormRegistry::create(QStringLiteral("frmMenu"), nullptr)) {
        if (area)
            area->addSubWindow(menu)->show();
        menu->show();
    }
}

void CloseScreenWindow(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

}  // namespace pelkan::monthly
