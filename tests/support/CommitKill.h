#pragma once
// A save killed at each of its commit points, as a crash ends the program: the save runs in a
// process of its own that dies the moment its k-th commit has removed its journal (the commit
// is then on the disk), for k = 1, 2, ... until a run ends by itself. The child opens its
// databases after the watch is in place.
#include "support/ChildWait.h"
#include "platform/db/Database.h"
#include "platform/db/Native.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace pelkan::test {

// For k = 1, 2, ...: forks; the child watches the journals, calls open (its own connections),
// then save, and ends with status 0 when the save ended before its k-th commit. In the parent,
// check(k, ended) looks at what the child left. Returns the number of commits the last child made.
inline int killAtEachCommit(const std::function<void()>& open, const std::function<void()>& save,
                            const std::function<void(int k, bool ended)>& check, int most = 20) {
    for (int k = 1; k <= most; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            int commits = 0;
            jet::watchJournalRemovals([k, &commits](const QString&) {
                if (++commits == k)
                    ::_exit(3);
            });
            jet::closeParkedConnections();  // opened before the watch: none may serve the save
            open();
            save();
            ::_exit(0);
        }
        const int status = waitForChild(child, "the killed save's process");
        const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        check(k, ended);
        if (ended || !WIFEXITED(status) || WEXITSTATUS(status) != 3)
            return k - 1;
    }
    return most;
}

}  // namespace pelkan::test
