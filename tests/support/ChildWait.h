#pragma once
// The end of a forked child, waited for at most two minutes: one that has not ended by then is
// killed and told on stderr, so a child that hangs fails its test instead of holding up the run.
#include <QDeadlineTimer>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace pelkan::test {

// The child's wait status; false in `ended` when it was killed for lasting too long.
inline int waitForChild(pid_t pid, const char* what, bool* ended = nullptr, int limitMs = 120000) {
    int status = 0;
    QDeadlineTimer deadline(limitMs);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            std::fprintf(stderr, "%s had not ended after %d seconds and was killed\n", what, limitMs / 1000);
            if (ended) *ended = false;
            return status;
        }
        QThread::msleep(20);
    }
    if (ended) *ended = true;
    return status;
}

}  // namespace pelkan::test
