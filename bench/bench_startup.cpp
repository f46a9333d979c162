// Time from process start to the password window taking input, on delivered databases, against
// a bare Qt program that opens one window. Both run as fresh processes of this same binary (so
// loading the program costs the same), each ending at its first turn of the event loop.
#include "app/AppForms.h"
#include "app/Startup.h"
#include "mkdb/MakeDatabases.h"
#include "platform/text/Cp932.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A message box in a child would wait for a click that never comes: its text is reported and the
// child ends as failed, instead of hanging until the parent gives up on it.
void failOnMessageBoxes(QApplication& app) {
    auto* watch = new QTimer(&app);
    QObject::connect(watch, &QTimer::timeout, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        QStringList texts;
        for (const QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty()) texts << l->text();
        std::fprintf(stderr, "message box: %s %s\n", qPrintable(box->windowTitle()), qPrintable(texts.join(u' ')));
        std::fflush(stderr);
        std::_Exit(4);
    });
    watch->start(100);
}

// Child: the program's own start-up in the folder given, ended once it takes input.
int runPelkan(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelkan"));
    pelkan::app::RegisterAppForms();
    failOnMessageBoxes(app);
    const pelkan::app::StartOutcome outcome = pelkan::app::Main(folder);
    if (outcome != pelkan::app::StartOutcome::Running) {
        std::fprintf(stderr, "start-up ended with outcome %d\n", int(outcome));
        return 3;
    }
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

// Child: a bare Qt program with one window, drawn as the start-up draws its password window.
int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel w(QStringLiteral("ハルモ"));
    w.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

struct Env {
    QTemporaryDir dir;
    QString program;
    Env() {
        const QString data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        pelkan::makeDeliveredDatabases(data, 202012);
        const QString d = data + u'/';
        pelkan::text::writeCp932Lines(dir.filePath(QStringLiteral("pelkan.ini")),
                                      {QStringLiteral("[PELKAN] = ") + d, QStringLiteral("[SYOKUIN] = ") + d,
                                       QStringLiteral("[KIHON] = ") + d, QStringLiteral("[PASS1] = 10,1234")});
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
    }
};

Env* env = nullptr;
QString self;

// A start takes well under a second; on a machine busy with builds it may take many. The limit
// only tells a hung child from a slow one.
constexpr int kChildLimitMs = 10 * 60 * 1000;

// Wall time of one child process from its start to its end, in seconds; -1 with the reason on
// stderr when it did not end well.
double timeChild(const QStringList& args) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), env->dir.filePath(QStringLiteral("run")));  // its own instance lock
    p.setProcessEnvironment(e);
    QElapsedTimer t;
    t.start();
    p.start(self, args);
    const bool ended = p.waitForFinished(kChildLimitMs);
    const double seconds = t.nsecsElapsed() / 1e9;
    if (ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return seconds;
    QString why;
    if (p.error() == QProcess::FailedToStart) why = QStringLiteral("did not start: ") + p.errorString();
    else if (!ended) why = QStringLiteral("still running after %1 s, stopped").arg(kChildLimitMs / 1000);
    else if (p.exitStatus() == QProcess::CrashExit) why = QStringLiteral("crashed");
    else why = QStringLiteral("exit code %1").arg(p.exitCode());
    if (!ended) {
        p.kill();
        p.waitForFinished(-1);
    }
    std::fprintf(stderr, "child %s failed (%s) after %.1f s: %s\n", qPrintable(args.join(u' ')), qPrintable(why),
                 seconds, p.readAllStandardError().constData());
    return -1;
}

std::vector<double> pelkanTimes, bareTimes;

// Each start of the program is preceded by one start of the bare program, so that both see the
// machine alike.
void BM_StartupToPassword(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const double bare = timeChild({QStringLiteral("--child-bare")});
        state.ResumeTiming();
        if (bare < 0) { state.SkipWithError("bare program failed"); return; }
        const double s = timeChild({QStringLiteral("--child-pelkan"), env->dir.path()});
        if (s < 0) { state.SkipWithError("start-up failed"); return; }
        bareTimes.push_back(bare);
        pelkanTimes.push_back(s);
        state.SetIterationTime(s);
    }
}

BENCHMARK(BM_StartupToPassword)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child-pelkan") == 0)
        return runPelkan(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--child-bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    Env e;
    env = &e;
    // The first start brings the delivered databases to the current structure once; every
    // later start finds them so. It is shown apart, the ratio is of the usual start.
    const double first = timeChild({QStringLiteral("--child-pelkan"), e.dir.path()});
    if (first < 0) {
        std::printf("the first start on the delivered databases failed\n");
        return 1;
    }
    std::printf("first start on delivered databases (schema upgrade included): %.0f ms\n", first * 1000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double bare = median(bareTimes);
    if (bare > 0 && !pelkanTimes.empty()) {
        std::printf("bare Qt window: %.1f ms, start-up to the password window: %.1f ms (medians)\n", bare * 1e3,
                    median(pelkanTimes) * 1e3);
        // Each start against the bare start just before it: the load of a busy machine changes
        // from minute to minute, and a pair sees the same load.
        std::vector<double> ratios;
        for (size_t i = 0; i < pelkanTimes.size(); ++i) ratios.push_back(pelkanTimes[i] / bareTimes[i]);
        std::printf("ratio startup_to_password: %.2f (target <= 2)\n", median(ratios));
    }
    env = nullptr;
    return 0;
}
