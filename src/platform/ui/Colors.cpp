#include "platform/ui/Colors.h"

#include <QApplication>
#include <QPalette>
#include <QTableWidgetItem>
#include <QWidget>

#include <cmath>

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

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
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

QColor FormFace() { return QColor(0xF0, 0xF0, 0xF0); }

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(const QColor& back) {
    return ContrastRatio(back, Qt::black) >= ContrastRatio(back, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

void setColors(QWidget* w, const QColor& back, const QColor& fore) {
    QPalette p = w->palette();
    // Every group, so a disabled or inactive widget keeps the pair too (a disabled text a shade
    // nearer its background, as the palette's own).
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, w->backgroundRole(), back);
        p.setColor(g, w->foregroundRole(), g == QPalette::Disabled ? QColor::fromRgbF(
            float((fore.redF() * 2 + back.redF()) / 3), float((fore.greenF() * 2 + back.greenF()) / 3),
            float((fore.blueF() * 2 + back.blueF()) / 3)) : fore);
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setBackColor(QWidget* w, const QColor& back) { setColors(w, back, ReadableTextOn(back)); }
void setBackColor(QWidget* w, qint64 value) { setBackColor(w, vbColor(value)); }

void setForeColor(QWidget* w, const QColor& fore) {
    setColors(w, ReadableTextOn(fore) == QColor(Qt::white) ? FormFace() : QColor(Qt::black), fore);
}
void setForeColor(QWidget* w, qint64 value) { setForeColor(w, vbColor(value)); }

void setCellColors(QTableWidgetItem* item, const QColor& back) {
    if (!back.isValid()) {
        item->setBackground(QBrush());
        item->setForeground(QBrush());
        return;
    }
    item->setBackground(back);
    item->setForeground(ReadableTextOn(back));
}

}  // namespace pelkan::ui
