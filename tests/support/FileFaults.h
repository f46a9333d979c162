#pragma once
// A disk that fails one write, sync or rename of the program's checked file operations: a run
// is first made with every step recorded, then once for each step with that step failing.
#include "platform/shell/Files.h"

#include <QList>
#include <QString>
#include <cerrno>
#include <string>

namespace pelkan::test {

struct FileFaults {
    struct Step {
        shell::FileStep kind;
        QString path;
    };
    QList<Step> seen;
    int failing = -1;  // the step (counted from 0) that fails; -1: none
    int error = EIO;

    explicit FileFaults(int failingStep = -1) : failing(failingStep) {
        shell::fileFaultHook() = [this](shell::FileStep kind, const QString& path) {
            // The folders a path goes through and makes are no write of a file.
            if (kind == shell::FileStep::MakeFolder || kind == shell::FileStep::Enter) return 0;
            const int n = int(seen.size());
            seen.append({kind, path});
            return n == failing ? error : 0;
        };
    }
    ~FileFaults() { shell::fileFaultHook() = {}; }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    int count(shell::FileStep kind) const {
        int n = 0;
        for (const Step& s : seen) n += s.kind == kind;
        return n;
    }
    // The first step of that kind, -1 when none.
    int first(shell::FileStep kind) const {
        for (int i = 0; i < seen.size(); ++i)
            if (seen[i].kind == kind) return i;
        return -1;
    }
    static const char* name(shell::FileStep kind) {
        switch (kind) {
        case shell::FileStep::Write: return "write";
        case shell::FileStep::Sync: return "sync";
        case shell::FileStep::Rename: return "rename";
        case shell::FileStep::MakeFolder: return "make folder";
        case shell::FileStep::Enter: return "enter";
        }
        return "?";
    }
    static std::string describe(const Step& s) { return (QString::fromLatin1(name(s.kind)) + u' ' + s.path).toStdString(); }
};

}  // namespace pelkan::test
