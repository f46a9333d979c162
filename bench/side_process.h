#pragma once
// Lines whose two sides each run in a process of their own (this program started again with
// "--side NAME program|floor FOLDER"): the time of each side's whole process and, as a second
// line, the peak resident memory each side tells when it ends.
#include "ratio.h"

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench_side {

// The process's peak resident memory so far, in MB.
inline double peakMegabytes() { return bench_ratio::statusKiB("VmHWM:") / 1024.0; }

// What a side's process tells its parent at its end: its peak memory, or what stopped it (a
// write that failed, a print that said something), which the parent's line then gives.
inline int tellPeak(const std::function<int()>& side) {
    int status = 1;
    try {
        status = side();
        if (status == 0) std::printf("peak %.1f\n", peakMegabytes());
    } catch (const std::exception& ex) {
        std::printf("failed %s\n", ex.what());
    }
    std::fflush(stdout);
    return status;
}

// The side's process of line `name`, run to its end; its peak memory in MB.
inline double spawn(const char* name, bool program, const QString& folder) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--side"), QLatin1String(name), program ? QStringLiteral("program") : QStringLiteral("floor"), folder});
    const std::string side = std::string(name) + (program ? " program" : " floor");
    const bool ended = p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput().trimmed();
    if (!ended || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const qsizetype why = out.lastIndexOf("failed ");
        throw std::runtime_error("the " + side + " side failed" + (why >= 0 ? ": " + out.mid(why + 7).toStdString() : std::string()));
    }
    const qsizetype at = out.lastIndexOf("peak ");
    if (at < 0) throw std::runtime_error("the " + side + " side told no peak");
    return out.mid(at + 5).toDouble();
}

// Whether this process is a side's: argv is "--side NAME program|floor FOLDER".
struct SideArgs {
    bool isSide = false;
    QByteArray name;
    bool program = false;
    QString folder;
};
inline SideArgs sideArgs(int argc, char** argv) {
    SideArgs a;
    if (argc == 5 && QByteArray(argv[1]) == "--side") {
        a.isSide = true;
        a.name = argv[2];
        a.program = QByteArray(argv[3]) == "program";
        a.folder = QString::fromLocal8Bit(argv[4]);
    }
    return a;
}

struct Checks {
    std::function<void()> reset, program, floor;
};

// NAME_time and NAME_peak_memory, target 2 each, the two sides of line `name` in processes of
// their own; in a scale run the program's side once, with its own peak. 0 when measured.
inline int measure(const char* name, const char* floorName, const QString& folder, const Checks& checks, int runs = 5) {
    const std::string time = std::string(name) + "_time", memory = std::string(name) + "_peak_memory";
    if (bench_ratio::scaleRun()) {
        try {
            if (checks.reset) checks.reset();
            double peak = 0;
            const double seconds = bench_ratio::secondsOf([&] { peak = spawn(name, true, folder); });
            if (checks.program) checks.program();
            std::printf("scale %s %d: %.2f s, peak %.0f MB (a process of its own)\n", name, bench_ratio::runSize(), seconds, peak);
            std::fflush(stdout);
            return 0;
        } catch (const std::exception& ex) {
            bench_ratio::printFailed(name, ex.what());
            return 1;
        }
    }
    std::vector<double> programPeaks, floorPeaks;
    const int status = bench_ratio::measure(time.c_str(), "<=", 2, floorName,
                                            {[&] { programPeaks.push_back(spawn(name, true, folder)); },
                                             [&] { floorPeaks.push_back(spawn(name, false, folder)); }, checks.reset,
                                             checks.program, checks.floor},
                                            runs);
    if (status != 0 || programPeaks.size() < 2 || programPeaks.size() != floorPeaks.size()) {
        bench_ratio::printFailed(memory.c_str(), "the turns did not all run");
        return 1;
    }
    // The warm turns' peaks stand with the timed turns': memory does not warm.
    bench_ratio::Result r;
    std::vector<double> ratios;
    for (size_t i = 0; i < programPeaks.size(); ++i) ratios.push_back(programPeaks[i] / floorPeaks[i]);
    r.runs = int(ratios.size());
    r.median = bench_ratio::medianOf(ratios);
    r.low = *std::min_element(ratios.begin(), ratios.end());
    r.high = *std::max_element(ratios.begin(), ratios.end());
    bench_ratio::printLine(memory.c_str(), "<=", 2, r, bench_ratio::medianOf(programPeaks), bench_ratio::medianOf(floorPeaks), "MB",
                           floorName);
    return 0;
}

}  // namespace bench_side
