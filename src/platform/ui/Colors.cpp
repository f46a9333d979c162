#include "platform/ui/Colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace pelkan::ui {
namespace {

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colour numbers of the forms and the palette colours that play their part.
SystemColour systemColour(int index) {
    using P = QPalette;
    switch (index) {
    case 0: return {P::Active, P::Button};            // scroll bars
    case 1: return {P::Active, P::Window};            // desktop
    case 2: return {P::Active, P::Highlight};         // active title bar
    case 3: return {P::Inactive, P::Highlight};       // inactive title bar
    case 4: return {P::Active, P::Window};            // menu bar
    case 5: return {P::Active, P::Base};              // window background
    case 6: return {P::Active, P::Shadow};            // window frame
    case 7: return {P::Active, P::WindowText};        // menu text
    case 8: return {P::Active, P::Text};              // window text
    case 9: return {P::Active, P::HighlightedText};   // title bar text
    case 10: return {P::Active, P::Button};           // active border
    case 11: return {P::Inactive, P::Button};         // inactive border
    case 12: return {P::Active, P::Dark};             // application workspace (MDI background)
    case 13: return {P::Active, P::Highlight};        // selection
    case 14: return {P::Active, P::HighlightedText};  // selected text
    case 15: return {P::Active, P::Button};           // button face
    case 16: return {P::Active, P::Mid};              // button shadow
    case 17: return {P::Disabled, P::Text};           // grey text
    case 18: return {P::Active, P::ButtonText};       // button text
    case 19: return {P::Inactive, P::HighlightedText};  // inactive title text
    case 20: return {P::Active, P::Light};            // button highlight
    case 21: return {P::Active, P::Shadow};           // 3D dark shadow
    case 22: return {P::Active, P::Midlight};         // 3D light
    case 23: return {P::Active, P::ToolTipText};
    case 24: return {P::Active, P::ToolTipBase};
    default: return {P::Active, P::Window};
    }
}

void setRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

}  // namespace

QColor vbColor(qint64 value) {
    const quint32 v = quint32(value);
    if (v & 0x80000000u) {
        const SystemColour s = systemColour(int(v & 0xFFu));
        return QApplication::palette().color(s.group, s.role);
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 toVbColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}

void setBackColor(QWidget* w, qint64 value) {
    const QColor c = vbColor(value);
    QPalette p = w->palette();
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(r, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setForeColor(QWidget* w, qint64 value) {
    const QColor c = vbColor(value);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) setRole(w, r, c);
}

}  // namespace pelkan::ui
