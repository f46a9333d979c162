#pragma once
// One running program per user: a lock file in the user's runtime folder, held by an advisory
// lock of the system for as long as the program runs. The system lets go of it when the
// program ends in any way, so a file that a crash or a power cut left behind (empty, or naming
// another host or a process gone) is taken over; only a program that runs refuses a start.
#include <QString>

namespace pelkan::ui {

class SingleInstanceLock {
public:
    // folder empty: the user's runtime folder (QStandardPaths::RuntimeLocation).
    explicit SingleInstanceLock(const QString& folder = QString());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this program now holds the lock; false when a running program holds it or the
    // file cannot be made (refusal() says which, naming the folder).
    bool tryLock();
    bool isLocked() const { return fd_ >= 0; }
    QString path() const { return path_; }
    QString refusal() const { return refusal_; }

private:
    QString folder_, path_, refusal_;
    int fd_ = -1;
};

}  // namespace pelkan::ui
