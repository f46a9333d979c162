#pragma once
// The scale runs of `make bench-scale`: each benchmark sized by PELKAN_BENCH_EMPLOYEES, its
// program side run once after its reset and checked, timed, with the peak resident memory of that
// turn, so that the growth from 100 to 10,000 employees can be read off one table.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>
#include <cstdio>
#include <functional>
#include <string>

namespace bench_ratio {

// The size a benchmark runs, as employees() gave it; 0 while it has asked for none.
inline int& runSizeSlot() {
    static int size = 0;
    return size;
}
inline int runSize() { return runSizeSlot(); }

// The number of employees of a run: PELKAN_BENCH_EMPLOYEES where it is set, else the benchmark's own.
// What it gives is the size a scale line prints.
inline int employees(int standard) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PELKAN_BENCH_EMPLOYEES", &ok);
    return runSizeSlot() = ok && n > 0 ? n : standard;
}

inline bool scaleRun() { return qEnvironmentVariableIsSet("PELKAN_BENCH_SCALE"); }

// Whether the line NAME is run: PELKAN_BENCH_ONLY names one line of a program of several.
inline bool wanted(const char* name) {
    const QByteArray only = qgetenv("PELKAN_BENCH_ONLY");
    return only.isEmpty() || only == name;
}

// The resident memory now and its peak since the last resetPeak, in KiB (Linux's /proc).
inline long long statusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
inline void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// One checked program turn: "scale NAME N: S s, peak P MB (R MB before the turn)".
// A benchmark of a fixed size has no scale line: it says so instead of printing a size it did not run.
inline void scaleTurn(const char* name, const std::function<void()>& reset, const std::function<void()>& program,
                      const std::function<void()>& check) {
    if (runSize() <= 0) {
        std::printf("scale %s: failed (its size is fixed, not PELKAN_BENCH_EMPLOYEES)\n", name);
        std::fflush(stdout);
        return;
    }
    if (reset) reset();
    resetPeak();
    const long long before = statusKiB("VmRSS:");
    QElapsedTimer t;
    t.start();
    program();
    const double seconds = t.nsecsElapsed() / 1e9;
    const long long peak = statusKiB("VmHWM:");
    if (check) check();
    std::printf("scale %s %d: %.2f s, peak %.0f MB (%.0f MB before the turn)\n", name, runSize(), seconds, peak / 1024.0,
                before / 1024.0);
    std::fflush(stdout);
}

}  // namespace bench_ratio
