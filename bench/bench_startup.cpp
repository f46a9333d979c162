// Time from process start to the password window taking input, on delivered databases.
// Floor: a bare Qt program that opens one window. Both run as fresh processes of this same binary
// (so loading the program costs the same), each ending at its first turn of the event loop, and
// each side is started four times a turn. The children keep their instance lock in a runtime
// folder of their own, so a copy of the program open elsewhere on the machine does not stop them.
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
#include <QFile>
#include "ratio.h"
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
        // A runtime folder must be the user's alone, or the lock would be looked for elsewhere.
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

Env* env = nullptr;
QString self;

// A start takes well under a second; on a machine busy with builds it may take many. The limit
// only tells a hung child from a slow one.
constexpr int kChildLimitMs = 10 * 60 * 1000;

// Wall time of one child process from its start to its end, in seconds; throws with the reason
// when it did not end well.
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
    throw std::runtime_error(QStringLiteral("%1: %2 after %3 s: %4")
                                 .arg(args.value(0) == QStringLiteral("--child-bare") ? QStringLiteral("the bare program")
                                                                                       : QStringLiteral("the start-up"),
                                      why, QString::number(seconds, 'f', 1),
                                      QString::fromLocal8Bit(p.readAllStandardError()).trimmed())
                                 .toStdString());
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
    try {
        const double first = timeChild({QStringLiteral("--child-pelkan"), e.dir.path()});
        std::printf("first start on delivered databases (schema upgrade included): %.0f ms\n", first * 1000);
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("startup_to_password", ex.what());
        return 1;
    }
    // A start lasts a fraction of a second, which one busy moment of the machine can double:
    // each turn starts either side several times over, so that a turn outlasts such moments.
    constexpr int kStartsPerTurn = 4;
    const int status = bench_ratio::measure(
        "startup_to_password", "<=", 2, "a bare Qt program of the same binary drawing one window, started as often",
        {[] {
             for (int i = 0; i < kStartsPerTurn; ++i) timeChild({QStringLiteral("--child-pelkan"), env->dir.path()});
         },
         [] {
             for (int i = 0; i < kStartsPerTurn; ++i) timeChild({QStringLiteral("--child-bare")});
         },
         {}, {}},
        15);
    env = nullptr;
    return status;
}
