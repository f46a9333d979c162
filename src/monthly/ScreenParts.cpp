#include "monthly/ScreenParts.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Twips.h"

namespace pelkan::monthly {

QLabel* SunkenLabel(QWidget* parent, double l, double t, double w, double h) {
    auto* x = new QLabel(parent);
    x->setFrameShape(QFrame::Panel);
    x->setFrameShadow(QFrame::Sunken);
    ui::setBackColor(x, QColor(Qt::white));
    ui::placeTwips(x, l, t, w, h);
    return x;
}

QLabel* CaptionLabel(QWidget* parent, const QString& text, double l, double t, double w, double h) {
    auto* x = new QLabel(text, parent);
    x->setAlignment(Qt::AlignCenter);
    ui::placeTwips(x, l, t, w, h);
    return x;
}

}  // namespace pelkan::monthly
