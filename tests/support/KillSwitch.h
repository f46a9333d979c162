#pragma once
// A test process that ends as a crash or a power loss ends the program: killed by SIGKILL at
// the first look of its event loop at which a condition holds, nothing flushed or unwound.
#include <QObject>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace pelkan::test {

// Looks at `when` each time the event loop comes round; once it holds, prints `said` (for the
// parent to read) and kills this process. The watch lasts as long as the returned timer.
inline std::unique_ptr<QTimer> killWhen(std::function<bool()> when, const char* said) {
    auto watch = std::make_unique<QTimer>();
    watch->setInterval(0);
    QObject::connect(watch.get(), &QTimer::timeout, [when = std::move(when), said] {
        if (!when())
            return;
        std::fputs(said, stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);
    });
    watch->start();
    return watch;
}

}  // namespace pelkan::test
