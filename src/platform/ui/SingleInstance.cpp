#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace pelkan::ui {

SingleInstanceLock::SingleInstanceLock(const QString& folder) {
    const QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    QDir().mkpath(dir);
    path_ = dir + QStringLiteral("/Pelkan.lock");
    lock_ = std::make_unique<QLockFile>(path_);
    // Never stale by age: only a lock whose program no longer runs is taken over.
    lock_->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock() { return lock_->isLocked() || lock_->tryLock(0); }

bool SingleInstanceLock::isLocked() const { return lock_->isLocked(); }

}  // namespace pelkan::ui
