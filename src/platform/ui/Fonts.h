#pragma once
// Fonts as the forms name them. The Windows Japanese fonts are replaced by the IPA fonts
// through Qt's font substitution, so a form keeps its font names unchanged.
#include <QFont>
#include <QString>

namespace pelkan::ui {

// Registers the Windows font names as substitutes of the IPA families; done once, and by
// vbFont itself, so a call at start-up is enough but not required.
void installFontSubstitutions();

// The IPA family that stands for a Windows font name, or the name itself when it is none.
QString substituteFamily(const QString& windowsName);

// A screen font: the size in points is turned into pixels at 96 dots per inch, the density
// the twips geometry of the forms assumes, so text and controls keep their proportions.
QFont vbFont(const QString& name, double points, bool bold = false, bool italic = false,
             bool underline = false, bool strikeout = false);

// The font the forms are laid out for: ＭＳ Ｐゴシック at 9 points. Every window of the program
// keeps it whatever font the desktop gives, so the captions and boxes that a form places in
// boxes of a fixed size show their whole text.
QFont FormFont();

}  // namespace pelkan::ui
