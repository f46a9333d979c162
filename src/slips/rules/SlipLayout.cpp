#include "slips/rules/SlipLayout.h"

#include "common/Currency.h"

namespace pelkan::slips {

QStringList SlipProfile::fieldList() const {
    QStringList out;
    for (const SlipElement& e : layout.grid)
        if (e.kind == SlipElement::Kind::Box && !e.field.isEmpty() && !out.contains(e.field)) out << e.field;
    for (const QString& f : hiddenFields)
        if (!out.contains(f)) out << f;
    return out;
}

const SlipElement* SlipProfile::box(const QString& boxName) const {
    for (const SlipElement& e : layout.grid)
        if (e.kind == SlipElement::Kind::Box && e.name == boxName) return &e;
    return nullptr;
}

double PrintedLineWeight(int designWeight) {
    if (designWeight == 1) return 0.5;
    if (designWeight == 5) return 3.0;
    return designWeight;
}

bool IsRuledLineName(const QString& name) {
    return name.startsWith(QLatin1String("Li")) || name.startsWith(QLatin1Char('B'));
}

QString DisplayText(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QString) return value.toString();
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok) return value.toString();
    if (format == QLatin1String("#,##0")) return formatYen(n);
    return QString::number(n);
}

}  // namespace pelkan::slips
