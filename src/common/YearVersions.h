#pragma once
// The year versions of the screens: the one table that says which form of a family serves a
// processing month. The menu, the registrations hub and the tax editors all read it.
#include <QList>
#include <QString>
#include <QStringList>

namespace pelkan {

struct YearVersion {
    QString family;    // the screen as the menu knows it ("FrmTou0", "FrmZeihyo" ...)
    int fromNengetu;   // first processing month (yyyymm) it serves; 0 for the oldest form
    QString formName;  // the registered form name of this version
};

// Every family's versions, oldest first within a family.
const QList<YearVersion>& yearVersions();

// The form of family that serves the processing month nengetu (yyyymm); empty for an unknown family.
QString versionForm(const QString& family, int nengetu);
// The form names of a family, oldest first.
QStringList versionForms(const QString& family);

}  // namespace pelkan
