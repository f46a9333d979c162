#pragma once
// The toolkit's own dialogs write dates as the desktop's locale has them ("17 Dec 2026" under
// LANG=C or en_US) and read that locale once, as the application starts. The program speaks
// Japanese on every desktop: the toolkit starts with Japanese dates, and the C library keeps
// the desktop's locale. Header only: the program and its test runners both start this way.
#include <QByteArray>
#include <QtGlobal>
#include <clocale>

namespace pelkan::ui {

class JapaneseToolkitLocale {
public:
    // Before the application is made.
    JapaneseToolkitLocale() {
        save(kAll, all_);
        save(kTime, time_);
        // LC_ALL would override the time category: its value moves to the categories it stood for.
        if (all_.set) {
            for (const char* v : {"LC_CTYPE", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LC_COLLATE"}) {
                Saved s;
                save(v, s);
                others_[count_] = s;
                names_[count_++] = v;
                if (!s.set) qputenv(v, all_.value);
            }
            qunsetenv(kAll);
        }
        qputenv(kTime, "ja_JP.UTF-8");
    }
    // Once the application is made: the environment and the C library's locale as the desktop set them.
    void restore() {
        put(kAll, all_);
        put(kTime, time_);
        for (int i = 0; i < count_; ++i) put(names_[i], others_[i]);
        std::setlocale(LC_ALL, "");
    }

private:
    struct Saved {
        bool set = false;
        QByteArray value;
    };
    static constexpr const char* kAll = "LC_ALL";
    static constexpr const char* kTime = "LC_TIME";
    static void save(const char* name, Saved& s) {
        s.set = qEnvironmentVariableIsSet(name);
        s.value = qgetenv(name);
    }
    static void put(const char* name, const Saved& s) {
        if (s.set) qputenv(name, s.value);
        else qunsetenv(name);
    }
    Saved all_, time_;
    Saved others_[5];
    const char* names_[5] = {};
    int count_ = 0;
};

}  // namespace pelkan::ui
