#pragma once
// Refusals of what was typed into a box, naming the box by its caption as the screen shows it:
// every screen that refuses such text says it in the same words.
#include <QString>

namespace pelkan {

inline QString NotNumericMessage(const QString& caption) {
    return QStringLiteral("「") + caption + QStringLiteral("」には数値を入力して下さい．");
}

// A number with more decimals than its column keeps: places 0 asks for a whole number.
inline QString TooManyPlacesMessage(const QString& caption, int places) {
    if (places <= 0)
        return QStringLiteral("「") + caption + QStringLiteral("」は整数で入力して下さい（小数点以下は保存できません）．");
    QString digits = QString::number(places);
    for (QChar& c : digits) c = QChar(c.unicode() - u'0' + 0xFF10);  // full-width, as the messages write figures
    return QStringLiteral("「") + caption + QStringLiteral("」は小数点以下") + digits +
           QStringLiteral("桁までで入力して下さい．");
}

}  // namespace pelkan
