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
    // A year version's form, named by its thin class (Form::kFormName); the year-version table
    // names each of these forms.
    template <class Form>
    static void addVersion() {
        addVersion(Form::kFormName, [](QWidget* parent) -> QWidget* { return new Form(parent); });
    }
    template <class Form>
    static void addVersion(FormFactory factory) {
        addVersion(Form::kFormName, std::move(factory));
    }
    static void addVersion(const QString& formName, FormFactory factory);
    // The forms registered as year versions.
    static QStringList versionNames();
    static bool has(const QString& formName);
    // Creates the form, or returns nullptr when no such form is registered.
    static QWidget* create(const QString& formName, QWidget* parent = nullptr);
    static QStringList names();
};

}  // namespace pelkan
