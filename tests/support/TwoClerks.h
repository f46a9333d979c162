#pragma once
// Two clerks with one row on their screens, each on a connection of her own to the same files.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pelkan::test {

// A clerk: her screen, the questions it asked her and her answer (Yes: see the other's row).
template <class Screen>
struct Clerk {
    std::unique_ptr<Screen> screen;
    QStringList questions;
    bool answer = false;
    // What her screen asks through.
    std::function<bool(const QString&)> ask() {
        return [this](const QString& t) {
            questions << t;
            return answer;
        };
    }
};

// The second clerk's connections, to the files of the first's.
struct OtherConnections {
    jet::Database kyuyo, syokuin;
    OtherConnections(const jet::Database& k, const jet::Database& s)
        : kyuyo(jet::Database::open(k.name())), syokuin(jet::Database::open(s.name())) {}
    ~OtherConnections() {
        kyuyo.close();
        syokuin.close();
    }
    OtherConnections(const OtherConnections&) = delete;
    OtherConnections& operator=(const OtherConnections&) = delete;
};

// One two-clerk save: whether the row was stored before both loaded it, who saves first, and
// the answer of the one who saves second.
struct SaveOrder {
    const char* what;
    bool storedBefore, aFirst, seeTheirs;
};

}  // namespace pelkan::test
