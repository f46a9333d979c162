#pragma once
// A save killed at each of its commit points, as a crash ends the program: the save runs in a
// process of its own that dies the moment its k-th commit has removed its journal (the commit
// is then on the disk), for k = 1, 2, ... until a run ends by itself. The engine's file system
// is watched for the removals; the child opens its databases after the watch is in place.
#include <functional>
#include <string_view>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelkan::test {

struct CommitKiller {
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs shim{};
    static inline int dieAt = 0, commits = 0;

    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        const int rc = base->xDelete(base, name, syncDir);
        const std::string_view n(name);
        if (n.size() > 8 && n.substr(n.size() - 8) == "-journal" && ++commits == dieAt)
            ::_exit(3);
        return rc;
    }
    static void install(int k) {
        base = sqlite3_vfs_find(nullptr);
        shim = *base;
        shim.zName = "commitkill";
        shim.xDelete = &remove;
        dieAt = k;
        commits = 0;
        sqlite3_vfs_register(&shim, 1);
    }
};

// For k = 1, 2, ...: forks; the child installs the watch, calls open (its own connections),
// then save, and ends with status 0 when the save ended before its k-th commit. In the parent,
// check(k, ended) looks at what the child left. Returns the number of commits of a whole save.
inline int killAtEachCommit(const std::function<void()>& open, const std::function<void()>& save,
                            const std::function<void(int k, bool ended)>& check, int most = 20) {
    for (int k = 1; k <= most; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            CommitKiller::install(k);
            open();
            save();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        check(k, ended);
        if (ended || !WIFEXITED(status) || WEXITSTATUS(status) != 3)
            return k - 1;
    }
    return most;
}

}  // namespace pelkan::test
