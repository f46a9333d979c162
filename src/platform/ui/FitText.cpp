#include "platform/ui/FitText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace pelkan::ui {
namespace {

constexpr char kBaseFont[] = "pelkanFitBaseFont";
// The line edit's own inner margin on each side of its text.
constexpr int kInnerMargin = 2;

int roomOf(const QLineEdit* box) {
    QStyleOptionFrame o;
    o.initFrom(box);
    o.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box) : 0;
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &o, box);
    const QMargins m = box->textMargins();
    return r.width() - m.left() - m.right() - 2 * kInnerMargin;
}

int widthIn(const QFont& f, const QString& text) { return QFontMetrics(f).horizontalAdvance(text); }

void fit(QLineEdit* box, int minPixelSize) {
    const QFont base = box->property(kBaseFont).value<QFont>();
    const QString text = box->displayText();
    const int room = roomOf(box);
    QFont f = base;
    if (widthIn(base, text) > room) {
        // Each size is tried upright, then condensed, before the next smaller one: the largest
        // letters that hold the whole text.
        bool found = false;
        for (int px = QFontInfo(base).pixelSize(); px >= minPixelSize && !found; --px) {
            for (const int stretch : {int(QFont::Unstretched), int(QFont::Condensed)}) {
                f = base;
                f.setPixelSize(px);
                f.setStretch(stretch);
                if (widthIn(f, text) <= room) {
                    found = true;
                    break;
                }
            }
        }
    }
    if (f != box->font()) box->setFont(f);
}

}  // namespace

void FitTextToWidth(QLineEdit* box, int minPixelSize) {
    box->setProperty(kBaseFont, box->font());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, minPixelSize] { fit(box, minPixelSize); });
    fit(box, minPixelSize);
}

bool TextFitsBox(const QLineEdit* box) { return widthIn(box->font(), box->displayText()) <= roomOf(box); }

}  // namespace pelkan::ui
