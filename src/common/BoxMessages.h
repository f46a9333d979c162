#pragma once
// Refusals of what was typed into a box, naming the box by its caption as the screen shows it:
// every screen that refuses such text says it in the same words.
#include <QString>

namespace pelkan {

inline QString NotNumericMessage(const QString& caption) {
    return QStringLiteral("「") + caption + QStringLiteral("」には数値を入力して下さい．");
}

}  // namespace pelkan
