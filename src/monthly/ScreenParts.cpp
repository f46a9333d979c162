#include "monthly/ScreenParts.h"

#include "common/FormWindows.h"
#include "platform/ui/Twips.h"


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

void ShowMenuBeside(QWidget*) { ShowMenu(); }

void CloseScreenWindow(QWidget* screen) { CloseForm(screen); }

}  // namespace pelkan::monthly
