#pragma once
// Screens are opened by their form name; each subsystem registers its screens at start-up,
// so a caller can name a screen that does not exist in this build and simply get nothing.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace pelkan {

using FormFactory = std::function<QWidget*(QWidget* parent)>;

class FormRegistry {
public:
    static void add(const QString& formName, FormFactory factory);
    static bool has(const QString& formName);
    // Creates the form, or returns nullptr when no such form is registered.
    static QWidget* create(const QString& formName, QWidget* parent = nullptr);
    static QStringList names();
};

}  // namespace pelkan
