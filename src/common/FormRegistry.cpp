#include "common/FormRegistry.h"

#include <QHash>

namespace pelkan {
namespace {
QHash<QString, FormFactory>& forms() {
    static QHash<QString, FormFactory> f;
    return f;
}
QStringList& versions() {
    static QStringList v;
    return v;
}
}  // namespace

void FormRegistry::add(const QString& formName, FormFactory factory) { forms().insert(formName, std::move(factory)); }
void FormRegistry::addVersion(const QString& formName, FormFactory factory) {
    if (!versions().contains(formName))
        versions() << formName;
    add(formName, std::move(factory));
}
QStringList FormRegistry::versionNames() { return versions(); }
bool FormRegistry::has(const QString& formName) { return forms().contains(formName); }
QWidget* FormRegistry::create(const QString& formName, QWidget* parent) {
    auto it = forms().constFind(formName);
    return it == forms().constEnd() ? nullptr : (*it)(parent);
}
QStringList FormRegistry::names() { return forms().keys(); }

}  // namespace pelkan
