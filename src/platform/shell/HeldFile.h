#pragma once
// A file being written, held by an advisory lock of the system for as long as its writer keeps
// it: a program starting elsewhere on the same folder tells a copy in the making from one that
// a killed writer left behind, whatever the clocks of the two say. The lock goes with the
// writer's process, however it ends.
#include <QString>

namespace pelkan::shell {

class HeldFile {
public:
    // Makes the file when it is not there (empty, made new) and holds it; held() false where the
    // folder takes no lock. A link or anything but a plain file at path is refused (FileError
    // naming it), never followed.
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// True when a writer holds the file so; false when nobody does or it cannot be opened.
bool heldByWriter(const QString& path);

}  // namespace pelkan::shell
