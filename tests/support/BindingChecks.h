#pragma once
// Checks of a record binding against its screen and its tables: a control or column name the
// binding gets wrong would leave its field silently unshown and unsaved.
#include "common/RecordBinding.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <QWidget>

namespace pelkan::test {

// The binding's controls, other option buttons and choice buttons that the form lacks.
template <class V>
QStringList missingControls(const binding::Binding<V>& b, const QWidget& form) {
    QStringList missing;
    for (const auto& f : b) {
        QStringList names{f.control, f.offControl};
        for (const auto& o : f.options) names << o.first;
        for (const QString& n : names)
            if (!n.isEmpty() && !form.findChild<QWidget*>(n)) missing << n;
    }
    return missing;
}

// The columns of a one-table binding that `table` lacks.
template <class V>
QStringList missingColumns(const binding::Binding<V>& b, jet::Database& db, const QString& table) {
    QStringList missing;
    for (const QString& c : binding::columns(b, QString()))
        if (!db.hasField(table, c)) missing << c;
    return missing;
}

}  // namespace pelkan::test
