#pragma once
// The mode of what a test made, and the umask a clerk's session commonly has, given back afterwards.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pelkan::test {

inline struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}
inline unsigned modeOf(const QString& path) { return statOf(path).st_mode & 07777; }

struct Umask {
    mode_t before;
    explicit Umask(mode_t m) : before(::umask(m)) {}
    ~Umask() { ::umask(before); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
};

}  // namespace pelkan::test
