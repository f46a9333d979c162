#pragma once
// What a test waits for — a window, a run's end, a screen's timer — is waited for as an event or
// a state, never as a stretch of time, and each wait is bounded so that a test that would hang
// fails instead, saying what it waited for.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace pelkan::test {

// Deferred deletes and queued work run, as the event loop would between two user actions; no
// time passes for the timers.
inline void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The bound of every wait: long enough for a loaded machine, short of a hung run.
inline constexpr int kWaitMs = 20000;

// Events processed until done() holds; false when it did not within ms (ASSERT it, with a message).
template <class Done>
bool waitFor(Done done, int ms = kWaitMs) {
    return QTest::qWaitFor(done, ms);
}

// The timer's next timeout, its slots run (they were connected before this wait); at once when
// the timer is stopped and has no turn to come.
inline bool timerTurn(QTimer* timer, int ms = kWaitMs) {
    if (!timer->isActive()) return true;
    QSignalSpy turned(timer, &QTimer::timeout);
    return turned.wait(ms);
}

}  // namespace pelkan::test
