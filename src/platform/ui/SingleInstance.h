#pragma once
// One running program per user: a lock file in the user's runtime folder. A second start
// finds the lock held and ends; a lock left by a program that died is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace pelkan::ui {

class SingleInstanceLock {
public:
    // folder empty: the user's runtime folder (QStandardPaths::RuntimeLocation).
    explicit SingleInstanceLock(const QString& folder = QString());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this program now holds the lock; false when another instance holds it.
    bool tryLock();
    bool isLocked() const;
    QString path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace pelkan::ui
