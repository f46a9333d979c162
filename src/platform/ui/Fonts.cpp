#include "platform/ui/Fonts.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <mutex>

namespace pelkan::ui {
namespace {

// Family names as fc-list reports the Debian IPA fonts.
const QHash<QString, QString>& substitutes() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QString gothic = QStringLiteral("IPAGothic"), pgothic = QStringLiteral("IPAPGothic");
        const QString mincho = QStringLiteral("IPAMincho"), pmincho = QStringLiteral("IPAPMincho");
        for (const char* n : {"ＭＳ ゴシック", "ＭＳ　ゴシック", "MS Gothic", "MS ゴシック"})
            t.insert(QString::fromUtf8(n).toLower(), gothic);
        for (const char* n : {"ＭＳ Ｐゴシック", "ＭＳ　Ｐゴシック", "MS PGothic", "MS UI Gothic", "MS Sans Serif", "System"})
            t.insert(QString::fromUtf8(n).toLower(), pgothic);
        for (const char* n : {"ＭＳ 明朝", "ＭＳ　明朝", "MS Mincho", "MS 明朝"})
            t.insert(QString::fromUtf8(n).toLower(), mincho);
        for (const char* n : {"ＭＳ Ｐ明朝", "ＭＳ　Ｐ明朝", "MS PMincho"})
            t.insert(QString::fromUtf8(n).toLower(), pmincho);
        return t;
    }();
    return table;
}

}  // namespace

void installFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (auto it = substitutes().constBegin(); it != substitutes().constEnd(); ++it)
            QFont::insertSubstitution(it.key(), it.value());
    });
}

QString substituteFamily(const QString& windowsName) {
    return substitutes().value(windowsName.trimmed().toLower(), windowsName);
}

QFont vbFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeout) {
    installFontSubstitutions();
    QFont f(substituteFamily(name));
    f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeout);
    return f;
}

QFont FormFont() { return vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9); }

}  // namespace pelkan::ui
